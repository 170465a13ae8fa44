/*
 * Tests how the projection dispatcher turns a content request (a part number and a content kind)
 * into projected text, cover fades and blank or black screens, and also checks the fade arithmetic
 * and how media slides are shown and removed. Each test builds a Fixture that wires real settings,
 * state, layout and dispatcher objects to recording fakes. FakeCover logs each output call as a
 * string, so the order of calls can be compared directly. The fixture's hooks read plain fields,
 * so a test picks the active panel, the rotation state and the black-screen option just by setting
 * those fields before calling the dispatcher.
 */
#include "FakeMeasure.h"
#include "TestSupport.h"
#include "base/SettingsStore.h"
#include "projection/FadeSequence.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "projection/media/MediaSlides.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Records what the dispatcher asks of the cover.
class FakeCover : public CoverOutput {
public:
    // One entry per call, in call order; FadeScreens appends its argument, so "fade0" and "fade1"
    // tell the two fade kinds apart.
    QStringList calls;
    void FadeScreens(int how) override { calls << u"fade"_s + QString::number(how); }
    void SaveCurrentScreen() override { calls << u"save"_s; }
    void SetBlank() override { calls << u"setblank"_s; }
    void repaintProjection() override { calls << u"repaint"_s; }
};

// A song module as it will plug in: kinds 0 and 1, the part is the verse or chorus number.
class FakeSongs : public ContentSource {
public:
    // Shared by every song result and compared by value in contentOfEachKind; the test verse kinds
    // are expected to carry these same strings.
    static inline const std::array<QString, 3> Numbers {u"012"_s, u"---"_s, u"7"_s};
    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override
    {
        if (kind == ContentKind::SongVerse)
            return ProjectedText {u"Amazing Grace"_s, u"Verse "_s + QString::number(part), 0, Numbers};
        if (kind == ContentKind::SongChorus)
            return ProjectedText {u"Amazing Grace"_s, u"Chorus "_s + QString::number(part), 0, Numbers};
        return std::nullopt;
    }
};

// Kind 5 with a rotation line lacking "|" fails at the split.
class FailingRotation : public ContentSource {
public:
    std::optional<ProjectedText> projectedText(int, ContentKind kind) const override
    {
        if (kind == ContentKind::RotationVerse)
            throw VersalumError(5, u"Invalid procedure call or argument"_s);
        return std::nullopt;
    }
};
} // namespace

// Each slot builds its own Fixture, so no state carries over from one test or data row to the
// next.
class tst_ProjectionDispatch : public QObject {
    Q_OBJECT
private slots:
    void contentOfEachKind_data();
    void contentOfEachKind();
    void changeUpdatesTextAndFades_data();
    void changeUpdatesTextAndFades();
    void sourceErrorIsReported();
    void blankAndBlackButtons_data();
    void blankAndBlackButtons();
    void secondBlackDoesNotFade();
    void blackThenTitledContentBringsBackground();
    void blankAfterBlackKeepsTheBackgroundComing();
    void fadeOpacities_data();
    void fadeOpacities();
    void fadeWanted_data();
    void fadeWanted();
    void slideShownAndTakenAway_data();
    void slideShownAndTakenAway();

private:
    // Members are built in declaration order, and that order is required: store needs dir for its
    // file path, and layout and dispatcher take references to settings, state, store and messages,
    // which must already exist.
    struct Fixture {
        QTemporaryDir dir;
        // The settings file sits in a fresh temporary directory, so values written by one test
        // never reach another.
        SettingsStore store {dir.filePath(u"s.ini"_s)};
        ScreenSettings settings;
        ProjectionState state;
        RecordingMessages messages;
        ProjectionLayout layout {settings, state, fakeMeasure, messages};
        FakeCover cover;
        FakeSongs songs;
        ProjectionDispatcher dispatcher {settings, state, store, messages};
        // Read through the hooks at call time, so a test can change these after construction and
        // before the dispatcher runs.
        int panel = 1;
        bool rotation = false;
        bool blackOption = true;
        QStringList hookCalls;
        // The hook lambdas capture this, so a Fixture must stay where it was built; every test
        // keeps it as a local and never copies it.
        Fixture()
        {
            // A 1280 by 720 projector placed to the right of a 1920-wide screen, in pixels; the
            // layout scales it when Form_Load runs below.
            settings.ProjectorScreen = {1920, 0, 1280, 720};
            state.hooks.activePanel = [this] { return Panel(panel); };
            state.hooks.rotationRunning = [this] { return rotation; };
            state.hooks.blackScreenOption = [this] { return blackOption; };
            state.hooks.stopRotation = [this] { hookCalls << u"stopRotation"_s; };
            state.hooks.resetSongButtons = [this] { hookCalls << u"resetSongButtons"_s; };
            // The focus hook logs the panel number it receives, for example "focus2" after a blank
            // on panel 2.
            state.hooks.moveFocusAfterBlank = [this](Panel p) { hookCalls << u"focus"_s + QString::number(int(p)); };
            // The layout is loaded before it is handed to the dispatcher, so the label positions
            // exist before any content arrives.
            layout.Form_Load();
            dispatcher.addSource(&songs);
            dispatcher.setOutputs(&layout, &cover);
        }
    };
};

