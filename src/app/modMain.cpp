/*
 * Runs the program's start-up and shutdown. Main reads the update and net-drive flags, may hand
 * over to an updater, lays out the data folders and has the host read the settings. InitialRun
 * then either sets up a first run (monitor geometry, default files, book colours, projector
 * dialog) or passes on to MainContinue. MainContinue rolls out the default files, merges the
 * shipped library, copies the colour themes and has the host load the Bible and show the console.
 * CloseProgram stores texts, console placement and fonts. Every step returns Outcome::Ended after
 * a reported failure.
 */
#include "app/modMain.h"

#include "app/StartupHost.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/Shell.h"
#include "base/TextLines.h"
#include "base/Twips.h"
#include "base/VbConvert.h"
#include "base/modFileOps.h"
#include "projection/ScreenSettings.h"
#include "songs/ShippedLibraryMerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace modFileOps;

namespace {
// The module name that every error report from this file carries.
const QString Module = u"modMain"_s;

// Packs a colour with red in the low byte, as the book colour fields hold it. For example,
// rgb(255, 255, 255) is 16777215 and rgb(91, 0, 0) is 91.
constexpr qint64 rgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

} // namespace

modMain::modMain(SettingsStore& settings, DataFolders& folders, UserMessages& messages, ProgramLauncher& launcher,
    ScreenSettings& screens)
    : Screens(screens)
    , ComputerScreen(screens.ComputerScreen)
    , ProjectorScreen(screens.ProjectorScreen)
    , SingleMonitorMode(screens.SingleMonitorMode)
    , m_settings(settings)
    , m_folders(folders)
    , m_messages(messages)
    , m_launcher(launcher)
{
}

// An empty text means every value read so far was usable, and no box is shown.
void modMain::reportBadSettings()
{
    const QString text = m_settings.takeBadValuesMessage();
    if (!text.isEmpty())
        m_messages.show(UserMessages::Icon::Exclamation, text);
}

modMain::Outcome modMain::Main()
{
    // line records the last step reached and goes into the report. The numbers are step labels,
    // not source lines.
    int line = 20;
    try {
        FirstRunSetup = false;

        line = 30;
        GetSongsFromNet = readFlag(Settings::GetSongsFromNet);
        AutoUpdate = readFlag(Settings::AutoUpdate);
        NetDrive = Settings::netDrive(m_settings);

        line = 40;
        // A newer program waiting on the net drive: the updater takes over, and this copy ends.
        if (AutoUpdate && File_Exists(NetDrive + QFileInfo(ProgramFile).fileName())) {
            const QString updater
                = Settings::UpdaterPath.withDefault(m_folders.ProgramFolder + u"update-versalum"_s).read(m_settings);
            AdvShell(u'"' + updater + u'"', 1, m_launcher);
            return Outcome::Ended;
        }

        line = 50;
        NetNewSongsFolder = NetDrive + u"New Songs A/"_s;
        DataVersion = DataFolders::DataVersion;

        line = 70;
        // Without a host, start-up still runs, but it does no window work.
        if (m_host)
            m_host->clearTransientFlags();

        line = 80;
        m_folders.layOut();

        line = 90;
        m_folders.SetFileNames();
    } catch (const std::exception& error) {
        m_messages.report(u"Main"_s, Module, error, line);
        return Outcome::Ended;
    }

    // Each reading step reports its own errors and start-up goes on.
    if (m_host)
        m_host->ReadSettings();

    try {
        return InitialRun();
    } catch (const std::exception& error) {
        m_messages.report(u"Main"_s, Module, error, 110);
        return Outcome::Ended;
    }
}

// Picks book 2's background from its name with case-sensitive tests in a fixed order. A name
// holding both "Red" and "Blue" gets red, rgb(91, 0, 0) = 91. A name with none of the three keeps
// current.
qint64 modMain::book2BackColor(const QString& bookName, qint64 current)
{
    if (bookName.contains(u"Red"_s))
        return rgb(91, 0, 0);
    if (bookName.contains(u"Green"_s))
        return rgb(0, 91, 0);
    if (bookName.contains(u"Blue"_s))
        return rgb(0, 0, 61);
    return current;
}

