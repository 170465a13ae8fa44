#pragma once

#include "base/ErrorReport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>

// A window's control found by its object name, as a user would find it by its place; the run stops when it is
// missing.
template <typename T> T* ctl(const QObject& window, const QString& name)
{
    T* control = window.findChild<T*>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

// Records every message the core asks to show and answers from a queue (default Ok).
class RecordingMessages : public UserMessages {
public:
    struct Shown {
        Icon icon;
        QString text;
        Buttons buttons;
        QString title;
    };
    int show(Icon icon, const QString& text, Buttons buttons = Buttons::Ok, const QString& title = {}) override;

    std::vector<Shown> shown;
    std::deque<int> answers;
    QStringList texts() const;
};

// A temporary documents folder: the data folders are laid out here, never in the real home.
class TempDocuments {
public:
    TempDocuments();
    ~TempDocuments();
    QString path() const; // with a trailing "/"
    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// Writes bytes to a file, creating its folder; returns the path.
QString writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// The shipped data folder of the source tree.
QString sourceDataFolder();
