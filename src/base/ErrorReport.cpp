/*
 * Builds the texts of the program's error messages and sends any std::exception to a message box.
 * errorReportText is the standard four-part report. startupStopText chooses between the
 * missing-file text, a plain description and a file-plus-reason text.
 */
#include "base/ErrorReport.h"

using namespace Qt::StringLiterals;

QString errorReportText(
    const QString& procedure, const QString& module, int number, int line, const QString& description)
{
    // The parts are joined with "\r\n".
    return u"Error in procedure "_s + procedure + u" of "_s + module + u"\r\nError number: "_s + QString::number(number)
        + u"\r\nError line: "_s + QString::number(line) + u"\r\nError description: "_s + description;
}

QString fileMissingText(const QString& fileName)
{
    return u"The program needs the following file:\r\n"_s + fileName + u"\r\nThe specified file is missing."_s;
}

QString startupStopText(const VersalumError& error)
{
    // When no file is named, the description stands in the file's place.
    if (error.number() == ErrorNumber::FileNotFound)
        return fileMissingText(error.file().isEmpty() ? error.description() : error.file());
    if (error.file().isEmpty())
        return u"The program cannot start:\r\n"_s + error.description();
    QString reason = error.reason();
    // An empty reason is filled in from the number: 75 gives "It cannot be read.", and every other
    // number gives the empty-or-damaged text.
    if (reason.isEmpty())
        reason = error.number() == ErrorNumber::PathFileAccess ? u"It cannot be read."_s
                                                               : u"The file is empty or damaged."_s;
    return u"The program needs the following file:\r\n"_s + error.file() + u"\r\n"_s + reason;
}

void UserMessages::report(const QString& procedure, const QString& module, const std::exception& error, int line)
{
    // A VersalumError keeps its own number and description. Any other exception is reported as
    // number 51, with its what() text decoded from the local 8-bit encoding.
    if (const auto* own = dynamic_cast<const VersalumError*>(&error)) {
        report(procedure, module, *own, line);
        return;
    }
    show(Icon::Information,
        errorReportText(procedure, module, 51, line, u"Internal error: "_s + QString::fromLocal8Bit(error.what())));
}
