/*
 * Builds a full console for widget tests out of fakes and real modules, all rooted in one
 * temporary folder. ConsoleFixture holds every service the console needs as members, and start()
 * builds forControl from them. Tests may first change settings, the store or the data files, and
 * then read the results from the fakes' records. ManualTimer and InformationOutput let the
 * information display run without real time or projection windows. shippedBible loads the real
 * Bible once, for the tests that navigate scripture.
 */
#pragma once

#include "FakeSongLibrary.h"
#include "SongPanelControls.h"
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/Progress.h"
#include "base/SettingsStore.h"
#include "base/modFileOps.h"
#include "console/InterfaceColors.h"
#include "console/widgets/SongPanel.h"
#include "console/widgets/forControl.h"
#include "information/InformationDisplay.h"
#include "information/modCalendar.h"
#include "information/modVerses.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

// The rotation timer tmrCalendar, stepped by hand.
class ManualTimer : public RotationTimer {
public:
    // Only records what the information display asks for. Tests read enabled to see whether a
    // rotation runs, and they make ticks happen by calling the display's timer handler themselves.
    void setInterval(int ms) override { interval = ms; }
    void setEnabled(bool on) override { enabled = on; }
    bool isEnabled() const override { return enabled; }
    bool enabled = false;
    int interval = 0;
};

// The shipped Bible, loaded once for the whole test program.
inline const modBible& shippedBible()
{
    // Function-local statics are built on the first call and live until the program ends. The
    // loaded flag makes every later call return the same Bible without reading it again.
    static TempDocuments docs;
    static DataFolders folders;
    static modBible bible(folders);
    static bool loaded = false;
    if (!loaded) {
        folders.ProgramFolder = modFileOps::AddLastSlash(sourceDataFolder());
        // The Bible folder is inside the temporary documents folder and is created before
        // LoadBible reads it.
        folders.BibleFolder = docs.path() + QStringLiteral("bible/");
        QDir().mkpath(folders.BibleFolder);
        NoProgress progress;
        bible.LoadBible(progress);
        loaded = true;
    }
    return bible;
}

// A console on a fake library and a recording projection, with a temporary settings store and data folder,
// and the real information module (calendar and rotation verses from files the test writes).
struct ConsoleFixture {
    // The information module's projection: into the fake's record, or the real dispatcher.
    struct InformationOutput : InformationProjection {
        // The output reaches the fixture's projection or dispatcher through this reference. It is
        // used only while the fixture lives.
        ConsoleFixture& f;
        bool toDispatcher = false;
        // Counts HideAllText calls; nothing else is done for them.
        int hidden = 0;
        explicit InformationOutput(ConsoleFixture& fixture)
            : f(fixture)
        {
        }
        void ProjectionChange(int part, ContentKind kind) override
        {
            if (toDispatcher)
                f.dispatcher.ProjectionChange(part, kind);
            else
                f.projection.ProjectionChange(part, kind);
        }
        void HideAllText() override { ++hidden; }
    };

    // The body runs after every member below has been built. It gives the folders their program
    // and data paths inside the temporary directory, where tests write data files before calling
    // start().
    ConsoleFixture()
    {
        folders.ProgramFolder = dir.filePath(QStringLiteral("program/"));
        folders.ProgramDataFolder = dir.filePath(QStringLiteral("data/"));
        QDir().mkpath(folders.ProgramFolder);
        QDir().mkpath(folders.ProgramDataFolder);
    }

    // Members are built in declaration order, so dir comes before store, which takes its path. For
    // the same reason dispatcher follows its four inputs, and information follows calendar,
    // verses, timer and informationOutput.
    QTemporaryDir dir;
    SettingsStore store {dir.filePath(QStringLiteral("settings.ini"))};
    DataFolders folders;
    RecordingMessages messages;
    InterfaceColors colors;
    InterfaceSettings settings;
    FakeSongLibrary library;
    FakeProjection projection;
    ScreenSettings screen;
    ProjectionState projectionState;
    ProjectionDispatcher dispatcher {screen, projectionState, store, messages};
    modBible emptyBible {folders};
    std::unique_ptr<ScriptureNavigation> navigation;
    // The calendar's "today" is the real current date, the same date writeEvents counts from.
    modCalendar calendar {folders, store, messages, [] { return QDate::currentDate(); }};
    modVerses verses {folders, store, messages};
    ManualTimer timer;
    InformationOutput informationOutput {*this};
    InformationDisplay information {calendar, verses, store, messages, timer, informationOutput};
    std::vector<std::pair<QString, QString>> windows; // the desktop's top-level windows
    // One entry is appended per call, in order, so a test sees every hide and show.
    std::vector<bool> projectionVisible; // "Disa&ble"/"Ena&ble"
    // Null until start() builds the console.
    std::unique_ptr<forControl> console;

    // realDispatcher: the console talks to the real dispatcher (without projection windows) instead of the fake.
    // withBible: the shipped Bible instead of an empty one.
    void start(bool realDispatcher = false, bool withBible = false)
    {
        // Colours are read from the store here rather than at construction, so values a test
        // writes beforehand take effect.
        colors = ReadInterfaceColors(store, messages);
        // Both choices outlive the console: the shipped Bible is a static, and emptyBible is a
        // member.
        const modBible& bible = withBible ? shippedBible() : emptyBible;
        navigation = std::make_unique<ScriptureNavigation>(bible);
        ConsoleServices services {store, folders, messages, colors, settings, &library, &projection};
        services.bible = &bible;
        services.navigation = navigation.get();
        services.information = &information;
        // The lambda captures this and returns windows as they are at call time, so a test may
        // change the list after start().
        services.topLevelWindows = [this] { return windows; };
        services.setProjectionVisible = [this](bool visible) { projectionVisible.push_back(visible); };
        console = std::make_unique<forControl>(std::move(services));
        // Without this branch the console talks only to the FakeProjection given in services. With
        // it, the information module's output is also redirected from the fake to the dispatcher.
        if (realDispatcher) {
            console->attachProjection(dispatcher, projectionState);
            dispatcher.addSource(navigation.get());
            dispatcher.addSource(&information);
            informationOutput.toDispatcher = true;
        }
        // The stub answers 0 without showing anything. Tests that need another answer replace it
        // after start().
        console->setTimedMessageBox([](QWidget*, const QString&, const QString&, int) { return 0; });
        console->Form_Load(QStringLiteral("FAST"));
        console->UpdateFormColors();
    }
    SongPanel& panel() { return *console->songPanel(); }
    SongPanelControls song() { return SongPanelControls(panel()); }
    // Searches the console's descendants by object name and gives null when none matches.
    template <typename T> T* find(const QString& name) { return console->findChild<T*>(name); }
};
