/*
 * Checks the projector settings without windows: validating and filtering the form fields, turning
 * them into ScreenSettings, bounding the position test, choosing the projector's monitor among
 * attached screens, and ProjectorMonitor's response to screens appearing, vanishing, moving and
 * resizing. A FakeScreenSource supplies the screen lists; each source.set() is followed at once by
 * checks on the settings rectangle, the lost and returned signals and the notices taken from the
 * monitor. Several tests call placeProjector first, then drive hot plugs through the source.
 */
#include "FakeScreens.h"
#include "projection/DisplaySettingsRules.h"
#include "projection/ProjectorMonitor.h"
#include "projection/ScreenSettings.h"
#include "projection/modMonitors.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DisplaySettingsRules;
using Screens = std::vector<PlatformScreen>;

// Registers these types so they can be data-driven columns read back with QFETCH.
Q_DECLARE_METATYPE(MonitorIdentity)
Q_DECLARE_METATYPE(ScreenRect)

// The projector settings' rules without a window: the fields, the position test and the projector's monitor.
class tst_ProjectorRules : public QObject {
    Q_OBJECT
private slots:
    void sizeChecks_data();
    void sizeChecks();
    void keyFilter_data();
    void keyFilter();
    void savedFieldsBecomeSettings();
    void positionTestBounds_data();
    void positionTestBounds();
    void findMonitor_data();
    void findMonitor();
    void startPlacesProjectorOnItsMonitor_data();
    void startPlacesProjectorOnItsMonitor();
    void hotPlugLostAndReturned();
    void projectorBackAtAnotherSizeFillsIt();
    void renamedConnectorWithoutDeviceData_data();
    void renamedConnectorWithoutDeviceData();
    void consoleMonitorIsMonitorOne_data();
    void consoleMonitorIsMonitorOne();
    void withoutStoredMonitorTheRectangleDecides();
    void practiceModeIgnoresMonitors();
};

void tst_ProjectorRules::sizeChecks_data()
{
    // Four fields in order: computer width, height, projector width, height; field is the index of
    // the first failure, −1 when none.
    QTest::addColumn<QStringList>("sizes"); // computer W, H, projector W, H
    QTest::addColumn<bool>("practice");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("line");
    const QString computerW = u"The computer screen width cannot be 0. Please correct this."_s;
    const QString projectorH = u"The projector screen height cannot be 0. Please correct this."_s;
    QTest::newRow("all set") << QStringList {u"1920"_s, u"1080"_s, u"1280"_s, u"720"_s} << false << -1 << QString();
    QTest::newRow("computer width 0") << QStringList {u"0"_s, u"1080"_s, u"1280"_s, u"720"_s} << false << 0
                                      << computerW;
    // All four empty: only the computer width, index 0, is reported.
    QTest::newRow("first failure wins") << QStringList {u""_s, u""_s, u""_s, u""_s} << false << 0 << computerW;
    QTest::newRow("computer height empty") << QStringList {u"1920"_s, u""_s, u"1280"_s, u"720"_s} << false << 1
                                           << u"The computer screen height cannot be 0. Please correct this."_s;
    // Text that is not a number counts as 0.
    QTest::newRow("projector width text") << QStringList {u"1920"_s, u"1080"_s, u"abc"_s, u"720"_s} << false << 2
                                          << u"The projector screen width cannot be 0. Please correct this."_s;
    QTest::newRow("projector height negative")
        << QStringList {u"1920"_s, u"1080"_s, u"1280"_s, u"-5"_s} << false << 3 << projectorH;
    // "1920px" reads as 1920 from its leading digits and passes.
    QTest::newRow("leading number counts")
        << QStringList {u"1920px"_s, u"1080"_s, u"1280"_s, u"720"_s} << false << -1 << QString();
    QTest::newRow("practice: empty projector accepted")
        << QStringList {u"1920"_s, u"1080"_s, u""_s, u""_s} << true << -1 << QString();
    QTest::newRow("practice: computer still checked")
        << QStringList {u"0"_s, u"1080"_s, u""_s, u""_s} << true << 0 << computerW;
}

