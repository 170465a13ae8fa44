#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// The one failure type of the core: a classic error number and its description. A failure of one file
// also names that file and, when known, the reason in the operator's words ("It cannot be written: the
// disk is full."), so that a message can say which file and why.
class VersalumError : public std::runtime_error {
public:
    VersalumError(int number, const QString& description, const QString& file = {}, const QString& reason = {})
        : std::runtime_error(description.toStdString())
        , m_number(number)
        , m_description(description)
        , m_file(file)
        , m_reason(reason)
    {
    }
    int number() const { return m_number; }
    QString description() const { return m_description; }
    QString file() const { return m_file; }
    QString reason() const { return m_reason; }

private:
    int m_number;
    QString m_description;
    QString m_file;
    QString m_reason;
};

// Classic numbers the program relies on.
namespace ErrorNumber {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
} // namespace ErrorNumber

// Error 75 for a file or folder that cannot be read or written; what names it.
inline VersalumError pathFileAccessError(const QString& what)
{
    return VersalumError(ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error: ") + what, what);
}

// Error 75 for a file that could not be written, with the reason ("It cannot be written: the disk is full.").
inline VersalumError writeError(const QString& path, const QString& reason)
{
    return VersalumError(ErrorNumber::PathFileAccess,
        QStringLiteral("Path/File access error: ") + path + QLatin1Char(' ') + reason, path, reason);
}

// The standard report of an unexpected error, as every procedure shows it.
QString errorReportText(
    const QString& procedure, const QString& module, int number, int line, const QString& description);

// The message after which start-up stops: a default file is missing.
QString fileMissingText(const QString& fileName);
// The message after which start-up stops because of this error: the file it names and why it cannot be
// used (missing, cannot be written, empty or damaged); without a file, the error's own description.
QString startupStopText(const VersalumError& error);

// The message boxes the core asks for; widgets show real ones, tests record the texts.
class UserMessages {
public:
    enum class Icon { None, Information, Question, Exclamation, Critical };
    // YesNoDefaultNo: for a question whose Yes cannot be undone, so that a stray Enter answers No.
    enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel, YesNoDefaultNo };
    // The classic answer codes.
    enum Answer { Timeout = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    virtual ~UserMessages() = default;
    virtual int show(Icon icon, const QString& text, Buttons buttons = Buttons::Ok, const QString& title = {}) = 0;

    void inform(const QString& text) { show(Icon::Information, text); }
    void report(const QString& procedure, const QString& module, const VersalumError& error, int line = 0)
    {
        show(Icon::Information, errorReportText(procedure, module, error.number(), line, error.description()));
    }
    void report(const QString& procedure, const QString& module, const std::exception& error, int line = 0);
};

// Shows nothing and answers with a fixed code: for code that runs without anyone to ask.
class SilentMessages : public UserMessages {
public:
    explicit SilentMessages(int answer = Ok)
        : m_answer(answer)
    {
    }
    int show(Icon, const QString&, Buttons, const QString&) override { return m_answer; }

private:
    int m_answer;
};
