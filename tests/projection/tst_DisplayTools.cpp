// The rules of Display Text and Display File without windows: the buttons' effects on the projection, the
// clipboard, opening and closing, the Display File button states, the roll over a fake clock, file decoding.
#include "FakeMeasure.h"
#include "TestSupport.h"
#include "base/SettingsStore.h"
#include "console/DispatcherProjection.h"
#include "projection/DisplayFile.h"
#include "projection/DisplayText.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"

#include <QTemporaryDir>
#include <QTest>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
// All four methods are empty, so the dispatcher can run with no real cover window.
class FakeCover : public CoverOutput {
public:
    void FadeScreens(int) override { }
    void SaveCurrentScreen() override { }
    void SetBlank() override { }
    void repaintProjection() override { }
};

// The output window: where the text is, and whether it is open.
class FakeOutput : public DisplayFileOutput {
public:
    // Holds the text of the last ShowText call.
    QString shown;
    // Counts ShowText calls, so a test can check that the output was opened exactly once.
    int opened = 0;
    bool loaded = false;
    // The current text top in twips; the roll moves this value.
    double top = 0;
    void ShowText(const QString& text) override
    {
        shown = text;
        loaded = true;
        ++opened;
        // Every ShowText starts the text again from the bottom, as a newly opened window would.
        top = startTop();
    }
    void unload() override { loaded = false; }
    bool IsLoaded() const override { return loaded; }
    // A fixed height less the same 25 twips that the real window starts from.
    double startTop() const override { return 10800 - 25; }
    void setTextTop(double twips) override { top = twips; }
    void clearText() override { shown.clear(); }
};

// The enabled buttons by their captions, in index order.
QString enabledButtons(const DisplayFileControl& c)
{
    // Indexed by Button value, so these captions must follow the Button order.
    static const QStringList names {u"Up"_s, u"Dn"_s, u"Pause"_s, u"Reset"_s, u"Clear"_s, u"Close"_s, u"Load"_s};
    QStringList on;
    for (int i = 0; i < DisplayFileControl::ButtonCount; ++i)
        if (c.enabled(DisplayFileControl::Button(i)))
            on << names[i];
    // For example, loaded text with the output closed gives "Up Dn Reset Clear Close".
    return on.join(u' ');
}
} // namespace

class tst_DisplayTools : public QObject {
    Q_OBJECT
private slots:
    void textButtons_data();
    void textButtons();
    void sessionHidesAndRestoresThePicture_data();
    void sessionHidesAndRestoresThePicture();
    void fileButtonStates_data();
    void fileButtonStates();
    void rollDistanceIsTheSameAtAnyTickRate_data();
    void rollDistanceIsTheSameAtAnyTickRate();
    void speedChangeMidRoll();
    void secondLoadClosesTheOutput();
    void loadDecodesTheFile_data();
    void loadDecodesTheFile();
    void storedSpeed_data();
    void storedSpeed();
    void textHeightIsTheMeasuredText_data();
    void textHeightIsTheMeasuredText();

private:
    // Members are built in declaration order, and later ones take earlier ones by reference:
    // layout uses settings, state and messages; dispatcher uses store; port uses dispatcher; tool
    // uses port. Reordering them would pass unbuilt objects.
    struct TextFixture {
        QTemporaryDir dir;
        SettingsStore store {dir.filePath(u"s.ini"_s)};
        ScreenSettings settings;
        ProjectionState state;
        RecordingMessages messages;
        ProjectionLayout layout {settings, state, fakeMeasure, messages};
        FakeCover cover;
        ProjectionDispatcher dispatcher {settings, state, store, messages};
        DispatcherProjection port {dispatcher, state};
        QString clipboard;
        // Stands in for the clipboard. "<unreadable>" clears the clipboard and throws; any other
        // content is returned and replaced with an empty string by std::exchange. Either way a
        // read leaves the clipboard empty, which the tests check after each button.
        DisplayTextTool tool {port, messages, [this] {
                                  if (clipboard == u"<unreadable>"_s) {
                                      clipboard.clear();
                                      throw std::runtime_error("clipboard busy");
                                  }
                                  return std::exchange(clipboard, QString());
                              }};
        TextFixture()
        {
            // The projector size is set before layout.Form_Load, which lays out against it.
            settings.ProjectorScreen = {1920, 0, 1280, 720};
            state.hooks.activePanel = [] { return Panel::Scripture; };
            layout.Form_Load();
            dispatcher.addSource(&tool);
            dispatcher.setOutputs(&layout, &cover);
        }
        // A hidden label counts as empty, so hidden text and empty text compare the same.
        static QString shown(const ProjectionLabel& label) { return label.visible ? label.caption : QString(); }
        QString shownTitle() const { return shown(layout.picture.lblTitle[0]); }
        QString shownText() const { return shown(layout.picture.lblText[0]); }
    };
};

