/*
 * Tests the text fitting and placement of the projection layout: typographic quotes, song-text
 * cleanup, font-size shrinking to a box, best-fit sizing, single-monitor scaling, shadows,
 * song-number boxes, alignment and the return of the background after black. All sizes are
 * measured with fakeMeasure, so the expected numbers come from the layout's arithmetic in twips at
 * 15 per pixel. The Fixture loads the layout for a 1280 by 720 projector, and show() passes a
 * title, a text and the fixture's song numbers to UpdateText, which fits and positions every label
 * at once. Tests then read labels and layout fields such as TitleHeight, TextWidth and formHeight.
 */
#include "FakeMeasure.h"
#include "TestSupport.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "projection/TextFit.h"

#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;

class tst_ProjectionFit : public QObject {
    Q_OBJECT
private slots:
    void quotes_data();
    void quotes();
    void songPanelCleanup_data();
    void songPanelCleanup();
    void fitKeepsBaseWhenTextFits();
    void fitShrinksToTheBoxAndNeverAboveBase_data();
    void fitShrinksToTheBoxAndNeverAboveBase();
    void fitOneLongWordKeepsBase();
    void fitEndsForATextNoSizeFits();
    void fitMeasuringErrorIsReported();

    void titleFit_data();
    void titleFit();
    void eachFitStartsFromTheBaseSize();
    void singleMonitorHalvesSizesAndWindow();
    void emptyTitleMovesTextUp();
    void shadowCopies();
    void songNumberBoxes_data();
    void songNumberBoxes();
    void songTextLosesTrailingLineEndsScriptureKeepsThem();
    void backgroundReturnsWithContentAfterBlack_data();
    void backgroundReturnsWithContentAfterBlack();
    void fontChangeTakesEffectWithNextTitle();
    void textAlignment_data();
    void textAlignment();
    void bestFitFillsTheArea_data();
    void bestFitFillsTheArea();

private:
    // Member order matters: layout is constructed last, from references to settings, state and
    // messages declared above it.
    struct Fixture {
        ScreenSettings settings;
        ProjectionState state;
        RecordingMessages messages;
        int panel = 1;
        // Song numbers for books 1 to 3, passed with every show(); the song-number tests pick from
        // these by the ShowBook settings.
        std::array<QString, 3> numbers {u"12"_s, u"234"_s, u"345"_s};
        ProjectionLayout layout {settings, state, fakeMeasure, messages};
        // single selects single-monitor mode, which has to be set before Form_Load sizes the
        // window and divides the font sizes.
        explicit Fixture(bool single = false)
        {
            settings.ComputerScreen = {0, 0, 1920, 1080};
            settings.ProjectorScreen = {1920, 0, 1280, 720};
            settings.SingleMonitorMode = single;
            state.hooks.activePanel = [this] { return Panel(panel); };
            layout.Form_Load();
        }
        // Every call refits all labels from the current settings and panel, so a test can change
        // settings or panel between calls.
        void show(QString title, QString text, int alignment = 0)
        {
            layout.UpdateText(title, text, alignment, numbers);
        }
    };
};

void tst_ProjectionFit::quotes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty stays empty") << QString() << QString();
    // A double quote at the start, after a blank or after a line end opens (U+201C); anywhere else
    // it closes (U+201D).
    QTest::newRow("leading quote opens") << u"\"Fear not\" he said"_s << u"\u201CFear not\u201D he said"_s;
    QTest::newRow("quote after blank opens") << u"said \"go\" now"_s << u"said \u201Cgo\u201D now"_s;
    QTest::newRow("quote after line end opens, before it closes")
        << u"a \"b\"\r\n\"c\""_s << u"a \u201Cb\u201D\r\n\u201Cc\u201D"_s;
    // Quotes that are already typographic are decided again by position, so wrongly turned ones
    // get corrected.
    QTest::newRow("typographic quotes are redone") << u"\u201Dwrong\u201C"_s << u"\u201Cwrong\u201D"_s;
    QTest::newRow("quote inside a word closes") << u"x\"y"_s << u"x\u201Dy"_s;
    // A straight apostrophe becomes U+2019.
    QTest::newRow("apostrophe") << u"don't"_s << u"don\u2019t"_s;
    QTest::newRow("only a quote") << u"\""_s << u"\u201C"_s;
}

