#pragma once

#include "FakeSongLibrary.h"
#include "TestSupport.h"
#include "app/DataFolders.h"
#include "app/SettingsStore.h"
#include "console/InterfaceColors.h"
#include "console/widgets/SongPanel.h"
#include "console/widgets/forControl.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"

#include <QTemporaryDir>
#include <memory>

// A console on a fake library and a recording projection, with a temporary settings store.
struct ConsoleFixture {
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
    std::unique_ptr<forControl> console;

    // realDispatcher: the console talks to the real dispatcher (without projection windows) instead of the fake.
    void start(bool realDispatcher = false)
    {
        colors = ReadInterfaceColors(store, messages);
        console = std::make_unique<forControl>(
            ConsoleServices {store, folders, messages, colors, settings, &library, &projection});
        if (realDispatcher)
            console->attachProjection(dispatcher, projectionState);
        console->setTimedMessageBox([](QWidget*, const QString&, const QString&, int) { return 0; });
        console->Form_Load(QStringLiteral("FAST"));
        console->UpdateFormColors();
    }
    SongPanel& panel() { return *console->songPanel(); }
    template <typename T> T* find(const QString& name) { return console->findChild<T*>(name); }
};
