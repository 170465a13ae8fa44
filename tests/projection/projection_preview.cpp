// Shows the projection as the audience sees it, to look at by hand or to screenshot under Xvfb.
// Usage: projection_preview [projector-x] [fade-interval]
// Puts a song title and verse on a 1280 × 720 projection, waits two seconds, then fades (20 % steps)
// to the long test verse on a red background and quits a second later.
#include "TestSupport.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/forProjection.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
class SongVerse : public ContentSource {
public:
    std::optional<ProjectedText> projectedText(int, ContentKind kind) const override
    {
        if (kind != ContentKind::SongVerse)
            return std::nullopt;
        return ProjectedText {u"Amazing Grace"_s,
            u"Amazing grace! How sweet the sound\r\nThat saved a wretch like me!\r\nI once was "
            "lost, but now I'm found;\r\nWas blind, but now I see.\r\n"_s,
            0, {u"123"_s, u"45"_s, u"6"_s}};
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    ScreenSettings settings;
    settings.ComputerScreen = {0, 0, 1920, 1080};
    settings.ProjectorScreen = {args.size() > 1 ? args[1].toInt() : 0, 0, 1280, 720};
    settings.ProjectionBackColor = 0x5A2D10; // a dark blue
    settings.DisplaySongNumbers = true;
    settings.UseTransition = true;
    settings.FadeSteps = 20;
    settings.FadeInterval = args.size() > 2 ? args[2].toInt() : 20;
    ProjectionState state;
    int panel = 0;
    state.hooks.activePanel = [&] { return Panel(panel); };
    RecordingMessages messages;
    ProjectionDispatcher dispatcher(settings, state, store, messages);
    SongVerse song;
    dispatcher.addSource(&song);
    ProjectionScreens screens(settings, state, dispatcher, store, messages);
    settings.UseTransition = false;
    screens.RestartProjectionScreen();
    dispatcher.ProjectionChange(1, ContentKind::SongVerse);
    settings.UseTransition = true;
    QTimer::singleShot(2000, [&] {
        panel = 1;
        screens.projection()->layout().picture.backColor = 0x0000C0;
        settings.ProjectionBackColor = 0x0000C0;
        dispatcher.ProjectionChange(0, ContentKind::LongTestVerse);
        QTimer::singleShot(1000, &app, &QApplication::quit);
    });
    return app.exec();
}