// Both copy helpers turn an exception into a report and return 0. Callers therefore see only
// return codes, and MainContinue takes -1 as a missing default file.
int modMain::copyDefault(const QString& source, const QString& target)
{
    try {
        return Copy_If_File_Not_Exists(source, target);
    } catch (const std::exception& error) {
        m_messages.report(u"Copy_If_File_Not_Exists"_s, u"modFileOps"_s, error, 0);
        return 0;
    }
}

int modMain::copyDefaultIfMissing(const QString& source, const QString& target)
{
    try {
        return Copy_If_Missing(source, target);
    } catch (const std::exception& error) {
        m_messages.report(u"Copy_If_Missing"_s, u"modFileOps"_s, error, 0);
        return 0;
    }
}

void modMain::completeBookFile()
{
    const QString path = m_folders.SongBookFolder + m_folders.FileNames[12];
    const QByteArray bytes = TextLines::readBytes(path);
    const QStringList lines = TextLines::split(bytes);
    if (lines.size() < 2)
        throw VersalumError(ErrorNumber::InputPastEnd, u"Input past end of file"_s);
    Screens.BookBackColor[2] = int(book2BackColor(lines[1], Screens.BookBackColor[2]));
    if (lines.size() >= 3)
        return;
    Settings::UseBook(3).write(m_settings, false);
    Settings::ShowBook(3).write(m_settings, false);
    Screens.UseBook[3] = false;
    Screens.ShowBook[3] = false;
    // A last line without its line end would otherwise run into the new name.
    QStringList added {BlueHymnal};
    if (!bytes.endsWith('\r') && !bytes.endsWith('\n'))
        added.prepend(QString());
    TextLines::append(path, added);
}

modMain::Outcome modMain::InitialRun()
{
    int line = 10;
    try {
        // The choice between first run and normal start rests on this stored flag alone.
        // MainContinue writes it false, so later starts take the short path.
        FirstRun = readFlag(Settings::FirstRun);

        line = 20;
        if (!FirstRun) {
            reportBadSettings(); // every setting read so far that could not be used, in one message
            return MainContinue();
        }

        line = 30;
        FirstRunSetup = true;

        line = 40;
        // The desktop link is optional: a missing desktop folder skips it, and a failed link is
        // only reported.
        if (!DesktopFolder.isEmpty() && QFileInfo(DesktopFolder).isDir()) {
            try {
                MakeLink(DesktopFolder, ProgramFile);
            } catch (const std::exception& error) {
                m_messages.report(u"MakeLink"_s, Module, error, 0);
            }
        }

        line = 50;
        // Without a host, both rectangles are empty. Every default below is then 0, and monitor 2
        // counts as absent.
        const QRect monitor1 = m_host ? m_host->monitorRect(1) : QRect();
        const QRect monitor2 = m_host ? m_host->monitorRect(2) : QRect();

        line = 60;
        // Values already stored win; the monitor geometry is only the default for keys that are
        // not yet set.
        ComputerScreen.X = Settings::ComputerX.withDefault(monitor1.left()).read(m_settings);
        ComputerScreen.Y = Settings::ComputerY.withDefault(monitor1.top()).read(m_settings);
        ComputerScreen.H = Settings::ComputerH.withDefault(monitor1.height()).read(m_settings);
        ComputerScreen.W = Settings::ComputerW.withDefault(monitor1.width()).read(m_settings);

        line = 70;
        QRect projector = monitor2;
        // With no second monitor, single-monitor mode is set and the projector defaults to monitor
        // 1, the same area as the console.
        if (monitor2.width() == 0) {
            SingleMonitorMode = true;
            projector = monitor1;
        }
        ProjectorScreen.X = Settings::ProjectorX.withDefault(projector.left()).read(m_settings);
        ProjectorScreen.Y = Settings::ProjectorY.withDefault(projector.top()).read(m_settings);
        ProjectorScreen.H = Settings::ProjectorH.withDefault(projector.height()).read(m_settings);
        ProjectorScreen.W = Settings::ProjectorW.withDefault(projector.width()).read(m_settings);

        line = 80;
        const QString& program = m_folders.ProgramFolder;
        const auto& names = m_folders.FileNames;
        // Return codes are ignored on a first run; only MainContinue ends start-up when a default
        // is missing.
        copyDefaultIfMissing(program + names[11], m_folders.SongBookFolder + names[11]);
        copyDefault(program + names[5], m_folders.CommonSongFolder + names[5] + u".zip"_s);
        copyDefaultIfMissing(program + names[12], m_folders.SongBookFolder + names[12]);

        line = 90;
        // This must follow the copy above, because it reads the copy in the song book folder. A
        // file with fewer than two lines throws and ends InitialRun.
        completeBookFile();

        line = 100;
        // Book 1 becomes black on white and book 2 gets white text; book 2's background was just
        // set from its name.
        Screens.BookForeColor[1] = 0;
        Screens.BookBackColor[1] = int(rgb(255, 255, 255));
        Screens.BookForeColor[2] = int(rgb(255, 255, 255));

        line = 110;
        reportBadSettings();
        m_messages.inform(FirstRunText);

        line = 120;
        // Running is returned while the dialog is still open, and start-up is not finished yet.
        if (m_host)
            m_host->openProjectorSettings();
        return Outcome::Running;
    } catch (const std::exception& error) {
        m_messages.report(u"InitialRun"_s, Module, error, line);
        return Outcome::Ended;
    }
}