void tst_ProjectorRules::sizeChecks()
{
    QFETCH(QStringList, sizes);
    QFETCH(bool, practice);
    QFETCH(int, field);
    QFETCH(QString, line);
    Fields fields;
    for (int i = 0; i < 4; ++i)
        fields[std::size_t(i)] = sizes[i];
    const auto failure = ValidateSizes(fields, practice);
    // ValidateSizes returns an empty result when every size passes, so −1 stands for success.
    QCOMPARE(failure ? failure->field : -1, field);
    if (failure) {
        // Every failure message is the field's own line followed by the same fixed advice text.
        QCOMPARE(failure->message,
            line
                + u"\r\n\r\nEither enter the width and height manually, or click File then Refresh Parameters to try "
                  "to fill the width and height automatically.\r\n\r\nNote that when using the program in single "
                  "monitor practice mode, these restrictions do not apply."_s);
    }
}

void tst_ProjectorRules::keyFilter_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("accepted");
    // Digits and backspace are accepted in every field shown here.
    QTest::newRow("digit") << int(ComputerWidth) << QChar(u'7') << true;
    QTest::newRow("backspace") << int(RightPad) << QChar(u'\b') << true;
    QTest::newRow("letter") << int(ComputerWidth) << QChar(u'a') << false;
    QTest::newRow("point") << int(DisplayTimeField) << QChar(u'.') << false;
    // A minus is accepted only in the top and bottom pads; the left pad and the sizes refuse it.
    QTest::newRow("minus in top pad") << int(TopPad) << QChar(u'-') << true;
    QTest::newRow("minus in bottom pad") << int(BottomPad) << QChar(u'-') << true;
    QTest::newRow("minus in left pad") << int(LeftPad) << QChar(u'-') << false;
    QTest::newRow("minus in width") << int(ProjectorWidth) << QChar(u'-') << false;
    // Only ASCII digits count, not digits of other scripts.
    QTest::newRow("arabic-indic digit") << int(ComputerWidth) << QChar(u'\u0663') << false;
}

void tst_ProjectorRules::keyFilter()
{
    QFETCH(int, field);
    QFETCH(QChar, key);
    QFETCH(bool, accepted);
    QCOMPARE(AcceptsKey(field, key), accepted);
}

void tst_ProjectorRules::savedFieldsBecomeSettings()
{
    ScreenSettings s;
    // The computer screen's stored position is replaced by (0, 0) when the fields are taken.
    s.ComputerScreen = {40, 50, 1, 1};
    Fields f = FormFields(s);
    f[ComputerWidth] = u"1600"_s;
    f[ComputerHeight] = u"900"_s;
    // 1024.5 is rounded half to even, to 1024.
    f[ProjectorWidth] = u"1024.5"_s;
    f[ProjectorHeight] = u"768"_s;
    f[ProjectorTop] = u"12"_s;
    f[TopPad] = u"-30"_s;
    // The display time is entered in seconds and stored in milliseconds: 7.5 → 7500, shown again
    // as "7.5".
    f[DisplayTimeField] = u"7.5"_s;
    f[CalendarLimitField] = u"0"_s;
    TakeFields(f, s);
    QCOMPARE(s.ComputerScreen, (ScreenRect {0, 0, 1600, 900}));
    // The projector lies right of the computer screen; halves round to even.
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1600, 12, 1024, 768}));
    QCOMPARE(s.TopOffset, -30);
    QCOMPARE(s.DisplayTime, 7500.0);
    QCOMPARE(s.CalendarLimit, 14); // an event span of 0 is saved as 14
    QCOMPARE(FormFields(s)[DisplayTimeField], u"7.5"_s);
    // StepsIndex and FadeStepsFor convert both ways between a fade step size and its index: 30 ↔
    // 2.
    QCOMPARE(StepsIndex(30), 2);
    QCOMPARE(FadeStepsFor(2), 30);
}

