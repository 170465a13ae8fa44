// The settings file: every key the start reads (interface colours and settings, the screen, its fonts and
// colours, the shared keys) from a file of any content.
#include "FuzzSupport.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "console/InterfaceColors.h"
#include "projection/ScreenSettings.h"

#include <QFile>
#include <QSize>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fuzz::Folders setup;
    static int run = 0;
    setup.clearData();
    // A new name each time: the settings cache a file by name and might not notice a rewrite within one tick.
    const QString path = setup.dir.path() + QStringLiteral("/settings-%1.ini").arg(++run);
    writeFile(path, Fuzz::bytes(data, size));
    {
        SettingsStore store(path);
        try {
            (void)ReadInterfaceColors(store, setup.messages);
            (void)ReadInterfaceSettings(store, setup.folders, setup.messages);
            ScreenSettings screen;
            screen.ReadScreenParameters(store, setup.folders, setup.messages, QSize(1920, 1080));
            screen.ReadScreenFonts(store);
            screen.ReadScreenColors(store);
            (void)Settings::CalendarLimit.readOrDefault(store);
            (void)Settings::DisplayTime.readOrDefault(store);
            (void)Settings::NetDrive.readOrDefault(store);
            (void)Settings::TrackSongUsage.readOrDefault(store);
            (void)Settings::AutoShow.readOrDefault(store);
            (void)Settings::CurrentTheme.readOrDefault(store);
        } catch (const VersalumError&) {
            // Start-up reports a value it cannot read.
        }
    }
    QFile::remove(path);
    return 0;
}
