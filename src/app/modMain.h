#pragma once

#include <QString>

class DataFolders;
class ProgramLauncher;
class SettingsStore;
class StartupHost;
class UserMessages;
class VersalumError;

// A screen rectangle in pixels, as the settings keep it.
struct ScreenRecord {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    friend bool operator==(const ScreenRecord&, const ScreenRecord&) = default;
};

// Colours of the song-number boxes of books 1 and 2: red + 256 × green + 65536 × blue.
struct SongBookColors {
    qint64 Book1ForeColor = 0;
    qint64 Book1BackColor = 16777215;
    qint64 Book2ForeColor = 16777215;
    qint64 Book2BackColor = 4103209;
};

// Start-up and shutdown: the order of the steps, the first-run road, the default files and the state
// that the other modules read while the program starts.
class modMain {
public:
    // Running: a window is open and the program waits for the operator. Ended: nothing is open and the
    // process should end.
    enum class Outcome { Running, Ended };

    modMain(SettingsStore& settings, DataFolders& folders, UserMessages& messages, ProgramLauncher& launcher);
    void setHost(StartupHost* host) { m_host = host; }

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

    // The screen rectangles, the practice mode and the song book colours from the settings; reports its errors.
    void ReadScreenParameters();
    // Stores what the first-run settings change: both screens, the practice mode and the song book colours.
    void SaveScreenParameters();

    bool FirstRun = true;
    bool FirstRunSetup = false;
    bool SingleMonitorMode = false;
    bool ProjectionRestartPending = false;
    bool GetSongsFromNet = false;
    bool AutoUpdate = false;
    QString NetDrive;
    QString NetNewSongsFolder;
    QString DataVersion;
    ScreenRecord ComputerScreen;
    ScreenRecord ProjectorScreen;
    SongBookColors BookColors;

    static inline const QString FirstRunText = QStringLiteral(
        "This appears to be the first time the program has been run. The display settings must be set before "
        "the program can continue.");
    static inline const QString CancelFirstRunText = QStringLiteral(
        "The program cannot continue until the screen parameters have been set. Set the parameters (Yes) or "
        "quit the program (No)?");
    static inline const QString BlueHymnal = QStringLiteral("Blue Hymnal");

private:
    bool readFlag(const QString& section, const QString& key, bool defaultValue) const;
    int readNumber(const QString& section, const QString& key, int defaultValue) const;
    // Copies a default file, reporting an unexpected failure; -1 when the source is missing.
    int copyDefault(const QString& source, const QString& target);
    // The "book.dta" rule of the first run: a file with only two books gains the third.
    void completeBookFile();
    Outcome fileMissing(const QString& fileName);
    void applyZipRules(const QString& programFolder);
    // Copies one default file; when the program folder lacks it the data folder's copy is put back there.
    bool rollOutOrRestore(const QString& fileName, const QString& dataFolder);

    SettingsStore& m_settings;
    DataFolders& m_folders;
    UserMessages& m_messages;
    ProgramLauncher& m_launcher;
    StartupHost* m_host = nullptr;
};