void tst_DisplayTools::textButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("title"); // the boxes afterwards
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("shownTitle"); // the projection afterwards
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<bool>("closes");
    // Before each click the projection shows "Old" / "Old text" and the boxes hold "New" / "New text".
    QTest::newRow("Show Text projects the boxes and empties the clipboard")
        << 0 << u"unused"_s << u"New"_s << u"New text"_s << u"New"_s << u"New text"_s << false;
    // Pasting changes only the boxes; the projection keeps "Old" / "Old text".
    QTest::newRow("Paste Into Body") << 1 << u"Pasted"_s << u"New"_s << u"Pasted"_s << u"Old"_s << u"Old text"_s
                                     << false;
    QTest::newRow("Paste Into Body, clipboard empty: body kept")
        << 1 << QString() << u"New"_s << u"New text"_s << u"Old"_s << u"Old text"_s << false;
    // The exception from the clipboard is absorbed: the body stays as it was, and the last check
    // also expects no message.
    QTest::newRow("Paste Into Body, clipboard unreadable: body kept")
        << 1 << u"<unreadable>"_s << u"New"_s << u"New text"_s << u"Old"_s << u"Old text"_s << false;
    QTest::newRow("Paste Into Title") << 4 << u"Pasted"_s << u"Pasted"_s << u"New text"_s << u"Old"_s << u"Old text"_s
                                      << false;
    // Erase All also projects again, so the projection ends up empty.
    QTest::newRow("Erase All empties both and shows the empty text")
        << 2 << QString() << QString() << QString() << QString() << QString() << false;
    QTest::newRow("Erase Title") << 5 << QString() << QString() << u"New text"_s << u"Old"_s << u"Old text"_s << false;
    QTest::newRow("Erase Body") << 6 << QString() << u"New"_s << QString() << u"Old"_s << u"Old text"_s << false;
    QTest::newRow("Blank Screen empties the projection")
        << 7 << QString() << u"New"_s << u"New text"_s << QString() << QString() << false;
    QTest::newRow("Close blanks, then closes")
        << 3 << QString() << u"New"_s << u"New text"_s << QString() << QString() << true;
}

void tst_DisplayTools::textButtons()
{
    QFETCH(int, button);
    QFETCH(QString, clipboard);
    TextFixture f;
    f.tool.title = u"Old"_s;
    f.tool.body = u"Old text"_s;
    // "Old" is projected first, so each row can show whether its button projects again.
    f.dispatcher.ProjectionChange(0, ContentKind::DisplayText);
    QCOMPARE(f.shownText(), u"Old text"_s);
    f.tool.title = u"New"_s;
    f.tool.body = u"New text"_s;
    f.clipboard = clipboard;

    // The returned value tells the caller whether the window must close; only the Close button
    // returns CloseWindow.
    const DisplayTextTool::After after = f.tool.cmdText_Click(button);

    QVERIFY2(f.clipboard.isEmpty(), "every button empties the clipboard");
    QTEST(f.tool.title, "title");
    QTEST(f.tool.body, "body");
    QTEST(f.shownTitle(), "shownTitle");
    QTEST(f.shownText(), "shownText");
    QTEST(after == DisplayTextTool::After::CloseWindow, "closes");
    // Only Blank Screen and Close set ScreenBlank.
    const bool blanked = button == DisplayTextTool::BlankScreen || button == DisplayTextTool::Close;
    QCOMPARE(f.state.ScreenBlank, blanked);
    QVERIFY2(f.messages.shown.empty(), qPrintable(f.messages.texts().join(u'\n')));
}

void tst_DisplayTools::sessionHidesAndRestoresThePicture_data()
{
    QTest::addColumn<bool>("pictureShown");
    QTest::newRow("picture shown before") << true;
    QTest::newRow("no picture before") << false;
}

