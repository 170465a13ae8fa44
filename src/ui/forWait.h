#pragma once

#include "base/Progress.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The progress window of the long loading steps: a dark borderless box with a label and a captioned bar.
class forWait : public QWidget, public Progress {
    Q_OBJECT
public:
    explicit forWait(QWidget* owner = nullptr);

    void setLabel(const QString& text) override;
    void setRange(int minimum, int maximum) override;
    void setValue(int value, const QString& caption) override;
    void close() override;

    QLabel* lbl = nullptr;
    QProgressBar* pb = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