// Returns true only when the answer is Yes; any other answer gives false.
bool modMain::confirmFirstRunCancel()
{
    return m_messages.show(UserMessages::Icon::Question, CancelFirstRunText, UserMessages::Buttons::YesNo)
        == UserMessages::Yes;
}

modMain::Outcome modMain::fileMissing(const QString& fileName)
{
    m_messages.inform(fileMissingText(fileName));
    return Outcome::Ended;
}

// If both the plain file and its .zip exist, the zip is deleted. If only the zip exists, it is
// renamed to the plain name, and a failed rename throws. If there is no zip, nothing changes.
void modMain::applyZipRules(const QString& program)
{
    const QString plain = program + m_folders.FileNames[5];
    const QString zipped = plain + u".zip"_s;
    if (File_Exists(zipped) && File_Exists(plain)) {
        Kill_File_Exists(zipped, false);
    } else if (File_Exists(zipped) && !File_Exists(plain)) {
        if (!QFile::rename(zipped, plain))
            throw pathFileAccessError(zipped);
    }
}

// Any result but -1 counts as success, including the 0 from a reported copy error. With -1, false
// comes back only if the data folder has no copy either; otherwise the copy is put back into the
// program folder.
bool modMain::rollOutOrRestore(const QString& fileName, const QString& dataFolder)
{
    const QString source = m_folders.ProgramFolder + fileName;
    const QString target = dataFolder + fileName;
    // The church's library and hymnal names: a newer program never takes them back.
    if (copyDefaultIfMissing(source, target) != -1)
        return true;
    if (!File_Exists(target))
        return false;
    // Putting the copy back is a convenience for the next installation: a read-only program folder
    // must not stop a program whose data is complete.
    replaceFile(target, source);
    return true;
}

void modMain::mergeShippedLibrary()
{
    try {
        // The added songs are named in one message; when nothing was added, no message appears.
        const QStringList added = ShippedLibraryMerge::run(m_folders, m_snapshots);
        if (!added.isEmpty())
            m_messages.inform(ShippedLibraryMerge::message(added));
    } catch (const std::exception& error) {
        // The church's library is as it was; the merge is tried again at the next start.
        m_messages.report(u"mergeShippedLibrary"_s, Module, error, 0);
    }
}

void modMain::rollOutThemes()
{
    // Each colour theme is a file of its own: one the operator changed or made is kept, a shipped one the
    // data folder lacks (a new one of a newer program, too) is added.
    const QStringList themes = QDir(m_folders.ProgramFolder).entryList({u"*.pal"_s}, QDir::Files, QDir::Name);
    for (const QString& theme : themes) {
        try {
            Copy_If_Missing(m_folders.ProgramFolder + theme, m_folders.ProgramDataFolder + theme);
        } catch (const std::exception&) {
            // the built-in themes are a convenience; a failed copy leaves the console's own colours
        }
    }
}