// Opening hides the picture whatever its state was; closing restores that state, shows the console
// once and writes the given coordinates.
void tst_DisplayTools::sessionHidesAndRestoresThePicture()
{
    QFETCH(bool, pictureShown);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    bool picture = pictureShown;
    bool textWindowOpen = false;
    QStringList calls;
    TextToolHost host;
    host.setTextWindowOpen = [&](bool open) { textWindowOpen = open; };
    host.pictureVisible = [&] { return picture; };
    host.setPictureVisible = [&](bool visible) { picture = visible; };
    host.showConsole = [&] { calls << u"console"_s; };
    TextToolSession session(host);

    session.open();
    QVERIFY(textWindowOpen);
    QVERIFY(!picture);
    // The values are stored as given, with no conversion: 1500 and 3000 come back as "1500" and
    // "3000".
    session.close(store, 1500, 3000);
    QVERIFY(!textWindowOpen);
    QCOMPARE(picture, pictureShown);
    QCOMPARE(calls, QStringList {u"console"_s});
    QCOMPARE(store.read(SettingsSection::Text, u"X"_s), u"1500"_s);
    QCOMPARE(store.read(SettingsSection::Text, u"Y"_s), u"3000"_s);
}

void tst_DisplayTools::fileButtonStates_data()
{
    QTest::addColumn<QString>("loaded"); // the file's text; "" for none
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<bool>("outputOpen");
    QTest::addColumn<bool>("timerOn");
    QTest::addColumn<int>("direction");
    using C = DisplayFileControl;
    // With no text, only Close and Load File are enabled.
    QTest::newRow("no text") << QString() << QList<int> {} << u"Close Load"_s << false << false << 1;
    QTest::newRow("text loaded") << u"Line"_s << QList<int> {} << u"Up Dn Reset Clear Close"_s << false << false << 1;
    // Without its dialog, Load File changes nothing here: the buttons stay the same and no output
    // is opened.
    QTest::newRow("Load File before its dialog: the output stays closed")
        << u"Line"_s << QList<int> {C::LoadFile} << u"Up Dn Reset Clear Close"_s << false << false << 1;
    QTest::newRow("Scroll Up opens the output and rolls up")
        << u"Line"_s << QList<int> {C::ScrollUp} << u"Dn Pause Reset Clear Close"_s << true << true << 1;
    // Direction is -1 for down and 1 for up.
    QTest::newRow("Scroll Dn right after opening rolls down")
        << u"Line"_s << QList<int> {C::ScrollDn} << u"Up Pause Reset Clear Close"_s << true << true << -1;
    QTest::newRow("Pause") << u"Line"_s << QList<int> {C::ScrollUp, C::Pause} << u"Up Dn Reset Clear Close"_s << true
                           << false << 1;
    QTest::newRow("Reset Position stops and turns up") << u"Line"_s << QList<int> {C::ScrollDn, C::ResetPosition}
                                                       << u"Up Dn Reset Clear Close"_s << true << false << 1;
    // Clearing the edit window stops the roll and leaves only Close and Load enabled, but the
    // output stays open.
    QTest::newRow("Clear Edit Window") << u"Line"_s << QList<int> {C::ScrollDn, C::ClearEditWindow} << u"Close Load"_s
                                       << true << false << 1;
    QTest::newRow("Pause with the output closed opens it, stopped")
        << u"Line"_s << QList<int> {C::Pause} << u"Up Dn Reset Clear Close"_s << true << false << 1;
}

void tst_DisplayTools::fileButtonStates()
{
    QFETCH(QString, loaded);
    QFETCH(QList<int>, presses);
    FakeOutput output;
    qint64 now = 0;
    // The clock reads now, and each press advances it by 500 ms, so every press lands at a later
    // time.
    DisplayFileControl control(output, [&] { return now; });
    if (!loaded.isEmpty())
        control.loadText(loaded);
    for (int button : presses) {
        now += 500;
        control.cmdPrompt_Click(button);
    }
    QTEST(enabledButtons(control), "enabled");
    QTEST(output.loaded, "outputOpen");
    QTEST(control.timerOn(), "timerOn");
    QTEST(control.direction(), "direction");
    // opened is nonzero only when a press opened the output (Scroll Up, Scroll Dn or Pause).
    if (output.opened) {
        // A text without a final line end gets one, in the edit window too.
        QCOMPARE(output.opened, 1);
        // After Clear Edit Window the display text is empty; otherwise "Line" has gained a final
        // CRLF.
        QCOMPARE(control.DisplayFileText(), control.txtInput().isEmpty() ? QString() : u"Line\r\n"_s);
    }
}

