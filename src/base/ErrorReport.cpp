#include "base/ErrorReport.h"

using namespace Qt::StringLiterals;

QString errorReportText(
    const QString& procedure, const QString& module, int number, int line, const QString& description)
{
    return u"Error in procedure "_s + procedure + u" of "_s + module + u"\r\nError number: "_s + QString::number(number)
        + u"\r\nError line: "_s + QString::number(line) + u"\r\nError description: "_s + description;
}

QString fileMissingText(const QString& fileName)
{
    return u"The program needs the following file:\r\n"_s + fileName + u"\r\nThe specified file is missing."_s;
}

void UserMessages::report(const QString& procedure, const QString& module, const std::exception& error, int line)
{
    if (const auto* own = dynamic_cast<const VersalumError*>(&error)) {
        report(procedure, module, *own, line);
        return;
    }
    show(Icon::Information,
        errorReportText(procedure, module, 51, line, u"Internal error: "_s + QString::fromLocal8Bit(error.what())));
}