void tst_ProjectionFit::quotes()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(TypographicQuotes(input), expected);
}

void tst_ProjectionFit::songPanelCleanup_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Every trailing CRLF is removed, however many there are.
    QTest::newRow("trailing line ends go") << u"a\r\nb\r\n\r\n"_s << u"a\r\nb"_s;
    QTest::newRow("blank after line end goes") << u"a\r\n b"_s << u"a\r\nb"_s;
    QTest::newRow("blank before line end goes") << u"a \r\nb"_s << u"a\r\nb"_s;
    // Only one blank beside a line end is removed, so of two blanks one remains.
    QTest::newRow("of two blanks one stays") << u"a\r\n  b"_s << u"a\r\n b"_s;
}

void tst_ProjectionFit::songPanelCleanup()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(SongPanelCleanup(input), expected);
}

void tst_ProjectionFit::fitKeepsBaseWhenTextFits()
{
    // Arguments are text, base size, box height, box width, font and measure; text that already
    // fits returns the base size unchanged.
    QCOMPARE(AdjustFontSize(u"short"_s, 50, 1000, 10000, {u"F"_s, 50, true, false}, fakeMeasure), 50.0);
}

void tst_ProjectionFit::fitShrinksToTheBoxAndNeverAboveBase_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<double>("boxHeight");
    QTest::addColumn<int>("maxMeasurements");
    // One line of a title does not shrink by area: there the 1-point steps do the work.
    QTest::newRow("two lines into one") << 8 << 1000.0 << 20;
    QTest::newRow("long text into a tall box") << 120 << 9000.0 << 8;
    QTest::newRow("very long text") << 400 << 9000.0 << 8;
}

void tst_ProjectionFit::fitShrinksToTheBoxAndNeverAboveBase()
{
    QFETCH(int, words);
    QFETCH(double, boxHeight);
    QFETCH(int, maxMeasurements);
    const QString text = QStringList(words, u"word"_s).join(u' ');
    const FontSpec font {u"F"_s, 50, true, false};
    int measurements = 0;
    auto counting = [&](const QString& t, const FontSpec& f, double w) {
        ++measurements;
        return fakeMeasure(t, f, w);
    };
    TextExtent extent;
    // The optional extent receives the measured size of the text at the chosen size, saving the
    // caller a remeasure.
    const double size = AdjustFontSize(text, 50, boxHeight, 10000, font, counting, nullptr, &extent);
    QVERIFY(size < 50);
    // The result must fit the box; the box width of 10000 is the same one passed to
    // AdjustFontSize.
    QVERIFY(fakeMeasure(text, {u"F"_s, size, true, false}, 10000).height <= boxHeight);
    QCOMPARE(extent.height, fakeMeasure(text, {u"F"_s, size, true, false}, 10000).height);
    // The square-root jump lands close for a block of text: only a few 1-point steps follow.
    QVERIFY2(measurements <= maxMeasurements, qPrintable(QString::number(measurements)));
}

void tst_ProjectionFit::fitOneLongWordKeepsBase()
{
    // A single 60-character word cannot wrap, and the fit keeps the base size for it instead of
    // shrinking.
    QCOMPARE(AdjustFontSize(QString(60, u'x'), 50, 1000, 10000, {u"F"_s, 50, true, false}, fakeMeasure), 50.0);
}

void tst_ProjectionFit::fitEndsForATextNoSizeFits()
{
    // A zero-height box fits nothing, so the search stops at its floor of 1 point instead of
    // looping.
    const double size = AdjustFontSize(u"a b c"_s, 50, 0, 10000, {u"F"_s, 50, true, false}, fakeMeasure);
    QCOMPARE(size, 1.0);
}