modMain::Outcome modMain::MainContinue()
{
    int line = 10;
    try {
        FirstRun = false;
        // Written only when it changes: saving the settings file costs a lock and a sync at every start.
        if (Settings::FirstRun.storedText(m_settings) != u"False"_s) {
            Settings::FirstRun.write(m_settings, false);
            m_settings.sync();
        }

        line = 20;
        const QString& program = m_folders.ProgramFolder;
        const auto& names = m_folders.FileNames;
        // The zip rules run before the check below, so a lone zip has already become the plain
        // file that the check looks for.
        applyZipRules(program);

        line = 30;
        // The check runs only when the plain file exists. A copy that then returns -1 ends
        // start-up with a missing-file message.
        if (File_Exists(program + names[5])
            && copyDefault(program + names[5], m_folders.CommonSongFolder + names[5] + u".zip"_s) == -1)
            return fileMissing(names[5]);

        line = 40;
        if (!rollOutOrRestore(names[11], m_folders.SongBookFolder))
            return fileMissing(names[11]);

        line = 50;
        if (!rollOutOrRestore(names[12], m_folders.SongBookFolder))
            return fileMissing(names[12]);

        line = 55;
        // A failed merge is only reported; it never ends start-up.
        mergeShippedLibrary();

        line = 60;
        if (copyDefault(program + names[7], m_folders.ProgramDataFolder + names[7]) == -1)
            return fileMissing(names[7]);

        line = 70;
        if (copyDefault(program + names[14], m_folders.ProgramDataFolder + names[14]) == -1)
            return fileMissing(names[14]);

        line = 80;
        rollOutThemes();
    } catch (const std::exception& error) {
        m_messages.report(u"MainContinue"_s, Module, error, line);
        return Outcome::Ended;
    }

    // A failure while loading means a data file is unusable: start-up stops.
    try {
        // ShowInitialScreen calls the host without a check, so it runs only inside this test.
        if (m_host) {
            m_host->LoadBible(m_host->waitWindow());
            ProjectionRestartPending = true;
            ShowInitialScreen();
            m_host->clearQuickSelect();
            m_host->ShowControlPanel(true);
        }
        reportBadSettings(); // those the console's loading read
    } catch (const VersalumError& error) {
        // The file and the real reason: missing, not writable (a full disk), empty or damaged.
        m_messages.inform(startupStopText(error));
        return Outcome::Ended;
    } catch (const std::exception& error) {
        m_messages.inform(u"The program cannot start:\r\n"_s + QString::fromLocal8Bit(error.what()));
        return Outcome::Ended;
    }
    return Outcome::Running;
}

void modMain::ShowInitialScreen()
{
    // Colours go first, because their first use loads the console. In single-monitor mode the
    // console is hidden before the projection is rebuilt over the same monitor.
    m_host->UpdateFormColors();
    if (SingleMonitorMode)
        m_host->hideConsole();
    m_host->RestartProjectionScreen();
}

// m_host must be set before this is called: unlike the start-up steps, every call here uses it
// unchecked.
void modMain::CloseProgram()
{
    int line = 10;
    try {
        m_host->HideAllText();

        line = 20;
        Settings::Message.write(m_settings, m_host->messageText());
        Settings::Prayer.write(m_settings, m_host->prayerText());

        line = 30;
        const StartupHost::WindowState state = m_host->consoleWindowState();
        // Position and size are stored in twips only for a normal window with saving on. A
        // minimised console, or saving off, leaves every placement key as it was.
        if (state == StartupHost::WindowState::Normal && m_host->savePositionOnExit()) {
            const QPoint position = m_host->consolePosition();
            Settings::ComputerX.write(m_settings, qRound(Twips::fromPixels(position.x())));
            Settings::ComputerY.write(m_settings, qRound(Twips::fromPixels(position.y())));
            const QSize size = m_host->consoleSize();
            Settings::ConsoleWidth.write(m_settings, qRound(Twips::fromPixels(size.width())));
            Settings::ConsoleHeight.write(m_settings, qRound(Twips::fromPixels(size.height())));
            Settings::ConsoleMaximized.write(m_settings, false);
        } else if (state == StartupHost::WindowState::Maximized && m_host->savePositionOnExit()) {
            // The place and size it comes back to from maximised stay as stored.
            Settings::ConsoleMaximized.write(m_settings, true);
        }

        line = 40;
        // The settings are synced before the screen is cleared and the forms are closed. A failure
        // in those later steps therefore comes after the settings have been written.
        ScreenSettings::SaveShutdownFonts(m_settings, m_host->projectionFont());
        m_settings.sync();

        line = 50;
        m_host->ClearScreen();

        line = 70;
        m_host->CloseAllForms();
    } catch (const std::exception& error) {
        m_messages.report(u"CloseProgram"_s, Module, error, line);
    }
}

void modMain::SaveScreenParameters()
{
    Screens.SaveScreenParameters(m_settings);
}