void tst_DisplayTools::rollDistanceIsTheSameAtAnyTickRate_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("button");
    QTest::addColumn<double>("distance"); // twips upwards after 10 s
    // Milliseconds per tick. A speed is twips per tick, so 10 s at speed 20 moves 20 × (10000 /
    // tick) twips.
    const double tick = 1000.0 / TextRoll::TicksPerSecond;
    QTest::newRow("speed 20, up") << 20 << int(DisplayFileControl::ScrollUp) << 20 * 10000 / tick;
    // Downwards shows as a negative upward distance.
    QTest::newRow("speed 100, down") << 100 << int(DisplayFileControl::ScrollDn) << -100 * 10000 / tick;
    QTest::newRow("speed 0 does not move") << 0 << int(DisplayFileControl::ScrollUp) << 0.0;
}

void tst_DisplayTools::rollDistanceIsTheSameAtAnyTickRate()
{
    QFETCH(int, speed);
    QFETCH(int, button);
    QFETCH(double, distance);
    // A 1 ms timer, a 60 Hz display, and a loaded machine with uneven frames.
    const std::vector<std::vector<int>> rates {{1}, {16, 17, 17}, {7, 90, 33, 250, 5}};
    for (const std::vector<int>& steps : rates) {
        FakeOutput output;
        qint64 now = 1000;
        DisplayFileControl control(output, [&] { return now; });
        control.setSpeed(speed);
        control.loadText(u"Closing credits"_s);
        control.cmdPrompt_Click(button);
        const double start = output.top;
        const qint64 end = now + 10000;
        for (size_t i = 0; now < end; ++i) {
            // The last step is cut at end, so every pattern covers exactly 10 s. The distances
            // then match only if the roll follows elapsed time, not the number of timer calls.
            now = std::min(end, now + steps[i % steps.size()]);
            control.tmrSet_Timer();
        }
        QCOMPARE(start - output.top, distance);
    }
}

void tst_DisplayTools::speedChangeMidRoll()
{
    FakeOutput output;
    qint64 now = 0;
    DisplayFileControl control(output, [&] { return now; });
    // Speed 10 for the first second and 30 for the second: the move is (10 + 30) × TicksPerSecond
    // twips. This holds only if setSpeed settles the time already run at the old speed.
    control.setSpeed(10);
    control.loadText(u"Text"_s);
    control.cmdPrompt_Click(DisplayFileControl::ScrollUp);
    const double start = output.top;
    now = 1000;
    control.setSpeed(30); // the fader moved after 1 s
    now = 2000;
    control.tmrSet_Timer();
    QCOMPARE(start - output.top, (10 + 30) * double(TextRoll::TicksPerSecond));
    // Paused, it stays; going on takes up from there.
    control.cmdPrompt_Click(DisplayFileControl::Pause);
    const double paused = output.top;
    now = 5000;
    control.tmrSet_Timer();
    QCOMPARE(output.top, paused);
    // Resuming downwards at 5000 counts only from then: one second at speed 30 gives 30 ×
    // TicksPerSecond twips back down.
    control.cmdPrompt_Click(DisplayFileControl::ScrollDn);
    now = 6000;
    control.tmrSet_Timer();
    QCOMPARE(output.top - paused, 30 * double(TextRoll::TicksPerSecond));
}