void tst_ProjectionFit::fitMeasuringErrorIsReported()
{
    RecordingMessages messages;
    int calls = 0;
    // The second measurement throws, so the search fails partway through its steps.
    auto failing = [&](const QString& t, const FontSpec& f, double w) {
        if (++calls == 2)
            throw VersalumError(6, u"Overflow"_s);
        return fakeMeasure(t, f, w);
    };
    const double size
        = AdjustFontSize(QStringList(100, u"word"_s).join(u' '), 50, 2000, 10000, {u"F"_s, 50}, failing, &messages);
    // Even after the error, the size that was already reduced is returned rather than the base.
    QVERIFY(size < 50);
    QCOMPARE(messages.texts().size(), 1);
    // The report carries the error number on its own line after the procedure heading.
    QVERIFY(messages.texts()[0].startsWith(u"Error in AdjustFontSize of for Projection\r\nError number: 6\r\n"_s));
}

void tst_ProjectionFit::titleFit_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("panel");
    QTest::addColumn<bool>("keepsBase");
    QTest::newRow("short title keeps the size") << u"Psalm 23:1"_s << 1 << true;
    QTest::newRow("long title shrinks to one line")
        << u"A title that is far too long for one line at this size"_s << 1 << false;
    QTest::newRow("short song title keeps the size") << u"Amazing Grace"_s << 0 << true;
}

void tst_ProjectionFit::titleFit()
{
    QFETCH(QString, title);
    QFETCH(int, panel);
    QFETCH(bool, keepsBase);
    Fixture f;
    f.panel = panel;
    f.show(title, u"text"_s);
    const ProjectionLabel& label = f.layout.picture.lblTitle[0];
    QCOMPARE(label.caption, title);
    // 1000 twips is the title line height at base size 50 (50 points × 20 twips per point).
    QCOMPARE(f.layout.TitleHeight, 1000);
    // The projector width in twips, 1280 × 15 = 19200, less 300 on each side, gives 18600.
    QCOMPARE(f.layout.TextWidth, 1280 * 15 - 600);
    QVERIFY(label.visible);
    if (keepsBase) {
        QCOMPARE(label.font.size, 50.0);
    } else {
        QVERIFY(label.font.size < 50);
        QVERIFY(fakeMeasure(title, label.font, f.layout.TextWidth).height <= f.layout.TitleHeight);
    }
    // Beside song numbers the same title gets less room.
    const QString longTitle = u"A title that only just fits a line"_s;
    // Two fresh fixtures differ only in panel 0 against panel 1, so any size difference comes from
    // the room taken by the song-number boxes.
    Fixture songs, scripture;
    songs.panel = 0;
    songs.show(longTitle, {});
    scripture.show(longTitle, {});
    QVERIFY(songs.layout.picture.lblTitle[0].font.size < scripture.layout.picture.lblTitle[0].font.size);
}

void tst_ProjectionFit::eachFitStartsFromTheBaseSize()
{
    // A title or text that follows a shrunken one is fitted from the base size again, not from the
    // size the label was left at.
    Fixture f;
    const auto fits = [&](const ProjectionLabel& label, double height) {
        return fakeMeasure(label.caption, label.font, f.layout.TextWidth).height <= height;
    };
    f.show(u"A title that is far too long for one line at this size"_s, QStringList(300, u"word"_s).join(u' '));
    QVERIFY(f.layout.picture.lblTitle[0].font.size < 50);
    QVERIFY(f.layout.picture.lblText[0].font.size < 50);
    // Fits at the size left by the first, but not at the base size.
    const QString title = u"A shorter title, still too long for a line"_s;
    const QString text = QStringList(200, u"other"_s).join(u' ');
    f.show(title, text);
    const ProjectionLabel& titleLabel = f.layout.picture.lblTitle[0];
    const ProjectionLabel& textLabel = f.layout.picture.lblText[0];
    QVERIFY(titleLabel.font.size < 50);
    QVERIFY(fits(titleLabel, f.layout.TitleHeight));
    QVERIFY(textLabel.font.size < 50);
    QVERIFY(fits(textLabel, f.layout.formHeight - textLabel.top - 300));
    f.show(u"Short"_s, u"short"_s);
    QCOMPARE(titleLabel.font.size, 50.0);
    QCOMPARE(textLabel.font.size, 50.0);
}