void tst_ProjectionDispatch::contentOfEachKind_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Part -1 with kind -1 is the blank button's request; it yields an empty title and text.
    QTest::newRow("blank") << -1 << -1 << QString() << QString();
    QTest::newRow("song verse 2") << 2 << 0 << u"Amazing Grace"_s << u"Verse 2"_s;
    QTest::newRow("song chorus 1") << 1 << 1 << u"Amazing Grace"_s << u"Chorus 1"_s;
    // Kind 2 has no registered source here, so the dispatcher falls back to empty content and no
    // song numbers.
    QTest::newRow("scripture with no module") << 0 << 2 << QString() << QString();
    QTest::newRow("normal test verse") << 0 << 8 << u"Esther 8:13"_s << TestVerseSource::NormalVerse;
    QTest::newRow("long test verse") << 0 << 9 << u"Esther 8:9"_s << TestVerseSource::LongVerse;
    // Any kind with no source and no built-in handling gives empty content instead of an error.
    QTest::newRow("any other kind") << 0 << 12 << QString() << QString();
}

void tst_ProjectionDispatch::contentOfEachKind()
{
    QFETCH(int, part);
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, text);
    Fixture f;
    // contentFor only builds the content; it triggers no fade or layout change.
    const ProjectedText content = f.dispatcher.contentFor(part, ContentKind(kind));
    QCOMPARE(content.title, title);
    QCOMPARE(content.text, text);
    QCOMPARE(content.alignment, 0);
    // Songs carry their numbers; so does the projector settings' test, beside which they are shown. Nothing else.
    const bool numbered = kind == 0 || kind == 1 || kind == 8 || kind == 9;
    const std::array<QString, 3> none {};
    QVERIFY(content.songNumbers == (numbered ? FakeSongs::Numbers : none));
    QVERIFY(TestVerseSource::LongVerse.startsWith(u"Then were the king's scribes"_s));
    QVERIFY(TestVerseSource::LongVerse.endsWith(u"according to their language."_s));
}

void tst_ProjectionDispatch::changeUpdatesTextAndFades_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fade");
    QTest::addColumn<QString>("shownTitle");
    // A change fades with argument 0 and a blank with argument 1; the rows check which argument
    // each request chooses.
    QTest::newRow("test verse fades as a change") << 0 << 8 << u"fade0"_s << u"Esther 8:13"_s;
    QTest::newRow("blank button fades to blank") << -1 << -1 << u"fade1"_s << QString();
    // Only part -1 marks the blank button; part 0 with kind -1 counts as a change even though its
    // content is empty.
    QTest::newRow("blank from a module is a change") << 0 << -1 << u"fade0"_s << QString();
}

