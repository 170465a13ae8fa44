#pragma once

#include "base/ErrorReport.h"

#include <QString>

class QWidget;

// A message box that closes itself after the given seconds (then returning 0); every "\t" in the
// text shows the seconds still remaining. With seconds 0 it waits for a button, returning its code.
// Without an owner it shows nothing and returns 0. The title defaults to the program's name.
int MsgBoxEx(QWidget* owner, const QString& text, UserMessages::Buttons buttons, const QString& title, int seconds,
    UserMessages::Icon icon = UserMessages::Icon::None);

// Real message boxes for the core's requests.
class WidgetMessages : public UserMessages {
public:
    explicit WidgetMessages(QWidget* owner = nullptr)
        : m_owner(owner)
    {
    }
    void setOwner(QWidget* owner) { m_owner = owner; }
    int show(Icon icon, const QString& text, Buttons buttons = Buttons::Ok, const QString& title = {}) override;

private:
    QWidget* m_owner;
};