void tst_ProjectionFit::singleMonitorHalvesSizesAndWindow()
{
    Fixture f(true);
    QCOMPARE(f.layout.SizeDivisor, 2);
    QCOMPARE(f.layout.formLeft, 0.0);
    QCOMPARE(f.layout.formTop, 0.0);
    // The window takes half of the 1920 by 1080 computer screen, 960 by 540 pixels, at its
    // top-left corner.
    QCOMPARE(f.layout.formWidth, 960.0 * 15);
    QCOMPARE(f.layout.formHeight, 540.0 * 15);
    QVERIFY(f.layout.normalPointer);
    f.panel = 0;
    f.settings.DisplaySongNumbers = true;
    f.show(u"Psalm"_s, u"text"_s);
    QCOMPARE(f.layout.picture.lblTitle[0].font.size, 25.0);
    QCOMPARE(f.layout.picture.lblText[0].font.size, 25.0);
    // The song-number box in this mode is 12.5, half of the 25 used for title and text.
    QCOMPARE(f.layout.picture.lblSong[0].font.size, 12.5);
    QCOMPARE(f.layout.TitleHeight, 500);

    Fixture two;
    // With two screens the window sits on the projector, starting at its x of 1920 pixels.
    QCOMPARE(two.layout.formLeft, 1920.0 * 15);
    QCOMPARE(two.layout.formWidth, 1280.0 * 15);
    QVERIFY(!two.layout.normalPointer);
}

void tst_ProjectionFit::emptyTitleMovesTextUp()
{
    Fixture f;
    f.show(u"Title"_s, u"first"_s);
    // Text starts under the 300 top band and the 1000-high title line.
    QCOMPARE(f.layout.picture.lblText[0].top, 300.0 + 1000);
    f.show({}, u"second"_s);
    // Without a title the text moves up to the band, and the hidden title keeps no height.
    QCOMPARE(f.layout.picture.lblText[0].top, 300.0);
    QVERIFY(!f.layout.picture.lblTitle[0].visible);
    QCOMPARE(f.layout.picture.lblTitle[0].height, 0.0);
    // The text fills the height between the title line and the bottom band.
    const QString longText = QStringList(300, u"word"_s).join(u' ');
    f.show(u"Title"_s, longText);
    const ProjectionLabel& text = f.layout.picture.lblText[0];
    QVERIFY(text.font.size < 50);
    // The text must end above the 300 band at the bottom.
    QVERIFY(text.top + text.height <= f.layout.formHeight - 300);
}

void tst_ProjectionFit::shadowCopies()
{
    Fixture f;
    f.show(u"T"_s, u"x"_s, 2);
    const ProjectionPicture& p = f.layout.picture;
    // Index 1 of each label pair is the shadow copy, 30 twips right and down of the main label.
    QCOMPARE(p.lblText[1].left - p.lblText[0].left, 30.0);
    QCOMPARE(p.lblText[1].top - p.lblText[0].top, 30.0);
    QCOMPARE(p.lblTitle[1].left - p.lblTitle[0].left, 30.0);
    QCOMPARE(p.lblTitle[1].top - p.lblTitle[0].top, 30.0);
    QCOMPARE(p.lblText[0].alignment, 2);
    // The shadow gets its own colour while the main label keeps the font colour.
    QCOMPARE(p.lblText[1].foreColor, 0);
    QCOMPARE(p.lblText[0].foreColor, 16777215);
    QVERIFY(p.lblText[1].visible && p.lblTitle[1].visible);
    // Without a drop shadow only the shadow copies are hidden; the main labels stay shown.
    f.settings.ProjectionFont.DropShadow = false;
    f.show(u"T"_s, u"y"_s);
    QVERIFY(p.lblText[0].visible && p.lblTitle[0].visible);
    QVERIFY(!p.lblText[1].visible && !p.lblTitle[1].visible);
}