void tst_ProjectionDispatch::changeUpdatesTextAndFades()
{
    QFETCH(int, part);
    QFETCH(int, kind);
    QFETCH(QString, fade);
    QFETCH(QString, shownTitle);
    Fixture f;
    // With auto-loading off, the background image stays hidden after the change, which the
    // imageVisible check relies on.
    f.settings.AutoLoadImage = false;
    // Starting blank shows that any change, even to empty content, clears ScreenBlank.
    f.state.ScreenBlank = true;
    f.dispatcher.ProjectionChange(part, ContentKind(kind));
    QCOMPARE(f.cover.calls, QStringList {fade});
    QCOMPARE(f.layout.picture.lblTitle[0].caption, shownTitle);
    QVERIFY(!f.state.ScreenBlank);
    QVERIFY(!f.layout.picture.imageVisible);
    QVERIFY(f.messages.texts().isEmpty());
}

void tst_ProjectionDispatch::sourceErrorIsReported()
{
    Fixture f;
    FailingRotation rotation;
    f.dispatcher.addSource(&rotation);
    // FailingRotation throws while the content is built, so the dispatcher reports one message and
    // returns before it reaches the cover.
    f.dispatcher.ProjectionChange(1, ContentKind::RotationVerse);
    QCOMPARE(f.messages.texts().size(), 1);
    QVERIFY(f.messages.texts()[0].startsWith(u"Error in procedure ProjectionChange of modMain"_s));
    // No fade, save or repaint happened, so the screen is left as it was before the failed change.
    QVERIFY(f.cover.calls.isEmpty());
}

void tst_ProjectionDispatch::blankAndBlackButtons_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("blackOption");
    QTest::addColumn<int>("panel");
    QTest::addColumn<bool>("rotation");
    QTest::addColumn<QStringList>("coverCalls");
    QTest::addColumn<QStringList>("hooks");
    QTest::addColumn<bool>("black");
    // Index 0 is the blank button: fade to blank and repaint, with no save of the current screen;
    // on the songs panel the song buttons are reset as well.
    QTest::newRow("blank on the songs panel") << 0 << true << 0 << false << QStringList {u"fade1"_s, u"repaint"_s}
                                              << QStringList {u"resetSongButtons"_s, u"focus0"_s} << false;
    // Index 1 with the option on is the black button: the screen is saved, faded, set blank and
    // repainted, in that order, and BlackShowing becomes true.
    QTest::newRow("black on scripture") << 1 << true << 1 << false
                                        << QStringList {u"save"_s, u"fade1"_s, u"setblank"_s, u"repaint"_s}
                                        << QStringList {u"focus1"_s} << true;
    // With the black-screen option off, index 1 behaves exactly like the blank button.
    QTest::newRow("black without the option blanks")
        << 1 << false << 1 << false << QStringList {u"fade1"_s, u"repaint"_s} << QStringList {u"focus1"_s} << false;
    // A running rotation is stopped before focus moves; panel 2 is neither the songs panel, so no
    // song-button reset happens.
    QTest::newRow("blank stops the rotation") << 0 << true << 2 << true << QStringList {u"fade1"_s, u"repaint"_s}
                                              << QStringList {u"stopRotation"_s, u"focus2"_s} << false;
}

void tst_ProjectionDispatch::blankAndBlackButtons()
{
    QFETCH(int, index);
    QFETCH(bool, blackOption);
    QFETCH(int, panel);
    QFETCH(bool, rotation);
    QFETCH(QStringList, coverCalls);
    QFETCH(QStringList, hooks);
    QFETCH(bool, black);
    Fixture f;
    f.blackOption = blackOption;
    f.panel = panel;
    f.rotation = rotation;
    // The same value is put in the settings and on the picture so the last check can tell a black
    // screen (0) from an unchanged background.
    f.settings.ProjectionBackColor = 4103209;
    f.layout.picture.backColor = 4103209;
    // Something is shown first so the button has text to clear; its calls are then dropped so only
    // the button's calls are compared.
    f.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
    f.cover.calls.clear();
    f.dispatcher.cmdBack_Click(index);
    QCOMPARE(f.cover.calls, coverCalls);
    QCOMPARE(f.hookCalls, hooks);
    QVERIFY(f.state.ScreenBlank);
    QCOMPARE(f.state.BlackShowing, black);
    QVERIFY(f.layout.picture.lblText[0].caption.isEmpty());
    QVERIFY(f.layout.picture.lblTitle[0].caption.isEmpty());
    // Only black replaces the background colour with 0; blank leaves the configured colour in
    // place.
    QCOMPARE(f.layout.picture.backColor, black ? 0 : 4103209);
}