void tst_ProjectorRules::positionTestBounds_data()
{
    QTest::addColumn<QList<int>>("before"); // width, height, left, right, top, bottom pad
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("inside the bounds") << QList<int> {1280, 720, 300, 300, 300, 300}
                                       << QList<int> {1280, 720, 300, 300, 300, 300};
    QTest::newRow("window snaps to 800 x 600")
        << QList<int> {790, 590, 0, 0, 0, 0} << QList<int> {800, 600, 0, 0, 0, 0};
    QTest::newRow("pads not below 0") << QList<int> {1280, 720, -10, -100, -10, -100}
                                      << QList<int> {1280, 720, 0, 0, 0, 0};
    QTest::newRow("side pads at most 800 pixels, top and bottom unbounded")
        << QList<int> {1280, 720, 12100, 12010, 20000, 20000} << QList<int> {1280, 720, 12000, 12000, 20000, 20000};
}

void tst_ProjectorRules::positionTestBounds()
{
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    // The first field is set to 0; the rest are the row's width, height and four pads in order.
    PositionTest p {0, before[0], before[1], before[2], before[3], before[4], before[5]};
    p.Test();
    QCOMPARE((QList<int> {p.width, p.height, p.leftPad, p.rightPad, p.topPad, p.bottomPad}), after);
}

void tst_ProjectorRules::findMonitor_data()
{
    QTest::addColumn<MonitorIdentity>("wanted");
    QTest::addColumn<int>("found");
    QTest::addColumn<QRect>("placed");
    const QRect stored(1920, 0, 1280, 720);
    const MonitorIdentity epson {u"B"_s, u"Epson"_s, u"EB-X51"_s, u"PJ-1"_s};
    QTest::newRow("same place") << epson << 1 << stored;
    // Make, model and serial match the screen on DP-1, so a changed connector name still finds it.
    QTest::newRow("renamed connector") << MonitorIdentity {u"HDMI-2"_s, u"Epson"_s, u"EB-X51"_s, u"PJ-1"_s} << 1
                                       << stored;
    // Same make and model, so only the serial number chooses the screen on DP-2 at 3200.
    QTest::newRow("identical model told apart by serial")
        << MonitorIdentity {u"B"_s, u"Epson"_s, u"EB-X51"_s, u"PJ-2"_s} << 2 << QRect(3200, 0, 1280, 720);
    // No attached screen has this make, so nothing is found and no placement is checked.
    QTest::newRow("missing projector") << MonitorIdentity {u"B"_s, u"Sony"_s, u"VPL"_s, u"9"_s} << -1 << QRect();
    // The stored rectangle does not lie on A: the projection fills A.
    QTest::newRow("virtual server: the name decides")
        << MonitorIdentity {u"A"_s, {}, {}, {}} << 0 << QRect(0, 0, 1920, 1080);
    QTest::newRow("nothing stored") << MonitorIdentity {} << -1 << QRect();
}

void tst_ProjectorRules::findMonitor()
{
    QFETCH(MonitorIdentity, wanted);
    QFETCH(int, found);
    QFETCH(QRect, placed);
    const QRect stored(1920, 0, 1280, 720);
    PlatformScreen plain = FakeScreenSource::computer();
    const Screens screens {
        plain, FakeScreenSource::projector(u"DP-1"_s), FakeScreenSource::projector(u"DP-2"_s, {3200, 0}, u"PJ-2"_s)};
    const int index = MonitorChoice::FindMonitor(wanted, screens, stored);
    QCOMPARE(index, found);
    // The placement is only meaningful when a screen was found.
    if (index >= 0)
        QCOMPARE(MonitorChoice::PlaceOnMonitor(stored, screens[std::size_t(index)].geometry), placed);
}

