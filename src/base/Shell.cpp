/*
 * Starts external programs from a classic command-line string and writes a desktop entry that
 * starts this program. parseCommandLine cuts the string into a program, its arguments and a
 * working folder. AdvShell passes these to a ProgramLauncher and turns the outcome into classic
 * shell return codes. ProcessLauncher starts the program detached through QProcess. launcherFor,
 * desktopEntryText and MakeLink build and write the shortcut file, preferring an installed bin
 * link over the program path itself.
 */
#include "base/Shell.h"

#include "base/ErrorReport.h"
#include "base/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

bool ProcessLauncher::startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    // The program is run directly with the argument list, with no shell expansion, and is not
    // waited for.
    return QProcess::startDetached(program, arguments, workingFolder);
}

namespace modFileOps {

ShellCommand parseCommandLine(const QString& commandLine)
{
    ShellCommand command;
    QString rest;
    if (commandLine.startsWith(u'"')) {
        const qsizetype close = commandLine.indexOf(u'"', 1);
        // An unclosed opening quote makes the rest of the line the program, with no arguments.
        // "\"/opt/My App/run\" -x" gives the program "/opt/My App/run" and the rest " -x".
        command.program = close < 0 ? commandLine.mid(1) : commandLine.mid(1, close - 1);
        rest = close < 0 ? QString() : commandLine.mid(close + 1);
    } else {
        const qsizetype blank = commandLine.indexOf(u' ');
        command.program = blank < 0 ? commandLine : commandLine.left(blank);
        rest = blank < 0 ? QString() : commandLine.mid(blank + 1);
    }
    // splitCommand applies the usual quoting rules, so a quoted argument with blanks stays whole.
    command.arguments = QProcess::splitCommand(rest.trimmed());
    const qsizetype slash = command.program.lastIndexOf(u'/');
    // "/run" has its slash at 0 and gets the root folder. A bare "run" has none and keeps an empty
    // folder, which means the current one.
    if (slash == 0)
        command.workingFolder = u"/"_s;
    else if (slash > 0)
        command.workingFolder = command.program.left(slash);
    return command;
}

int AdvShell(const QString& commandLine, int showCommand, ProgramLauncher& launcher)
{
    Q_UNUSED(showCommand); // the started program chooses its own window state here
    const ShellCommand command = parseCommandLine(commandLine);
    if (command.program.isEmpty())
        return 0;
    // An empty program returns 0 before the launcher is called.
    return launcher.startDetached(command.program, command.arguments, command.workingFolder) ? 33 : 2;
}

// Exec values quote the path and escape the characters the desktop-entry format reserves.
static QString execValue(const QString& programPath)
{
    QString quoted;
    for (const QChar c : programPath) {
        // Inside the quoted Exec value, quote, backtick, dollar and backslash each take a
        // backslash in front.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // Then every backslash is doubled for the outer string level, so a "$" in the path ends up
    // written as "\\$".
    quoted.replace(u"\\"_s, u"\\\\"_s); // the string level unescapes once more
    // The desktop-entry format reserves "%" for field codes, so a literal one is written as "%%".
    quoted.replace(u"%"_s, u"%%"_s);
    return u'"' + quoted + u'"';
}

QString launcherFor(const QString& programPath)
{
    const QFileInfo program(programPath);
    const QString real = program.canonicalFilePath();
    // /usr/lib/versalum/versalum gives /usr/bin/versalum, two levels up and then into bin.
    const QString launcher = QDir::cleanPath(program.absolutePath() + u"/../../bin/"_s + program.fileName());
    // The program path itself is kept when it cannot be resolved, when the computed launcher is
    // the program's own path, or when the launcher does not resolve to the same real file.
    if (real.isEmpty() || launcher == program.absoluteFilePath() || QFileInfo(launcher).canonicalFilePath() != real)
        return programPath;
    return launcher;
}

QByteArray desktopEntryText(const QString& programPath)
{
    const QString launcher = launcherFor(programPath);
    // The icon is installed together with the launcher; a program run from elsewhere has none to name.
    const QString icon = launcher == programPath ? QString() : u"Icon=versalum\n"_s;
    const QString text = u"[Desktop Entry]\nType=Application\nName=Versalum\nComment=Songs, scripture and "
                         u"announcements on the projector\nExec="_s
        + execValue(launcher) + u"\nPath="_s + QFileInfo(programPath).path().replace(u"\\"_s, u"\\\\"_s) + u"\n"_s
        + icon + u"Terminal=false\nCategories=Office;Presentation;\n"_s;
    return text.toUtf8();
}

void MakeLink(const QString& desktopFolder, const QString& programPath)
{
    const QString path = desktopFolder + u"/versalum.desktop"_s;
    // writeBytes replaces the file whole, so an existing entry is overwritten.
    TextLines::writeBytes(path, desktopEntryText(programPath));
    // Desktops only start entries that their owner marked as executable.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace modFileOps
