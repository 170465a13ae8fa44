/*
 * Drives the projection windows on two offscreen screens and checks what they show and where: the
 * main projection window, the cover window that fades the previous picture out over it, the
 * scrolling display-file window and the notices given to the operator. Each test builds a Fixture
 * that wires ScreenSettings, ProjectionState, the dispatcher, the screen widgets and a
 * ProjectorMonitor over a FakeScreenSource, so a test can swap the attached screens with
 * source.set() and watch the windows follow. Pictures are checked by pixel through renderPicture()
 * or grab(), and fades are either recorded step by step through the cover's waiter or left to run
 * on the event loop.
 */
#include "FakeScreens.h"
#include "TestSupport.h"
#include "base/SettingsStore.h"
#include "base/Twips.h"
#include "base/VbConvert.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ScreenSettings.h"
#include "projection/modMonitors.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/QtScreenSource.h"
#include "projection/widgets/forCover.h"
#include "projection/widgets/forDisplayFile.h"
#include "projection/widgets/forProjection.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs with two offscreen screens: A (1920 × 1080) and the projector B (1280 × 720) to its right.
class tst_ProjectionWindows : public QObject {
    Q_OBJECT
private slots:
    void windowCoversTheProjectorScreen();
    void singleMonitorQuarter();
    void drawnTextLiesInsideThePads();
    void fadeStepsAndTiming_data();
    void fadeStepsAndTiming();
    void midFadeShowsBothPicturesBlended();
    void timedFadeLeavesTheLoopFree_data();
    void timedFadeLeavesTheLoopFree();
    void monitorTableFromQtScreens();
    void backgroundPictureScaledOncePerSize();
    void disconnectedProjectorHidesAndReturns_data();
    void disconnectedProjectorHidesAndReturns();
    void projectorBackAtAnotherSize();
    void displayFileFollowsTheProjector();
    void noticesFollowTheProjector();

private:
    // Members are built in declaration order, so each one that takes references (store from dir,
    // the dispatcher, the screens, the monitor) must stay below what it refers to; moving a line
    // up would hand it an unconstructed object.
    struct Fixture {
        QTemporaryDir dir;
        SettingsStore store {dir.filePath(u"s.ini"_s)};
        ScreenSettings settings;
        ProjectionState state;
        RecordingMessages messages;
        ProjectionDispatcher dispatcher {settings, state, store, messages};
        ProjectionScreens screens {settings, state, dispatcher, store, messages};
        FakeScreenSource source;
        ProjectorMonitor monitor {settings, source};
        // Filled by the cover's waiter: one entry for each fade step, holding the cover opacity
        // (0–255) at that step and the pause asked for in milliseconds.
        std::vector<std::pair<int, int>> steps; // opacity, pause
        QStringList notices;
        int noticesCleared = 0;
        // By default both screens are attached; passing only the computer screen starts with the
        // projector missing, and single switches to practice mode on one monitor.
        explicit Fixture(bool single = false,
            std::vector<PlatformScreen> attached = {FakeScreenSource::computer(), FakeScreenSource::projector()})
        {
            source.list = std::move(attached);
            screens.notice = [this](const QString& text) { notices << text; };
            screens.clearNotice = [this] { ++noticesCleared; };
            // Stores the fake projector's identity as the projector's monitor, so ProjectorMonitor
            // finds screen B among the attached screens.
            settings.ProjectorMonitorId = FakeScreenSource::projector().identity();
            // The monitor must be set before RestartProjectionScreen below, which builds the
            // windows and places them on the projector's monitor.
            screens.setMonitor(&monitor);
            settings.ComputerScreen = {0, 0, 1920, 1080};
            settings.ProjectorScreen = {1920, 0, 1280, 720};
            settings.SingleMonitorMode = single;
            settings.ProjectionBackColor = 4103209; // RGB(41, 156, 62)
            state.hooks.activePanel = [] { return Panel::Scripture; };
            screens.RestartProjectionScreen();
            // With a waiter set, a fade runs to its end inside the dispatcher call and only
            // records each step; timedFadeLeavesTheLoopFree clears it to use the real timer.
            screens.cover()->setWaiter([this](int ms) { steps.emplace_back(screens.cover()->opacity(), ms); });
        }
        forProjection& window() { return *screens.projection(); }
    };
};