void tst_DisplayTools::secondLoadClosesTheOutput()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(u"first.txt"_s);
    const QString second = dir.filePath(u"second.txt"_s);
    // The first file has no final line end; the second one already has one.
    writeFile(first, "First file");
    writeFile(second, "Second file\r\n");
    FakeOutput output;
    qint64 now = 0;
    DisplayFileControl control(output, [&] { return now; });
    QVERIFY(control.loadFile(first));
    control.cmdPrompt_Click(DisplayFileControl::ScrollUp);
    now = 3000;
    control.tmrSet_Timer();
    // After 3 s of rolling, the text is above its start.
    QVERIFY(output.top < output.startTop());

    // Pressing Load File stops the roll. The next loadFile closes the output and moves the focus
    // to Scroll Up.
    control.cmdPrompt_Click(DisplayFileControl::LoadFile);
    QVERIFY(!control.timerOn());
    QVERIFY(control.loadFile(second));
    QVERIFY(!output.loaded);
    QCOMPARE(control.focusButton(), int(DisplayFileControl::ScrollUp));
    control.cmdPrompt_Click(DisplayFileControl::ScrollUp);
    QVERIFY(output.loaded);
    // The second file already ends in CRLF, so no second line end is added.
    QCOMPARE(output.shown, u"Second file\r\n"_s);
    // The reopened output starts again from the bottom.
    QCOMPARE(output.top, output.startTop());
}

void tst_DisplayTools::loadDecodesTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // These bytes are not valid UTF-8, and the test expects them read as Windows-1252.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xe9 \x93quoted\x94\r\n") << u"Café “quoted”\r\n"_s;
    QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9 \xe2\x80\x9cquoted\xe2\x80\x9d") << u"Café “quoted”"_s;
    // The byte-order mark does not appear in the text.
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xef\xbb\xbf\xc3\xa9t\xc3\xa9") << u"été"_s;
    QTest::newRow("plain ASCII") << QByteArray("Amen\r\n") << u"Amen\r\n"_s;
}

void tst_DisplayTools::loadDecodesTheFile()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"file.txt"_s);
    writeFile(path, bytes);
    FakeOutput output;
    DisplayFileControl control(output, [] { return qint64(0); });
    control.loadText(u"Kept"_s);
    // A missing file returns false and keeps the text that was already loaded.
    QVERIFY(!control.loadFile(dir.filePath(u"missing.txt"_s)));
    QCOMPARE(control.txtInput(), u"Kept"_s);
    QVERIFY(control.loadFile(path));
    QTEST(control.txtInput(), "text");
}

void tst_DisplayTools::storedSpeed_data()
{
    QTest::addColumn<QString>("stored"); // "" for none
    QTest::addColumn<int>("speed");
    // With no stored value the speed is 20; a non-number also gives 20, and numbers are clamped to
    // the fader's range of 0 to 100.
    QTest::newRow("none: 20") << QString() << 20;
    QTest::newRow("stored 35") << u"35"_s << 35;
    QTest::newRow("not a number: 20") << u"fast"_s << 20;
    QTest::newRow("above the fader: 100") << u"250"_s << 100;
    QTest::newRow("below the fader: 0") << u"-3"_s << 0;
}

void tst_DisplayTools::storedSpeed()
{
    QFETCH(QString, stored);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    if (!stored.isEmpty())
        store.write(SettingsSection::Text, u"Speed"_s, stored);
    QTEST(DisplayFileControl::readSpeed(store), "speed");
}

void tst_DisplayTools::textHeightIsTheMeasuredText_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<double>("height");
    // fakeMeasure: size × 10 twips a character, size × 20 a line. Width 4000 twips: at 40 points 10
    // characters a line, so the first line wraps into 3; at 20 points (single-monitor) into 2. "Amen" and
    // the empty tail after the last line end take a line each.
    QTest::newRow("projector: 3 + 2 lines at 40 points") << false << 5 * 40 * 20.0;
    // 2 + 2 = 4 lines of 20 × 20 = 400 twips each: 1600 twips.
    QTest::newRow("single monitor: 2 + 2 lines at 20 points") << true << 4 * 20 * 20.0;
}

void tst_DisplayTools::textHeightIsTheMeasuredText()
{
    QFETCH(bool, single);
    ScreenSettings settings;
    settings.ProjectionFont.Size = 40;
    settings.SingleMonitorMode = single;
    const QString text = u"Grace and peace to you\r\nAmen\r\n"_s;
    // 4000 is the wrap width in twips. "Grace and peace to you" has 22 characters: at 400 twips a
    // character that is 10 a line, so 3 lines; at 200 twips it is 20 a line, so 2 lines.
    QTEST(DisplayFileTextHeight(text, settings, 4000, fakeMeasure), "height");
}

QTEST_GUILESS_MAIN(tst_DisplayTools)
#include "tst_DisplayTools.moc"
