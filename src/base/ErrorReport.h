#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// The one failure type of the core: a classic error number and its description.
class VersalumError : public std::runtime_error {
public:
    VersalumError(int number, const QString& description)
        : std::runtime_error(description.toStdString())
        , m_number(number)
        , m_description(description)
    {
    }
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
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
    return VersalumError(ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error: ") + what);
}

// The standard report of an unexpected error, as every procedure shows it.
QString errorReportText(
    const QString& procedure, const QString& module, int number, int line, const QString& description);

// The message after which start-up stops: a default file is missing.
QString fileMissingText(const QString& fileName);

// The message boxes the core asks for; widgets show real ones, tests record the texts.
class UserMessages {
public:
    enum class Icon { None, Information, Question, Exclamation, Critical };
    enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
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