void tst_ProjectionWindows::windowCoversTheProjectorScreen()
{
    // Both offscreen screens must exist, or every geometry below would be wrong.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    QCOMPARE(f.window().geometry(), QRect(1920, 0, 1280, 720));
    QCOMPARE(f.window().screen()->name(), u"B"_s);
    QCOMPARE(f.window().cursor().shape(), Qt::BlankCursor);
    QVERIFY(f.window().windowFlags().testFlag(Qt::FramelessWindowHint));
    // A fresh cover is loaded but hidden, so only the projection window shows; its background is
    // the fixture's back colour.
    QVERIFY(f.state.ProjectionLoaded && f.state.CoverLoaded);
    QVERIFY(!f.screens.cover()->isVisible());
    QCOMPARE(f.window().renderPicture().pixelColor(5, 5), QColor(41, 156, 62));
}

void tst_ProjectionWindows::singleMonitorQuarter()
{
    Fixture f(true);
    // Practice mode puts the window at a quarter of the computer screen: 1920 × 1080 halved each
    // way gives 960 × 540, with the cursor left visible.
    QCOMPARE(f.window().geometry(), QRect(0, 0, 960, 540));
    QCOMPARE(f.window().cursor().shape(), Qt::ArrowCursor);
    f.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
    // The title font is expected at 25 points in this window size.
    QCOMPARE(f.window().layout().picture.lblTitle[0].font.size, 25.0);
}