void tst_ProjectionDispatch::secondBlackDoesNotFade()
{
    Fixture f;
    f.dispatcher.cmdBack_Click(1);
    f.cover.calls.clear();
    // The screen is already black, so the second press skips the fade to blank but leaves both
    // flags set.
    f.dispatcher.cmdBack_Click(1);
    QVERIFY(!f.cover.calls.contains(u"fade1"_s));
    QVERIFY(f.state.BlackShowing && f.state.ScreenBlank);
}

void tst_ProjectionDispatch::blackThenTitledContentBringsBackground()
{
    Fixture f;
    f.settings.ProjectionBackColor = 4103209;
    f.settings.BackgroundFile = u"/p/back.jpg"_s;
    // The stored value is what counts: FadeAllToBlack reloads AutoLoadImage from the store,
    // overwriting the dialog's temporary false.
    f.store.writeBool(SettingsSection::Display, u"Auto Load Image"_s, true);
    f.settings.AutoLoadImage = false; // a temporary value of the settings dialog
    // Fading to black clears the colour to 0 and hides the image until content comes back.
    f.dispatcher.FadeAllToBlack();
    QVERIFY(f.settings.AutoLoadImage);
    QCOMPARE(f.layout.picture.backColor, 0);
    QVERIFY(!f.layout.picture.imageVisible);
    // The first content after black puts back the configured colour and, since AutoLoadImage was
    // reloaded as true, the image too.
    f.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
    QCOMPARE(f.layout.picture.backColor, 4103209);
    QVERIFY(f.layout.picture.imageVisible);
    QVERIFY(!f.state.BlackShowing && !f.state.ScreenBlank);
}

void tst_ProjectionDispatch::blankAfterBlackKeepsTheBackgroundComing()
{
    Fixture f;
    f.settings.ProjectionBackColor = 4103209;
    f.dispatcher.cmdBack_Click(1);
    // Blank after black keeps the black colour (0) rather than bringing the background back early.
    f.dispatcher.cmdBack_Click(0);
    QCOMPARE(f.layout.picture.backColor, 0);
    // BlackShowing set by the first press still makes the next content restore the configured
    // colour.
    f.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
    QCOMPARE(f.layout.picture.backColor, 4103209);
}

void tst_ProjectionDispatch::fadeOpacities_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<std::vector<int>>("opacities");
    // The expected rows fall by 255 × steps / 100 per step, with halves rounded to the even
    // integer: for 10 the step is 25.5, giving 229.5 → 230, 204, 178.5 → 178 and so on down to 0.
    QTest::newRow("10") << 10 << std::vector<int> {255, 230, 204, 178, 153, 128, 102, 76, 51, 26, 0};
    QTest::newRow("20") << 20 << std::vector<int> {255, 204, 153, 102, 51, 0};
    // For 30 the step is 76.5: 255, 178.5 → 178, 102, 25.5 → 26; the next value would fall below
    // 0, so the list ends at 26 without a 0.
    QTest::newRow("30 stops above 0") << 30 << std::vector<int> {255, 178, 102, 26};
    QTest::newRow("40") << 40 << std::vector<int> {255, 153, 51};
    QTest::newRow("50") << 50 << std::vector<int> {255, 128, 0};
    // An empty row stands for the zero case, checked separately below: a fade must still end, so
    // zero steps gives 101 opacities ending at 0.
    QTest::newRow("0 still ends") << 0 << std::vector<int> {};
}

void tst_ProjectionDispatch::fadeOpacities()
{
    QFETCH(int, steps);
    QFETCH(std::vector<int>, opacities);
    const std::vector<int> got = FadeSequence::FadeOpacities(steps);
    // The empty expectation selects the zero-step check, since that sequence is too long to list
    // in the data row.
    if (opacities.empty()) {
        QCOMPARE(got.size(), std::size_t(101));
        QCOMPARE(got.back(), 0);
    } else {
        QCOMPARE(got, opacities);
    }
}