void tst_ProjectionFit::songNumberBoxes_data()
{
    QTest::addColumn<bool>("book1");
    QTest::addColumn<bool>("book2");
    QTest::addColumn<bool>("book3");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    // The first two enabled books fill the left then the right box; with all three enabled, book 3
    // is left out.
    QTest::newRow("books 1 and 2") << true << true << false << u" 12 "_s << u" 234 "_s;
    QTest::newRow("all three: 1 and 2") << true << true << true << u" 12 "_s << u" 234 "_s;
    QTest::newRow("books 1 and 3") << true << false << true << u" 12 "_s << u" 345 "_s;
    QTest::newRow("book 1 only") << true << false << false << u" 12 "_s << u" --- "_s;
    QTest::newRow("books 2 and 3") << false << true << true << u" 234 "_s << u" 345 "_s;
    QTest::newRow("book 2 only") << false << true << false << u" 234 "_s << u" --- "_s;
    QTest::newRow("book 3 only") << false << false << true << u" 345 "_s << u" --- "_s;
    // A slot with no book to fill shows NoSongNumber and its box is hidden.
    QTest::newRow("none") << false << false << false << u" --- "_s << u" --- "_s;
}

void tst_ProjectionFit::songNumberBoxes()
{
    QFETCH(bool, book1);
    QFETCH(bool, book2);
    QFETCH(bool, book3);
    QFETCH(QString, left);
    QFETCH(QString, right);
    Fixture f;
    f.panel = 0;
    f.settings.DisplaySongNumbers = true;
    // Index 0 of ShowBook is unused; indexes 1 to 3 match the three numbers in the fixture.
    f.settings.ShowBook = {false, book1, book2, book3};
    f.show(u"Amazing Grace"_s, u"verse"_s);
    const auto& song = f.layout.picture.lblSong;
    QCOMPARE(song[0].caption, left);
    QCOMPARE(song[1].caption, right);
    QCOMPARE(song[0].visible, left != ProjectionLayout::NoSongNumber);
    QCOMPARE(song[1].visible, right != ProjectionLayout::NoSongNumber);
    if (song[0].visible) {
        // The boxes sit inside the 300 side bands: the left one from 300, the right one ending at
        // 19200 − 300 = 18900, both equally wide.
        QCOMPARE(song[0].left, 300.0);
        QCOMPARE(song[0].width, song[1].width);
        QCOMPARE(song[1].left + song[1].width, 1280.0 * 15 - 300);
        QCOMPARE(song[0].height, double(f.layout.TitleHeight));
        QCOMPARE(song[0].font.size, f.layout.picture.lblTitle[0].font.size);
    }
    // Other panels, the rotation or the option off hide the boxes.
    f.panel = 1;
    f.show(u"Amazing Grace"_s, u"verse"_s);
    QVERIFY(!song[0].visible && !song[1].visible);
    f.panel = 0;
    f.settings.DisplaySongNumbers = false;
    f.show(u"Amazing Grace"_s, u"verse"_s);
    QVERIFY(!song[0].visible && !song[1].visible);

    // Content without song numbers (a display text from the service order while the song panel is active)
    // gets no boxes and no room for them: its title is fitted as on any other panel.
    f.settings.DisplaySongNumbers = true;
    // Empty numbers mark content that is not a song, so even on the songs panel its title is sized
    // as on panel 1.
    f.numbers = {};
    f.show(u"Offering"_s, u"verse"_s);
    QVERIFY(!song[0].visible && !song[1].visible);
    const double unnumbered = f.layout.picture.lblTitle[0].font.size;
    f.panel = 1;
    f.show(u"Offering"_s, u"verse"_s);
    QCOMPARE(f.layout.picture.lblTitle[0].font.size, unnumbered);
}