void tst_ProjectorRules::startPlacesProjectorOnItsMonitor_data()
{
    QTest::addColumn<Screens>("attached");
    QTest::addColumn<QPoint>("placed");
    QTest::addColumn<bool>("lost");
    QTest::newRow("where it was") << Screens {FakeScreenSource::computer(), FakeScreenSource::projector()}
                                  << QPoint(1920, 0) << false;
    QTest::newRow("moved left of the computer screen")
        << Screens {FakeScreenSource::computer(), FakeScreenSource::projector(u"B"_s, {-1280, 0})} << QPoint(-1280, 0)
        << false;
    QTest::newRow("renumbered and moved below")
        << Screens {FakeScreenSource::projector(u"HDMI-1"_s, {0, 1080}), FakeScreenSource::computer()}
        << QPoint(0, 1080) << false;
    // Missing at start: kept where it was stored, hidden until it comes.
    QTest::newRow("not attached: the stored place, lost")
        << Screens {FakeScreenSource::computer()} << QPoint(1920, 0) << true;
    // Two identical projectors: the serial number finds the one that was stored.
    QTest::newRow("twin projector is not ours") << Screens {FakeScreenSource::computer(),
        FakeScreenSource::projector(u"B"_s, {1920, 0}, u"PJ-9"_s), FakeScreenSource::projector(u"C"_s, {3200, 0})}
                                                << QPoint(3200, 0) << false;
}

void tst_ProjectorRules::startPlacesProjectorOnItsMonitor()
{
    QFETCH(Screens, attached);
    QFETCH(QPoint, placed);
    QFETCH(bool, lost);
    FakeScreenSource source;
    source.list = attached;
    ScreenSettings s;
    s.ComputerScreen = {0, 0, 1920, 1080};
    s.ProjectorScreen = {1920, 0, 1280, 720};
    s.ProjectorMonitorId = FakeScreenSource::projector().identity();
    ProjectorMonitor monitor(s, source);
    monitor.placeProjector();
    QCOMPARE(QPoint(s.ProjectorScreen.X, s.ProjectorScreen.Y), placed);
    // Only the position follows the monitor; the stored 1280 × 720 is kept.
    QCOMPARE(s.ProjectorScreen.W, 1280); // the stored size is kept
    QCOMPARE(monitor.projectorLost(), lost);
    // Switched on later: the projection comes.
    QSignalSpy returned(&monitor, &ProjectorMonitor::returned);
    source.set({FakeScreenSource::computer(), FakeScreenSource::projector()});
    QVERIFY(!monitor.projectorLost());
    // When lost, returned is emitted once; otherwise once only if the start had moved it away from
    // (1920, 0).
    QCOMPARE(returned.count(), lost ? 1 : int(placed != QPoint(1920, 0)));
    // Back at the stored place, the rectangle is the stored one again.
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1920, 0, 1280, 720}));
}

void tst_ProjectorRules::hotPlugLostAndReturned()
{
    FakeScreenSource source;
    source.list = {FakeScreenSource::computer(), FakeScreenSource::projector()};
    ScreenSettings s;
    s.ProjectorScreen = {1920, 0, 1280, 720};
    s.ProjectorMonitorId = FakeScreenSource::projector().identity();
    ProjectorMonitor monitor(s, source);
    monitor.placeProjector();
    QSignalSpy lost(&monitor, &ProjectorMonitor::lost);
    QSignalSpy returned(&monitor, &ProjectorMonitor::returned);

    source.set({FakeScreenSource::computer()});
    QCOMPARE(lost.count(), 1);
    QVERIFY(monitor.projectorLost());
    // Another monitor on the same connector is not the projector.
    source.set({FakeScreenSource::computer(), FakeScreenSource::projector(u"B"_s, {1920, 0}, u"OTHER"_s)});
    QCOMPARE(returned.count(), 0);
    // Switched off but still listed with an empty rectangle: still gone, and told only once.
    PlatformScreen off = FakeScreenSource::projector();
    off.geometry = QRect();
    // An empty geometry counts as absent, and being lost again emits no second lost.
    source.set({FakeScreenSource::computer(), off});
    QCOMPARE(lost.count(), 1);
    // Back on another connector, at another place: the projection follows it.
    source.set({FakeScreenSource::computer(), FakeScreenSource::projector(u"HDMI-1"_s, {0, 1080})});
    QCOMPARE(returned.count(), 1);
    QVERIFY(!monitor.projectorLost());
    QCOMPARE(QPoint(s.ProjectorScreen.X, s.ProjectorScreen.Y), QPoint(0, 1080));
    // A change elsewhere that leaves the projector where it is announces nothing.
    source.set({FakeScreenSource::projector(u"HDMI-1"_s, {0, 1080}), FakeScreenSource::computer()});
    QCOMPARE(returned.count(), 1);
    QCOMPARE(lost.count(), 1);
}