void tst_ProjectionDispatch::fadeWanted_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("toBlank");
    QTest::addColumn<bool>("fades");
    // how 0 is a change and how 1 is a blank; with both options off nothing fades.
    QTest::newRow("both off: change") << 0 << false << false << false;
    QTest::newRow("both off: blank") << 1 << false << false << false;
    // Fading all makes a change fade as well.
    QTest::newRow("fade all: change") << 0 << true << false << true;
    QTest::newRow("only to blank: change") << 0 << false << true << false;
    // The fade-to-blank option alone makes only a blank fade, not a change.
    QTest::newRow("only to blank: blank") << 1 << false << true << true;
}

void tst_ProjectionDispatch::fadeWanted()
{
    QFETCH(int, how);
    QFETCH(bool, all);
    QFETCH(bool, toBlank);
    QFETCH(bool, fades);
    QCOMPARE(FadeSequence::FadeWanted(how, all, toBlank), fades);
    // A fixed value for a step setting of 20, checked alongside the FadeWanted rows.
    QCOMPARE(FadeSequence::FadePause(20), 500);
}

namespace {
// Records only the last visibility it was given, so the test can check that the slide is removed
// after each follow-up.
class FakeSlides : public SlideOutput {
public:
    void setSlideVisible(bool shown) override { visible = shown; }
    bool visible = false;
};
} // namespace

void tst_ProjectionDispatch::slideShownAndTakenAway_data()
{
    QTest::addColumn<QString>("after"); // what follows the slide
    QTest::addColumn<bool>("black");
    QTest::newRow("a verse") << u"verse"_s << false;
    QTest::newRow("Blank Screen") << u"blank"_s << false;
    QTest::newRow("Black Screen") << u"black"_s << true;
    QTest::newRow("text hidden") << u"hide"_s << false;
}

void tst_ProjectionDispatch::slideShownAndTakenAway()
{
    QFETCH(QString, after);
    QFETCH(bool, black);
    Fixture f;
    FakeSlides slides;
    SlideSource source;
    // The slide comes from this path with 12 pages; the title below is built from the requested
    // part number and that count.
    source.setSlide({u"/talks/Sermon.pdf"_s, true, 2, 12});
    f.dispatcher.addSource(&source);
    f.dispatcher.setSlideOutput(&slides);
    // A test verse comes first, so the slide arrives as a change from shown text.
    f.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
    f.dispatcher.ProjectionChange(3, ContentKind::MediaSlide);
    QVERIFY(slides.visible);
    // No text over the page; the stage view is told which page it is.
    QVERIFY(f.layout.picture.lblText[0].caption.isEmpty());
    QVERIFY(f.layout.picture.lblTitle[0].caption.isEmpty());
    // shown() holds what the stage view is told, "Slide 3 of 12" for part 3, while the projected
    // labels stay empty.
    QCOMPARE(f.dispatcher.shown().title, u"Slide 3 of 12"_s);
    QCOMPARE(f.dispatcher.shown().text, u"Sermon.pdf"_s);
    QVERIFY(!f.dispatcher.shown().blank);
    QVERIFY(f.cover.calls.contains(u"fade0"_s)); // cross-faded as any change

    // Each row ends the slide a different way; every one of them must hide the slide, and only
    // black sets BlackShowing.
    if (after == u"verse"_s)
        f.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
    else if (after == u"blank"_s)
        f.dispatcher.cmdBack_Click(0);
    else if (after == u"black"_s)
        f.dispatcher.cmdBack_Click(1);
    else
        f.dispatcher.HideAllText();
    QVERIFY(!slides.visible);
    QCOMPARE(f.state.BlackShowing, black);
    // slides and source were declared after the fixture and are destroyed before it, so the
    // dispatcher is detached from both first.
    f.dispatcher.setSlideOutput(nullptr);
    f.dispatcher.removeSource(&source);
}

QTEST_GUILESS_MAIN(tst_ProjectionDispatch)
#include "tst_ProjectionDispatch.moc"