void tst_ProjectionFit::songTextLosesTrailingLineEndsScriptureKeepsThem()
{
    Fixture f;
    f.panel = 0;
    // On the songs panel the text is cleaned as SongPanelCleanup does: blanks by line ends and
    // trailing line ends are removed.
    f.show(u"Song"_s, u"Line one \r\n two\r\n\r\n"_s);
    QCOMPARE(f.layout.picture.lblText[0].caption, u"Line one\r\ntwo"_s);
    f.panel = 1;
    f.show(u"Verse"_s, u"Line one \r\n two\r\n"_s);
    // On other panels the text is left exactly as given, trailing line end included.
    QCOMPARE(f.layout.picture.lblText[0].caption, u"Line one \r\n two\r\n"_s);
}

void tst_ProjectionFit::backgroundReturnsWithContentAfterBlack_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("titled") << u"Title"_s;
    QTest::newRow("untitled message") << QString();
}

void tst_ProjectionFit::backgroundReturnsWithContentAfterBlack()
{
    QFETCH(QString, title);
    Fixture f;
    f.settings.ProjectionBackColor = 4103209;
    f.settings.BackgroundFile = u"/pictures/back.jpg"_s;
    f.settings.AutoLoadImage = true;
    // The picture is set by hand to the black state that the dispatcher would leave.
    f.state.BlackShowing = true;
    f.layout.picture.backColor = 0;
    f.layout.picture.imageVisible = false;
    // Any content, titled or not, brings back the colour and image and clears BlackShowing.
    f.show(title, u"a message"_s);
    QCOMPARE(f.layout.picture.backColor, 4103209);
    QVERIFY(f.layout.picture.imageVisible);
    QCOMPARE(f.layout.picture.imageFile, u"/pictures/back.jpg"_s);
    QVERIFY(!f.state.BlackShowing);
}

void tst_ProjectionFit::fontChangeTakesEffectWithNextTitle()
{
    Fixture f;
    f.settings.ProjectionFont.Name = u"Tahoma"_s;
    f.settings.ProjectionFont.Color = 255;
    // A pending font change is held back until content with a title arrives.
    f.state.FontChanged = true;
    f.show({}, u"message"_s);
    // An untitled message still uses the font in use before the change.
    QCOMPARE(f.layout.picture.lblText[0].font.name, u"Candara"_s);
    f.show(u"Title"_s, u"verse"_s);
    // The titled content applies the new name and colour and clears the pending flag.
    QCOMPARE(f.layout.picture.lblText[0].font.name, u"Tahoma"_s);
    QCOMPARE(f.layout.picture.lblTitle[0].foreColor, 255);
    QVERIFY(!f.state.FontChanged);
}

void tst_ProjectionFit::textAlignment_data()
{
    QTest::addColumn<int>("across"); // the setting: 0 left, 2 centred
    QTest::addColumn<int>("down"); // the setting: 0 top, 1 middle
    QTest::addColumn<int>("content"); // what the content asks for
    QTest::addColumn<int>("alignment");
    QTest::addColumn<double>("top");
    // A 4-line hymn verse under a title: 4 lines of 1000 twips in the 9200 between title and bottom band.
    QTest::newRow("left, top: as always") << 0 << 0 << 0 << 0 << 1300.0;
    // An alignment asked for by the content wins over the left setting.
    QTest::newRow("a message asking to be centred stays centred") << 0 << 0 << 2 << 2 << 1300.0;
    QTest::newRow("centred") << 2 << 0 << 0 << 2 << 1300.0;
    // Middle alignment shares the free height: (9200 − 4 × 1000) / 2 = 2600 below the 1300 start.
    QTest::newRow("middle: the free height shared") << 0 << 1 << 0 << 0 << 1300.0 + 2600;
    QTest::newRow("centred and middle") << 2 << 1 << 0 << 2 << 1300.0 + 2600;
}