// The bounding box of everything that differs from the background.
static QRect inkBox(const QImage& image, const QColor& background)
{
    // Starts as a null QRect; uniting each differing pixel grows it, so an image with no ink
    // returns an empty rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

void tst_ProjectionWindows::drawnTextLiesInsideThePads()
{
    Fixture f;
    // Without the shadow, every inked pixel belongs to the glyphs themselves, so the ink box
    // measures the text alone.
    f.settings.ProjectionFont.DropShadow = false;
    for (const ContentKind kind : {ContentKind::TestVerse, ContentKind::LongTestVerse}) {
        f.dispatcher.ProjectionChange(0, kind);
        const ProjectionLayout& layout = f.window().layout();
        // Fitting may shrink the text but never grows it past 50 points.
        QVERIFY(layout.picture.lblText[0].font.size <= 50.0);
        const QImage image = f.window().renderPicture();
        const QRect ink = inkBox(image, QColor(41, 156, 62));
        QVERIFY(!ink.isEmpty());
        // 300 twips = 20 pixels on every side; a glyph such as "J" may overhang its advance by a little.
        const int overhang = int(layout.picture.lblText[0].font.size * 96 / 72 * 0.1);
        const QRect pads = QRect(20, 20, 1280 - 40, 720 - 40).adjusted(-overhang, 0, overhang, 0);
        QVERIFY2(pads.contains(ink),
            qPrintable(u"%1,%2 %3x%4"_s.arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        // The fit fills the height: the text ends in the last fifth of the area.
        const ProjectionLabel& text = layout.picture.lblText[0];
        if (kind == ContentKind::LongTestVerse) {
            QVERIFY(text.font.size < 50.0);
            // 700 − 140 = 560, so the last ink row must lie below pixel 560 of the 720-pixel
            // window.
            QVERIFY(ink.bottom() > 700 - 140);
        }
    }
    // A title too long for one line is drawn in one line.
    f.state.hooks.activePanel = [] { return Panel::Information; };
    // The cast kind with the Information panel active leaves the title and text to be set directly
    // through UpdateText.
    f.dispatcher.ProjectionChange(0, ContentKind(12));
    QString title = u"A very long title that would never fit into a single line at fifty points"_s;
    QString text;
    f.window().UpdateText(title, text, 0);
    const QImage image = f.window().renderPicture();
    const QRect ink = inkBox(image, QColor(41, 156, 62));
    // TitleHeight is in twips; dividing by 15 gives pixels, and the single line must fit that
    // height.
    QVERIFY(ink.height() <= f.window().layout().TitleHeight / 15);
    QVERIFY(ink.width() > 1000);
}

void tst_ProjectionWindows::fadeStepsAndTiming_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("toBlank");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("fadeSteps");
    // Steps are percent drops per step and interval counts 25 ms units; 10 % steps give 100, 90, …
    // 0, eleven waits of 2 × 25 = 50 ms each.
    QTest::newRow("fade all, steps 10, 50 ms") << true << false << 10 << 2 << 8 << 11;
    // 20 % steps: 100, 80, 60, 40, 20, 0, six waits; interval 0 asks for no pause.
    QTest::newRow("fade all, steps 20, no pause") << true << false << 20 << 0 << 8 << 6;
    // 30 % steps: 100, 70, 40, 10, four waits, so the last step never reaches 0.
    QTest::newRow("fade all, steps 30") << true << false << 30 << 4 << 8 << 4;
    QTest::newRow("fade all, steps 40") << true << false << 40 << 1 << 8 << 3;
    QTest::newRow("fade all, steps 50, 500 ms") << true << false << 50 << 20 << 8 << 3;
    QTest::newRow("both off: change is immediate") << false << false << 10 << 2 << 8 << 0;
    // Kind −1 with index −1 blanks the projection; with both fades off no step is recorded.
    QTest::newRow("both off: blank is immediate") << false << false << 10 << 2 << -1 << 0;
    QTest::newRow("to blank only: change is immediate") << false << true << 10 << 2 << 8 << 0;
    // With only the fade to blank on, a change is instant but blanking fades in eleven 10 % steps.
    QTest::newRow("to blank only: blank fades") << false << true << 10 << 2 << -1 << 11;
}

void tst_ProjectionWindows::fadeStepsAndTiming()
{
    QFETCH(bool, all);
    QFETCH(bool, toBlank);
    QFETCH(int, steps);
    QFETCH(int, interval);
    QFETCH(int, kind);
    QFETCH(int, fadeSteps);
    Fixture f;
    f.settings.UseTransition = all;
    f.settings.UseTransitionToBlank = toBlank;
    f.settings.FadeSteps = steps;
    f.settings.FadeInterval = interval;
    // A blank is sent as index −1, every other kind at index 0.
    f.dispatcher.ProjectionChange(kind == -1 ? -1 : 0, ContentKind(kind));
    QCOMPARE(int(f.steps.size()), fadeSteps);
    for (std::size_t i = 0; i < f.steps.size(); ++i) {
        const int percent = 100 - int(i) * steps;
        // Each recorded opacity is the step's percent scaled to 0–255 and rounded half to even,
        // e.g. 50 % → 127.5 → 128 and 90 % → 229.5 → 230.
        QCOMPARE(f.steps[i].first, int(VbConvert::roundHalfEven(percent * 255 / 100.0)));
        // The pause handed to the waiter is the interval in milliseconds, 25 ms per unit.
        QCOMPARE(f.steps[i].second, interval * 25);
    }
    // After every change the cover holds the new picture and waits behind at full opacity.
    QVERIFY(!f.screens.cover()->isVisible());
    QCOMPARE(f.screens.cover()->opacity(), 255);
    // Kind 8 shows "Esther 8:13" as its title; a blank leaves the cover's title empty.
    QCOMPARE(f.screens.cover()->picture().lblTitle[0].caption, kind == 8 ? u"Esther 8:13"_s : QString());
}

void tst_ProjectionWindows::midFadeShowsBothPicturesBlended()
{
    Fixture f;
    f.settings.UseTransition = true;
    f.settings.FadeSteps = 50;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    QImage middle;
    // With 50 % steps the opacities run 255, 128, 0, so the grab happens once, at the middle step.
    f.screens.cover()->setWaiter([&](int) {
        if (f.screens.cover()->opacity() == 128)
            middle = f.window().grab().toImage();
    });
    f.settings.ProjectionBackColor = 0x0000FF; // red
    // The window's current picture is switched too, so its background matches the settings the
    // next change is built from.
    f.window().layout().picture.backColor = 0x0000FF;
    f.dispatcher.ProjectionChange(0, ContentKind(12));
    QVERIFY(!middle.isNull());
    const QColor mixed = middle.pixelColor(5, 5);
    // Half of the old green over the new red.
    QVERIFY2(qAbs(mixed.red() - (255 * 127 + 41 * 128) / 255) <= 2, qPrintable(mixed.name()));
    QVERIFY2(qAbs(mixed.green() - (156 * 128) / 255) <= 2, qPrintable(mixed.name()));
    // After the fade, the window alone shows the new red.
    QCOMPARE(f.window().grab().toImage().pixelColor(5, 5), QColor(255, 0, 0));
}

void tst_ProjectionWindows::timedFadeLeavesTheLoopFree_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("runs out") << QString();
    QTest::newRow("another change mid-fade") << u"change"_s;
    QTest::newRow("black mid-fade") << u"black"_s;
}

void tst_ProjectionWindows::timedFadeLeavesTheLoopFree()
{
    QFETCH(QString, then);
    Fixture f;
    f.screens.cover()->setWaiter(nullptr); // the program's own timer
    f.settings.UseTransition = true;
    f.settings.FadeSteps = 10;
    f.settings.FadeInterval = 2; // 50 ms a step: half a second in all
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    forCover& cover = *f.screens.cover();
    f.settings.ProjectionBackColor = 0x0000FF; // the new picture red, the old one green
    f.window().layout().picture.backColor = 0x0000FF;
    QElapsedTimer clock;
    clock.start();
    f.dispatcher.ProjectionChange(0, ContentKind(12));
    // Ten 50 ms steps take half a second, so returning within 40 ms shows the fade runs on a timer
    // and not inside the call.
    QVERIFY(clock.elapsed() < 40); // the call does not wait for the fade
    QVERIFY(cover.fading() && cover.isVisible());
    QCOMPARE(cover.opacity(), 255);
    // Half way: both pictures on the screen, and the event loop has been turning all along.
    QTRY_VERIFY(cover.opacity() <= 128);
    const QColor middle = f.window().grab().toImage().pixelColor(5, 5);
    // Both channels above these bounds mean neither picture has taken over yet.
    QVERIFY2(middle.red() > 60 && middle.green() > 30, qPrintable(middle.name()));
    if (then == u"change") {
        // The next picture fades in from exactly what is seen now: nothing jumps.
        f.settings.ProjectionBackColor = 0xFF0000; // blue
        f.window().layout().picture.backColor = 0xFF0000;
        f.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
        // The new fade starts again at full opacity, yet the colour seen must match the mid-fade
        // grab within three per channel.
        QCOMPARE(cover.opacity(), 255);
        const QColor from = f.window().grab().toImage().pixelColor(5, 5);
        QVERIFY2(qAbs(from.red() - middle.red()) <= 3 && qAbs(from.green() - middle.green()) <= 3,
            qPrintable(from.name() + u' ' + middle.name()));
    } else if (then == u"black") {
        f.dispatcher.FadeAllToBlack();
    }
    // The timer fade must finish within three seconds whichever way it ended.
    QTRY_VERIFY_WITH_TIMEOUT(!cover.fading(), 3000);
    QVERIFY(!cover.isVisible());
    // After every ending the cover is hidden and reset to full opacity, ready for the next fade.
    QCOMPARE(cover.opacity(), 255);
    const QColor end = f.window().grab().toImage().pixelColor(5, 5);
    if (then == u"change") {
        QCOMPARE(end, QColor(0, 0, 255));
        QCOMPARE(cover.picture().lblTitle[0].caption, TestVerseSource::Title);
    } else if (then == u"black") {
        QCOMPARE(end, QColor(0, 0, 0));
        QVERIFY(f.state.BlackShowing);
        QVERIFY(cover.picture().lblTitle[0].caption.isEmpty());
    } else {
        QCOMPARE(end, QColor(255, 0, 0));
    }
}

void tst_ProjectionWindows::monitorTableFromQtScreens()
{
    QtScreenSource qt;
    const std::vector<PlatformScreen> screens = qt.screens();
    // Reads the two offscreen screens through Qt, in order, the projector B second.
    QCOMPARE(int(screens.size()), 2);
    QCOMPARE(screens[1].identity().name, u"B"_s);
    modMonitors monitors([&qt] { return qt.screens(); });
    monitors.MyMonitorScan();
    // Two screens give a MonitorCount of 3.
    QCOMPARE(monitors.MonitorCount, 3);
    // Each rectangle is compared as four numbers in the order the table keeps them.
    QCOMPARE(monitors.Monitor1Rect, (std::array<int, 4> {0, 1920, 0, 1080}));
    QCOMPARE(monitors.Monitor2Rect, (std::array<int, 4> {0, 1280, 0, 720}));
}

void tst_ProjectionWindows::backgroundPictureScaledOncePerSize()
{
    QTemporaryDir dir;
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(QColor(200, 30, 30));
    QVERIFY(photo.save(dir.filePath(u"photo.png"_s)));
    ScaledPicture picture;
    QVERIFY(picture.load(dir.filePath(u"photo.png"_s)));
    const qint64 scaled = picture.scaledTo({320, 180}).cacheKey();
    // The same cache key shows the second request for 320 × 180 reuses the image scaled the first
    // time.
    QCOMPARE(picture.scaledTo({320, 180}).cacheKey(), scaled);
    QCOMPARE(picture.scaledTo({100, 50}).size(), QSize(100, 50));
    // A failed load does not keep the earlier picture: the object is left null.
    QVERIFY(!picture.load(dir.filePath(u"missing.png"_s)));
    QVERIFY(picture.isNull());

    // The projection stretches it over the whole window, behind the text.
    Fixture f;
    f.settings.BackgroundFile = dir.filePath(u"photo.png"_s);
    // The background file is read when the screen is restarted, so the restart must follow the
    // setting.
    f.screens.RestartProjectionScreen();
    f.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
    const QImage shown = f.window().renderPicture();
    QCOMPARE(shown.pixelColor(2, 2), QColor(200, 30, 30));
    // Corners two pixels from the edge show the photo is stretched to the full 1280 × 720.
    QCOMPARE(shown.pixelColor(1277, 717), QColor(200, 30, 30));
}

void tst_ProjectionWindows::disconnectedProjectorHidesAndReturns_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("showing a verse") << u"showing"_s;
    QTest::newRow("in the middle of a fade") << u"fading"_s;
    QTest::newRow("black") << u"black"_s;
}