void tst_ProjectorRules::projectorBackAtAnotherSizeFillsIt()
{
    FakeScreenSource source;
    source.list = {FakeScreenSource::computer(), FakeScreenSource::projector()};
    ScreenSettings s;
    s.ProjectorScreen = {1920, 0, 1280, 720};
    s.ProjectorMonitorId = FakeScreenSource::projector().identity();
    ProjectorMonitor monitor(s, source);
    monitor.placeProjector();
    QSignalSpy returned(&monitor, &ProjectorMonitor::returned);
    // Each plug unplugs first, so every placement is a return of the projector.
    const auto plug = [&source](QRect at) {
        PlatformScreen projector = FakeScreenSource::projector();
        projector.geometry = projector.available = at;
        source.set({FakeScreenSource::computer()});
        source.set({FakeScreenSource::computer(), projector});
    };
    plug({1920, 100, 1024, 768});
    QCOMPARE(returned.count(), 1);
    // Returning at a new size fills the new screen.
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1920, 100, 1024, 768}));
    // Back at the stored size and place: the stored rectangle again, not the last one.
    plug({1920, 0, 1280, 720});
    QCOMPARE(returned.count(), 2);
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1920, 0, 1280, 720}));
    // Larger, then back to the smaller size it had between: it fills whatever it is on.
    plug({1920, 0, 1920, 1080});
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1920, 0, 1920, 1080}));
    plug({1920, 0, 1024, 768});
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1920, 0, 1024, 768}));
    // A rebuild in between takes what it finds as what was asked only when the operator changed it.
    monitor.placeProjector();
    plug({1920, 0, 1280, 720});
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1920, 0, 1280, 720}));
    // The operator's own smaller rectangle on the monitor is kept while the monitor is as it was.
    s.ProjectorScreen = {1930, 10, 1200, 700};
    monitor.placeProjector();
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1930, 10, 1200, 700}));
    plug({1920, 0, 1280, 720});
    // The monitor comes back as it was, so the operator's rectangle is kept.
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1930, 10, 1200, 700}));
    plug({1920, 0, 1920, 1080});
    // On a monitor of another size the operator's rectangle gives way to the full screen.
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1920, 0, 1920, 1080}));
}

void tst_ProjectorRules::renamedConnectorWithoutDeviceData_data()
{
    // A virtual server: no make, model or serial number; the projector was stored on PROJ.
    const auto screen = [](const QString& name, QRect at) { return PlatformScreen {name, at, at}; };
    const PlatformScreen operatorScreen = screen(u"OPERATOR"_s, {0, 0, 1920, 1080});
    QTest::addColumn<Screens>("attached");
    // The expected connector is where the projection ends up; an empty string means it is left
    // lost.
    QTest::addColumn<QString>("connector"); // where the projection is, "" when lost
    QTest::addColumn<QRect>("placed");
    QTest::newRow("old connector") << Screens {operatorScreen, screen(u"PROJ"_s, {1920, 0, 1280, 720})} << u"PROJ"_s
                                   << QRect(1920, 0, 1280, 720);
    QTest::newRow("same size on a new connector") << Screens {operatorScreen, screen(u"PROJ2"_s, {1920, 0, 1280, 720})}
                                                  << u"PROJ2"_s << QRect(1920, 0, 1280, 720);
    // A name-only screen of the stored size is taken even at another place, placed where it now
    // is.
    QTest::newRow("same size elsewhere") << Screens {screen(u"PROJ2"_s, {0, 1080, 1280, 720}), operatorScreen}
                                         << u"PROJ2"_s << QRect(0, 1080, 1280, 720);
    QTest::newRow("another size is another monitor")
        << Screens {operatorScreen, screen(u"PROJ2"_s, {1920, 0, 1024, 768})} << QString() << QRect(1920, 0, 1280, 720);
    QTest::newRow("the computer's own screen is never taken")
        << Screens {screen(u"OPERATOR"_s, {0, 0, 1280, 720})} << QString() << QRect(1920, 0, 1280, 720);
}

