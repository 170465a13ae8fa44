/*
 * Maps the core's UserMessages buttons, icons and answer codes onto QMessageBox, and runs its
 * boxes through two entry points. MsgBoxEx can count down and close itself. WidgetMessages::show
 * cuts long texts short. Both use the same three mapping helpers, take the executable's file name
 * as the default title, and are application modal. For YesNoDefaultNo, both make No the default
 * and the Escape answer.
 */
#include "ui/MsgBoxEx.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// YesNo and YesNoDefaultNo get the same two buttons; the callers set the different default. A
// value outside the cases falls back to Ok.
QMessageBox::StandardButtons standardButtons(UserMessages::Buttons buttons)
{
    switch (buttons) {
    case UserMessages::Buttons::Ok: return QMessageBox::Ok;
    case UserMessages::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case UserMessages::Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case UserMessages::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case UserMessages::Buttons::YesNo:
    case UserMessages::Buttons::YesNoDefaultNo: return QMessageBox::Yes | QMessageBox::No;
    case UserMessages::Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Any button outside these seven, such as the value 0, is answered as Cancel.
int answerCode(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return UserMessages::Ok;
    case QMessageBox::Cancel: return UserMessages::Cancel;
    case QMessageBox::Abort: return UserMessages::Abort;
    case QMessageBox::Retry: return UserMessages::Retry;
    case QMessageBox::Ignore: return UserMessages::Ignore;
    case QMessageBox::Yes: return UserMessages::Yes;
    case QMessageBox::No: return UserMessages::No;
    default: return UserMessages::Cancel;
    }
}

QMessageBox::Icon boxIcon(UserMessages::Icon icon)
{
    switch (icon) {
    case UserMessages::Icon::Information: return QMessageBox::Information;
    case UserMessages::Icon::Question: return QMessageBox::Question;
    case UserMessages::Icon::Exclamation: return QMessageBox::Warning;
    case UserMessages::Icon::Critical: return QMessageBox::Critical;
    case UserMessages::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Only the file name of the running executable, without its folder.
QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

int MsgBoxEx(QWidget* owner, const QString& text, UserMessages::Buttons buttons, const QString& title, int seconds,
    UserMessages::Icon icon)
{
    // With no owner nothing is shown, and the result is the same 0 a timeout gives.
    if (!owner)
        return 0;
    QMessageBox box(boxIcon(icon), title.isEmpty() ? programName() : title, text, standardButtons(buttons), owner);
    box.setObjectName(u"MsgBoxEx"_s);
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons == UserMessages::Buttons::YesNoDefaultNo) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    if (seconds <= 0)
        return answerCode(QMessageBox::StandardButton(box.exec()));

    int remaining = seconds;
    bool timedOut = false;
    // The placeholder is the two characters backslash and t, not a tab. Each update starts from
    // the original text, so "Closing in \t" with seconds 5 reads "Closing in 5", then 4, and so
    // on.
    auto countdownText = [&] { return QString(text).replace(u"\\t"_s, QString::number(remaining)); };
    box.setText(countdownText());
    QTimer tick;
    tick.setInterval(1000);
    // Each tick counts down one second. With seconds 3 the text shows 2, then 1, and the third
    // tick closes the box through done(0), about three seconds after it opened.
    QObject::connect(&tick, &QTimer::timeout, &box, [&] {
        --remaining;
        if (remaining <= 0) {
            timedOut = true;
            box.done(0);
            return;
        }
        box.setText(countdownText());
    });
    tick.start();
    const int result = box.exec();
    tick.stop();
    // The timedOut flag tells a timeout apart from a closing button, so a timeout returns 0 and
    // not an answer code.
    return timedOut ? 0 : answerCode(QMessageBox::StandardButton(result));
}

int WidgetMessages::show(Icon icon, const QString& text, Buttons buttons, const QString& title)
{
    QMessageBox box(boxIcon(icon), title.isEmpty() ? programName() : title, text, standardButtons(buttons), m_owner);
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons == Buttons::YesNoDefaultNo) {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    }
    // A box taller than the screen would hide its own buttons: a long text shows its start, and the
    // whole of it scrolls under "Show Details...".
    constexpr int MaxLines = 24;
    // With MaxLines 24, a 30-line text shows its first 22 lines, then "..." and the note: 24 lines
    // in all.
    const QStringList lines = text.split(u'\n');
    if (lines.size() > MaxLines) {
        box.setText(lines.mid(0, MaxLines - 2).join(u'\n') + u"\n...\n(the whole text is under Show Details)"_s);
        box.setDetailedText(text);
    }
    return answerCode(QMessageBox::StandardButton(box.exec()));
}