void tst_ProjectionWindows::disconnectedProjectorHidesAndReturns()
{
    QFETCH(QString, when);
    Fixture f;
    QStringList notices;
    // Replaces the fixture's collector so only notices given after the verse is shown are counted.
    f.screens.notice = [&](const QString& text) { notices << text; };
    f.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
    QVERIFY(f.window().isVisible());
    const auto unplug = [&f] { f.source.set({FakeScreenSource::computer()}); };
    if (when == u"fading") {
        f.settings.UseTransition = true;
        f.screens.cover()->setWaiter([&](int) {
            // The projectorLost check makes the unplug happen once, at the first step below
            // opacity 200.
            if (f.screens.cover()->opacity() < 200 && !f.monitor.projectorLost())
                unplug();
        });
        f.dispatcher.ProjectionChange(0, ContentKind::LongTestVerse);
    } else if (when == u"black") {
        f.dispatcher.FadeAllToBlack();
        unplug();
    } else {
        unplug();
    }
    QVERIFY(f.monitor.projectorLost());
    QVERIFY(!f.window().isVisible());
    QVERIFY(!f.screens.cover()->isVisible());
    // Losing the projector mid-fade stops the fade and resets the cover to hidden at full opacity.
    QCOMPARE(f.screens.cover()->opacity(), 255);
    QCOMPARE(notices, QStringList {ProjectorMonitor::DisconnectedNotice});
    // The operator's "Ena&ble" cannot bring it onto another monitor meanwhile.
    f.screens.setProjectionVisible(true);
    QVERIFY(!f.window().isVisible());

    // Back on another connector, below the computer screen: shown there with what it last showed.
    f.source.set({FakeScreenSource::computer(), FakeScreenSource::projector(u"HDMI-1"_s, {0, 1080})});
    // Plugging it back on HDMI-1 at (0, 1080) brings the window back there without a new restart.
    QVERIFY(f.window().isVisible());
    QCOMPARE(f.window().geometry(), QRect(0, 1080, 1280, 720));
    const ProjectionPicture& picture = f.window().layout().picture;
    if (when == u"black") {
        QVERIFY(f.state.BlackShowing);
        QCOMPARE(f.window().renderPicture().pixelColor(5, 5), QColor(0, 0, 0));
    } else {
        // A fade cut short still leaves its new picture, the long verse, in the window.
        QCOMPARE(picture.lblTitle[0].caption, when == u"fading" ? TestVerseSource::LongTitle : TestVerseSource::Title);
        QVERIFY(picture.lblText[0].caption.startsWith(
            when == u"fading" ? u"Then were the king"_s : u"The copy of the writing"_s));
    }
    // The return adds no second notice.
    QCOMPARE(notices.size(), 1);
}

