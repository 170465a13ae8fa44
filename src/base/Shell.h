#pragma once

#include <QString>
#include <QStringList>

// Starts other programs. Nothing goes through a shell: the program and its arguments are passed as they are.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // True when the program was started; it runs on its own and is not waited for.
    virtual bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
};

class ProcessLauncher : public ProgramLauncher {
public:
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override;
};

namespace modFileOps {

// A command line cut into the program and its arguments, and the folder the program runs in.
struct ShellCommand {
    QString program;
    QStringList arguments;
    QString workingFolder;
};

// A command line that starts with a double quote takes the program up to the closing quote, otherwise up to
// the first blank; the rest are the arguments (quotes group words, nothing is expanded). The working folder
// is the program's own folder, or "" (the current one) when the program has no folder.
ShellCommand parseCommandLine(const QString& commandLine);

// Starts the program of the command line without a shell. Returns 33 when it started (the classic
// success codes are above 32), 2 when it could not be started, 0 for an empty command line.
int AdvShell(const QString& commandLine, int showCommand, ProgramLauncher& launcher);

// What a menu or a shortcut should start: an installation links <prefix>/bin/<name> to the program in
// <prefix>/lib/versalum/, a name that outlives upgrades and that the installed menu entry also uses; any other
// program (a build folder, a copy) is started as it is.
QString launcherFor(const QString& programPath);
// The text of the desktop entry that starts the program at the given path (through its launcher, with the
// installed icon when there is one).
QByteArray desktopEntryText(const QString& programPath);
// Writes "versalum.desktop" into the desktop folder, pointing at the program. Throws VersalumError on failure.
void MakeLink(const QString& desktopFolder, const QString& programPath);

} // namespace modFileOps