void tst_ProjectorRules::renamedConnectorWithoutDeviceData()
{
    QFETCH(Screens, attached);
    QFETCH(QString, connector);
    QFETCH(QRect, placed);
    const QString expectedNotice
        = connector.isEmpty() || connector == u"PROJ"_s ? QString() : ProjectorMonitor::OtherConnectorNotice(connector);
    // Each row runs twice: once with the row's screens at start, once starting on PROJ, unplugging
    // it, then attaching the row's screens.
    for (const bool hotPlug : {false, true}) {
        FakeScreenSource source;
        source.list = hotPlug ? Screens {{u"OPERATOR"_s, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
                          {u"PROJ"_s, {1920, 0, 1280, 720}, {1920, 0, 1280, 720}}}
                              : attached;
        ScreenSettings s;
        s.ComputerScreen = {0, 0, 1920, 1080};
        s.ProjectorScreen = {1920, 0, 1280, 720};
        s.ProjectorMonitorId = {u"PROJ"_s};
        ProjectorMonitor monitor(s, source);
        monitor.placeProjector();
        if (hotPlug) {
            // Keeps only the operator's screen, front of the start list, to lose the projector.
            source.set({source.list.front()});
            QVERIFY(monitor.projectorLost());
            source.set(attached);
        }
        QCOMPARE(monitor.projectorLost(), connector.isEmpty());
        // A take updates the stored identity to the new connector; a lost projector keeps PROJ.
        QCOMPARE(s.ProjectorMonitorId.name, connector.isEmpty() ? u"PROJ"_s : connector);
        QCOMPARE(QRect(s.ProjectorScreen.X, s.ProjectorScreen.Y, s.ProjectorScreen.W, s.ProjectorScreen.H), placed);
        QCOMPARE(monitor.takeNotice(), expectedNotice);
        // takeNotice hands each notice out once, then returns empty.
        QCOMPARE(monitor.takeNotice(), QString()); // told once
    }
}

void tst_ProjectorRules::consoleMonitorIsMonitorOne_data()
{
    // As a virtual server lists them without a monitor flagged primary: the projector first.
    const auto screen = [](const QString& name, QRect at) { return PlatformScreen {name, at, at}; };
    // Neither screen is flagged primary, and the projector comes first.
    const Screens projectorFirst {screen(u"PROJ"_s, {1920, 0, 1280, 720}), screen(u"OPERATOR"_s, {0, 0, 1920, 1080})};
    QTest::addColumn<Screens>("listed");
    QTest::addColumn<QPoint>("console");
    QTest::addColumn<ScreenRect>("computer");
    QTest::addColumn<QSize>("projector");
    QTest::newRow("projector listed first")
        << projectorFirst << QPoint(800, 500) << ScreenRect {0, 0, 1920, 1080} << QSize(1280, 720);
    QTest::newRow("console listed first") << Screens {projectorFirst[1], projectorFirst[0]} << QPoint(800, 500)
                                          << ScreenRect {0, 0, 1920, 1080} << QSize(1280, 720);
}

void tst_ProjectorRules::consoleMonitorIsMonitorOne()
{
    QFETCH(Screens, listed);
    QFETCH(QPoint, console);
    QFETCH(ScreenRect, computer);
    QFETCH(QSize, projector);
    // ConsoleFirst moves the screen under the console point (800, 500) to the front, so OPERATOR
    // becomes monitor one in either order.
    modMonitors monitors([&] { return MonitorChoice::ConsoleFirst(listed, console); });
    ScreenSettings s;
    monitors.ProposeFirstRunScreens(s);
    QCOMPARE(s.ComputerScreen, computer);
    // The projector size is proposed from the other screen; with two screens practice mode stays
    // off.
    QCOMPARE(QSize(s.ProjectorScreen.W, s.ProjectorScreen.H), projector);
    QVERIFY(!s.SingleMonitorMode);
    // A point on no monitor leaves the list as it is.
    QCOMPARE(MonitorChoice::ConsoleFirst(listed, {-50, -50}).front().name, listed.front().name);
}

void tst_ProjectorRules::withoutStoredMonitorTheRectangleDecides()
{
    // Settings from before the monitor was stored: the monitor under the rectangle at start is the one.
    FakeScreenSource source;
    source.list = {FakeScreenSource::computer(), FakeScreenSource::projector()};
    ScreenSettings s;
    s.ProjectorScreen = {1920, 0, 1280, 720};
    ProjectorMonitor monitor(s, source);
    monitor.placeProjector();
    // With no identity stored, identityFor gives the identity of the screen under the rectangle.
    QCOMPARE(monitor.identityFor(QRect(1920, 0, 1280, 720)), FakeScreenSource::projector().identity());
    QSignalSpy lost(&monitor, &ProjectorMonitor::lost);
    QSignalSpy returned(&monitor, &ProjectorMonitor::returned);
    source.set({FakeScreenSource::computer()});
    QCOMPARE(lost.count(), 1);
    source.set({FakeScreenSource::computer(), FakeScreenSource::projector()});
    QCOMPARE(returned.count(), 1);
    // Missing at start as well: the monitor the rectangle lies on when it comes is the one from then on, and
    // it is followed when it comes back at another size.
    source.list = {FakeScreenSource::computer()};
    monitor.placeProjector();
    QVERIFY(monitor.projectorLost());
    // It arrives under the stored rectangle and is taken as the projector from then on.
    source.set({FakeScreenSource::computer(), FakeScreenSource::projector()});
    QVERIFY(!monitor.projectorLost());
    source.set({FakeScreenSource::computer()});
    PlatformScreen larger = FakeScreenSource::projector();
    larger.geometry = larger.available = QRect(1920, 100, 1024, 768);
    // Later returns at another size are followed by that identity.
    source.set({FakeScreenSource::computer(), larger});
    QVERIFY(!monitor.projectorLost());
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1920, 100, 1024, 768}));
    // Saved while the projector is off: the stored monitor is kept.
    s.ProjectorMonitorId = FakeScreenSource::projector().identity();
    source.set({FakeScreenSource::computer()});
    // With an identity stored, identityFor keeps it even while no screen lies under the rectangle.
    QCOMPARE(monitor.identityFor(QRect(1920, 0, 1280, 720)), FakeScreenSource::projector().identity());
}

void tst_ProjectorRules::practiceModeIgnoresMonitors()
{
    FakeScreenSource source;
    source.list = {FakeScreenSource::computer()};
    ScreenSettings s;
    s.SingleMonitorMode = true;
    s.ProjectorScreen = {1920, 0, 1280, 720};
    s.ProjectorMonitorId = FakeScreenSource::projector().identity();
    ProjectorMonitor monitor(s, source);
    monitor.placeProjector();
    QSignalSpy lost(&monitor, &ProjectorMonitor::lost);
    // In practice mode even an empty screen list emits no lost and leaves the rectangle as stored.
    source.set({});
    QCOMPARE(lost.count(), 0);
    QCOMPARE(s.ProjectorScreen, (ScreenRect {1920, 0, 1280, 720}));
}

QTEST_GUILESS_MAIN(tst_ProjectorRules)
#include "tst_ProjectorRules.moc"