namespace {
// A fake projector with the same identity, moved and resized to at, both its full and available
// rectangles.
PlatformScreen projectorAt(QRect at)
{
    PlatformScreen projector = FakeScreenSource::projector();
    projector.geometry = projector.available = at;
    return projector;
}
} // namespace

void tst_ProjectionWindows::projectorBackAtAnotherSize()
{
    Fixture f;
    f.dispatcher.ProjectionChange(0, ContentKind::LongTestVerse);
    const ProjectionLayout& layout = f.window().layout();
    const auto textInside = [&](QSize window) {
        const ProjectionLabel& text = layout.picture.lblText[0];
        // Label positions are twips, so the window size is converted before comparing, less the
        // right pad.
        return text.visible && text.left + text.width <= Twips::fromPixels(window.width()) - f.settings.RightOffset
            && text.top + text.height <= Twips::fromPixels(window.height());
    };
    QVERIFY(textInside({1280, 720}));
    for (const QRect at : {QRect(1920, 100, 1024, 768), QRect(1920, 0, 1280, 720)}) {
        // Unplugging first makes each placement a return of the projector, not a change of mode.
        f.source.set({FakeScreenSource::computer()});
        f.source.set({FakeScreenSource::computer(), projectorAt(at)});
        QVERIFY(f.window().isVisible());
        QCOMPARE(f.window().geometry(), at);
        // The cover must be resized with the window, or a later fade would not cover it.
        QCOMPARE(f.screens.cover()->size(), at.size());
        QVERIFY2(textInside(at.size()), qPrintable(QString::number(layout.picture.lblText[0].width)));
        // The long verse stays on screen through every return.
        QCOMPARE(layout.picture.lblTitle[0].caption, TestVerseSource::LongTitle);
    }
    // Moved and resized while plugged in (another mode chosen on it): the same.
    f.source.set({FakeScreenSource::computer(), projectorAt({1920, 0, 1024, 768})});
    QCOMPARE(f.window().geometry(), QRect(1920, 0, 1024, 768));
    QVERIFY(textInside({1024, 768}));
}