void tst_ProjectionFit::textAlignment()
{
    QFETCH(int, across);
    QFETCH(int, down);
    QFETCH(int, content);
    QFETCH(int, alignment);
    QFETCH(double, top);
    Fixture f;
    f.settings.TextAlignment = across;
    f.settings.VerticalAlignment = down;
    f.show(u"Amazing Grace"_s, u"Amazing grace\r\nhow sweet\r\nthe sound\r\nthat saved"_s, content);
    const ProjectionPicture& p = f.layout.picture;
    QCOMPARE(p.lblText[0].alignment, alignment);
    QCOMPARE(p.lblText[1].alignment, alignment);
    QCOMPARE(p.lblText[0].top, top);
    QCOMPARE(p.lblText[1].top, top + 30); // the shadow moves with it
    QCOMPARE(p.lblText[0].font.size, 50.0);
    QCOMPARE(p.lblTitle[0].top, 300.0); // the title keeps its line at the top
    QCOMPARE(p.lblTitle[0].alignment, 2);

    // A text that fills the area has nothing to share: it stays inside the bands.
    f.show(u"Title"_s, QStringList(300, u"word"_s).join(u' '), content);
    QVERIFY(p.lblText[0].top >= 1300.0);
    QVERIFY(p.lblText[0].top + p.lblText[0].height <= f.layout.formHeight - 300);
    // A font size × 20 is one line in twips, so the text starts less than one line below the 1300
    // start.
    QVERIFY(p.lblText[0].top - 1300.0 < p.lblText[0].font.size * 20); // less than one line lower
}

void tst_ProjectionFit::bestFitFillsTheArea_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("single");
    QTest::addColumn<double>("largest");
    QTest::addColumn<int>("topPad");
    // largest caps the result; in practice mode 50 is passed, since sizes there are halved.
    QTest::newRow("long verse") << 90 << false << 100.0 << 300;
    QTest::newRow("long verse, practice mode") << 90 << true << 50.0 << 300;
    QTest::newRow("short verse: the limit") << 3 << false << 100.0 << 300;
    // A 11000 top pad exceeds the 10800-twip form height, so no room remains and the result is 1.
    QTest::newRow("no room: 1") << 3 << false << 100.0 << 11000;
}

void tst_ProjectionFit::bestFitFillsTheArea()
{
    QFETCH(int, words);
    QFETCH(bool, single);
    QFETCH(double, largest);
    QFETCH(int, topPad);
    Fixture f(single);
    f.settings.TopOffset = topPad;
    // Form_Load runs again so the changed TopOffset reaches the layout.
    f.layout.Form_Load();
    const QString title = u"Esther 8:9"_s;
    const QString text = QStringList(words, u"word"_s).join(u' ');
    // BestFitSize searches whole point sizes up to largest at which the title line and the text
    // fit together.
    const double best = f.layout.BestFitSize(title, text, largest);
    QCOMPARE(best, std::floor(best));
    // At the size found the title's line and the text fit; one point more and they do not.
    const double room = f.layout.formHeight - topPad - 300;
    const auto fits = [&](double size) {
        const FontSpec font {u"Candara"_s, size, true, false};
        // "Ay" measures the height of one title line at the tried size.
        return fakeMeasure(u"Ay"_s, font, f.layout.TextWidth).height
            + fakeMeasure(text, font, f.layout.TextWidth).height
            <= room;
    };
    if (room <= 0) {
        QCOMPARE(best, 1.0);
        return;
    }
    QVERIFY(fits(best));
    if (best < largest)
        QVERIFY(!fits(best + 1));
    else
        QCOMPARE(best, largest);

    // Shown at that size, the text is not shrunk and reaches down to within a line of the bottom band.
    f.settings.ProjectionFont.Size = best * f.layout.SizeDivisor;
    f.layout.Form_Load();
    f.show(title, text);
    const ProjectionLabel& shown = f.layout.picture.lblText[0];
    QCOMPARE(shown.font.size, best);
    if (best < largest) {
        // Space left below the text and above the bottom band; it must be under two lines of best
        // × 20 twips.
        const double free = f.layout.formHeight - 300 - (shown.top + shown.height);
        QVERIFY2(free >= 0 && free < 2 * best * 20, qPrintable(QString::number(free)));
    }
}

QTEST_GUILESS_MAIN(tst_ProjectionFit)
#include "tst_ProjectionFit.moc"
