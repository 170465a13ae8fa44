#pragma once

#include "base/SettingKeys.h"
#include "projection/ScreenSettings.h"

#include <QString>

class DataFolders;
class ProgramLauncher;
class SettingsStore;
class SnapshotPort;
class StartupHost;
class UserMessages;
class VersalumError;

// Start-up and shutdown: the order of the steps, the first-run road, the default files and the state
// that the other modules read while the program starts.
class modMain {
public:
    // Running: a window is open and the program waits for the operator. Ended: nothing is open and the
    // process should end.
    enum class Outcome { Running, Ended };

    // The screen rectangles, the practice mode and the song book colours live in the projection's screen
    // settings, which the first-run road fills and the projection windows read.
    modMain(SettingsStore& settings, DataFolders& folders, UserMessages& messages, ProgramLauncher& launcher,
        ScreenSettings& screens);
    void setHost(StartupHost* host) { m_host = host; }
    // Where a merge of a newer program's songs takes its snapshot first; none in tests.
    void setSnapshots(SnapshotPort* port) { m_snapshots = port; }

    // The running program file and the user's desktop folder; main sets them, tests point them elsewhere.
    QString ProgramFile;
    QString DesktopFolder;

    // Everything after the single-running-copy check.
    Outcome Main();
    Outcome InitialRun();
    Outcome MainContinue();
    void ShowInitialScreen();
    void CloseProgram();

    // "Cancel And Close" of the first-run settings: asks whether to go on; true keeps the dialog open.
    bool confirmFirstRunCancel();

    // Book 2's back colour by the name of book 2: a name with "Red", "Green" or "Blue" picks that colour.
    static qint64 book2BackColor(const QString& bookName, qint64 current);

    // Stores what the first-run settings change: both screens, the practice mode and the song book colours.
    void SaveScreenParameters();

    bool FirstRun = true;
    bool FirstRunSetup = false;
    bool ProjectionRestartPending = false;
    bool GetSongsFromNet = false;
    bool AutoUpdate = false;
    QString NetDrive;
    QString NetNewSongsFolder;
    QString DataVersion;
    ScreenSettings& Screens;
    ScreenRect& ComputerScreen;
    ScreenRect& ProjectorScreen;
    bool& SingleMonitorMode;

    static inline const QString FirstRunText = QStringLiteral(
        "This appears to be the first time the program has been run. The display settings must be set before "
        "the program can continue.");
    static inline const QString CancelFirstRunText = QStringLiteral(
        "The program cannot continue until the screen parameters have been set. Set the parameters (Yes) or "
        "quit the program (No)?");
    static inline const QString BlueHymnal = QStringLiteral("Blue Hymnal");

private:
    bool readFlag(const SettingKey<bool>& setting) const { return setting.read(m_settings); }
    // One message for the settings that could not be used since the last one.
    void reportBadSettings();
    // Copies a default file that only the program writes when the data folder's copy is missing or older,
    // reporting an unexpected failure; -1 when the source is missing.
    int copyDefault(const QString& source, const QString& target);
    // The same for a file the operator changes: copied only when missing, never replaced.
    int copyDefaultIfMissing(const QString& source, const QString& target);
    // The "book.dta" rule of the first run: a file with only two books gains the third.
    void completeBookFile();
    Outcome fileMissing(const QString& fileName);
    void applyZipRules(const QString& programFolder);
    // Copies one default library file when the data folder lacks it; when the program folder lacks it the
    // data folder's copy is put back there.
    bool rollOutOrRestore(const QString& fileName, const QString& dataFolder);
    // Adds the songs of a newer shipped index to the church's own, saying once what it added.
    void mergeShippedLibrary();
    // Copies the shipped colour themes the data folder lacks.
    void rollOutThemes();

    SettingsStore& m_settings;
    DataFolders& m_folders;
    UserMessages& m_messages;
    ProgramLauncher& m_launcher;
    StartupHost* m_host = nullptr;
    SnapshotPort* m_snapshots = nullptr;
};