void tst_ProjectionWindows::displayFileFollowsTheProjector()
{
    Fixture f;
    forDisplayFile out(f.settings);
    // Hands the window to the screens object with a callback that refits it to the projector and
    // reports IsLoaded.
    f.screens.followProjector(&out, [&out] {
        out.fitToProjector();
        return out.IsLoaded();
    });
    const QString text = u"The first line of the file\r\nand the second"_s;
    const auto unplug = [&f] { f.source.set({FakeScreenSource::computer()}); };
    out.ShowText(text);
    QVERIFY(out.isVisible());
    QCOMPARE(out.geometry(), QRect(1920, 0, 1280, 720));

    unplug();
    QVERIFY(!out.isVisible());
    // Started again while the projector is away: it does not show on no monitor.
    out.ShowText(text);
    QCoreApplication::processEvents();
    QVERIFY(!out.isVisible());
    // Sets the scroll position while hidden; it must survive the return.
    out.setTextTop(1200);

    // Back at another size: shown there, wrapped to the new width, rolling on from where it was.
    f.source.set({FakeScreenSource::computer(), projectorAt({1920, 100, 1024, 768})});
    QCoreApplication::processEvents();
    QVERIFY(out.isVisible());
    QCOMPARE(out.geometry(), QRect(1920, 100, 1024, 768));
    QCOMPARE(out.picDisplay->size(), QSize(1024, 768));
    // The text box is the window width in twips less the left and right pads, converted back to
    // pixels.
    QCOMPARE(out.txtDisplay->width(),
        Twips::toPixels(Twips::fromPixels(1024) - f.settings.LeftOffset - f.settings.RightOffset));
    QCOMPARE(out.textTop(), 1200.0);
    QCOMPARE(out.txtDisplay->text(), text);

    // Closed while the projector is away: it stays closed when the projector returns.
    unplug();
    out.unload();
    // Since the window was unloaded, IsLoaded is false on return and the window stays hidden.
    f.source.set({FakeScreenSource::computer(), FakeScreenSource::projector()});
    QVERIFY(!out.isVisible());
}

void tst_ProjectionWindows::noticesFollowTheProjector()
{
    // Missing at start: said once, without a blocking box, and the projection waits hidden.
    Fixture f(false, {FakeScreenSource::computer()});
    // The fixture starts with the computer screen only, so the missing notice comes from
    // construction.
    QCOMPARE(f.notices, QStringList {ProjectorMonitor::MissingNotice});
    QVERIFY(!f.window().isVisible());
    // A restart while still missing must neither repeat the notice nor show the window.
    f.screens.RestartProjectionScreen();
    QCOMPARE(f.notices.size(), 1);
    QVERIFY(!f.window().isVisible());
    f.source.set({FakeScreenSource::computer(), FakeScreenSource::projector()});
    QVERIFY(f.window().isVisible());
    // The projector coming back clears the notice once.
    QCOMPARE(f.noticesCleared, 1);

    // A virtual server's monitor: no device data, stored by connector name.
    const auto plain = [](const QString& name) {
        return PlatformScreen {name, {1920, 0, 1280, 720}, {1920, 0, 1280, 720}};
    };
    // An identity with only a name, as a virtual server without device data gives.
    f.settings.ProjectorMonitorId = {u"B"_s};
    // Set directly, not through set(), so the restart below takes it as the state at start.
    f.source.list = {FakeScreenSource::computer(), plain(u"B"_s)};
    f.screens.RestartProjectionScreen();
    f.notices.clear();
    f.source.set({FakeScreenSource::computer()});
    QCOMPARE(f.notices, QStringList {ProjectorMonitor::DisconnectedNotice});
    // The same monitor on another connector: taken, and the operator is told.
    f.source.set({FakeScreenSource::computer(), plain(u"HDMI-1"_s)});
    QVERIFY(f.window().isVisible());
    QCOMPARE(f.window().geometry(), QRect(1920, 0, 1280, 720));
    // Found on HDMI-1, the notice names the new connector; the earlier clear count is unchanged.
    QCOMPARE(f.notices.last(), ProjectorMonitor::OtherConnectorNotice(u"HDMI-1"_s));
    QCOMPARE(f.noticesCleared, 1);
    // Unplugged and back on the connector now in use: the notice goes away.
    f.source.set({FakeScreenSource::computer()});
    f.source.set({FakeScreenSource::computer(), plain(u"HDMI-1"_s)});
    QVERIFY(f.window().isVisible());
    // Returning on the connector now in use clears the notice again, and gives no new one: three
    // in all.
    QCOMPARE(f.noticesCleared, 2);
    QCOMPARE(f.notices.size(), 3);
}

QTEST_MAIN(tst_ProjectionWindows)
#include "tst_ProjectionWindows.moc"
