/*
 * Checks the console's widget-free rules by calling them directly under a GUI-less test main. The
 * rules covered are form-key and extra-button routing, the verse and chorus cycle, part button
 * marks, book row geometry, book number texts, colour choice by control name, reading and writing
 * colours and interface settings, growth sharing between panels, and the smallest console for a
 * font size. Data-driven slots pair each _data table with one checking function. The settings
 * tests use temporary folders and stores, so every run starts from no files.
 */
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "console/ConsoleKeys.h"
#include "console/ConsoleLayout.h"
#include "console/InterfaceColors.h"
#include "songs/SongPanelLogic.h"

#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets FormKeyAction serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(FormKeyAction)

class tst_ConsoleCore : public QObject {
    Q_OBJECT
private slots:
    void formKeys_data();
    void formKeys();
    void extraButtons();
    void cycleOrder_data();
    void cycleOrder();
    void buttonMarks();
    void bookRows();
    void numberTextsSortAsNumbers();
    void colourRulesByName();
    void colorsDefaultAndStored();
    void settingsDefaultsAndFiles();
    void settingsKeepShippedRotation();
    void layoutShares_data();
    void layoutShares();
    void smallestConsoleForAFont_data();
    void smallestConsoleForAFont();
};

void tst_ConsoleCore::formKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("mods"); // c ctrl, s shift, a alt, k keypad
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("verses");
    QTest::addColumn<int>("choruses");
    QTest::addColumn<FormKeyAction>("expected");
    using A = FormKeyAction;
    // The panel column is Panel as an int: 0 songs, 1 scripture, 2 information.
    QTest::newRow("Ctrl+Tab next panel") << int(Qt::Key_Tab) << u"c"_s << 2 << 0 << 0 << A {A::NextPanel};
    QTest::newRow("Ctrl+Shift+Tab (Backtab) previous")
        << int(Qt::Key_Backtab) << u"cs"_s << 0 << 0 << 0 << A {A::PreviousPanel};
    QTest::newRow("plain Tab untouched") << int(Qt::Key_Tab) << u""_s << 0 << 0 << 0 << A {};
    QTest::newRow("Alt+2 verse 2 of 2") << int(Qt::Key_2) << u"a"_s << 0 << 2 << 0 << A {A::ShowVerse, 2};
    // With two verses Alt+3 has nothing to show, so the action is empty and the key goes on to the
    // widget.
    QTest::newRow("Alt+3 of two verses passes") << int(Qt::Key_3) << u"a"_s << 0 << 2 << 0 << A {};
    QTest::newRow("Alt+1 on scripture passes") << int(Qt::Key_1) << u"a"_s << 1 << 5 << 0 << A {};
    QTest::newRow("Ctrl+2 chorus 2") << int(Qt::Key_2) << u"c"_s << 0 << 0 << 2 << A {A::ShowChorus, 2};
    QTest::newRow("Ctrl+3 of two choruses passes") << int(Qt::Key_3) << u"c"_s << 0 << 0 << 2 << A {};
    QTest::newRow("Ctrl+Alt+1 is neither") << int(Qt::Key_1) << u"ca"_s << 0 << 3 << 3 << A {};
    QTest::newRow("Alt+Shift+1 is neither") << int(Qt::Key_1) << u"as"_s << 0 << 3 << 3 << A {};
    QTest::newRow("keypad digit has no verse") << int(Qt::Key_1) << u"ak"_s << 0 << 3 << 3 << A {};
    // Alt+0 gives nothing even when the song has 14 verses.
    QTest::newRow("Alt+0 has no verse") << int(Qt::Key_0) << u"a"_s << 0 << 14 << 0 << A {};
    // "o": the Service Order window is open.
    QTest::newRow("Alt+O opens the service order") << int(Qt::Key_O) << u"a"_s << 2 << 0 << 0 << A {A::ServiceOrder};
    QTest::newRow("Page Down steps while it is open")
        << int(Qt::Key_PageDown) << u"o"_s << 1 << 0 << 0 << A {A::ServiceNext};
    QTest::newRow("Page Up steps back") << int(Qt::Key_PageUp) << u"o"_s << 2 << 0 << 0 << A {A::ServicePrevious};
    QTest::newRow("Page Down pages the lists while it is closed")
        << int(Qt::Key_PageDown) << u""_s << 0 << 0 << 0 << A {};
    QTest::newRow("Ctrl+Page Down is the list's") << int(Qt::Key_PageDown) << u"co"_s << 0 << 0 << 0 << A {};
    QTest::newRow("Insert adds the song") << int(Qt::Key_Insert) << u""_s << 0 << 0 << 0 << A {A::AddToService};
    QTest::newRow("Insert adds the verse") << int(Qt::Key_Insert) << u""_s << 1 << 0 << 0 << A {A::AddToService};
    QTest::newRow("Insert on the information panel passes") << int(Qt::Key_Insert) << u""_s << 2 << 0 << 0 << A {};
    QTest::newRow("Shift+Insert pastes") << int(Qt::Key_Insert) << u"s"_s << 0 << 0 << 0 << A {};
}

void tst_ConsoleCore::formKeys()
{
    QFETCH(int, key);
    QFETCH(QString, mods);
    QFETCH(int, panel);
    QFETCH(int, verses);
    QFETCH(int, choruses);
    QFETCH(FormKeyAction, expected);
    // The mods letters become the input's flags in this order: shift, ctrl, alt, keypad, then
    // panel, verse and chorus counts, and whether the Service Order window is open.
    FormKeyInput in {key, mods.contains(u's'), mods.contains(u'c'), mods.contains(u'a'), mods.contains(u'k'),
        Panel(panel), verses, choruses, mods.contains(u'o')};
    QCOMPARE(routeFormKey(in), expected);
    // The panel steps wrap: after Information comes Song, and before Song comes Information.
    QCOMPARE(nextPanel(Panel::Information), Panel::Song);
    QCOMPARE(previousPanel(Panel::Song), Panel::Information);
}

void tst_ConsoleCore::extraButtons()
{
    // Button 1 on the song panel cycles. On scripture, buttons 1 to 3 scroll next, scroll previous
    // and update. All other pairs give None.
    QCOMPARE(routeExtraButton(1, Panel::Song), ExtraRoute::Cycle);
    QCOMPARE(routeExtraButton(1, Panel::Scripture), ExtraRoute::ScrollNext);
    QCOMPARE(routeExtraButton(2, Panel::Scripture), ExtraRoute::ScrollPrevious);
    QCOMPARE(routeExtraButton(3, Panel::Scripture), ExtraRoute::Update);
    QCOMPARE(routeExtraButton(2, Panel::Song), ExtraRoute::None);
    QCOMPARE(routeExtraButton(1, Panel::Information), ExtraRoute::None);
}

void tst_ConsoleCore::cycleOrder_data()
{
    QTest::addColumn<int>("verses");
    QTest::addColumn<int>("choruses");
    QTest::addColumn<QString>("expected");
    // With three verses and one chorus the cycle runs V1 C1 V2 C1 V3 C1 and then wraps to V1.
    QTest::newRow("three verses one chorus") << 3 << 1 << u"V1 C1 V2 C1 V3 C1 V1"_s;
    QTest::newRow("two verses two choruses") << 2 << 2 << u"V1 C1 V2 C2 V1 C1"_s;
    QTest::newRow("chorus only wraps") << 0 << 3 << u"C1 C2 C3 C1"_s;
    QTest::newRow("verses only wrap") << 2 << 0 << u"V1 V2 V1"_s;
    QTest::newRow("no parts") << 0 << 0 << u""_s;
}

void tst_ConsoleCore::cycleOrder()
{
    QFETCH(int, verses);
    QFETCH(int, choruses);
    QFETCH(QString, expected);
    // An empty kind and zero counters stand for "nothing shown yet". Each step feeds back the
    // letter and number just shown.
    QString kind;
    int v = 0, c = 0;
    QStringList got;
    const int steps = int(expected.split(u' ', Qt::SkipEmptyParts).size());
    // There are as many steps as expected words, but at least one. That way the "no parts" row
    // still calls once and gets nullopt.
    for (int i = 0; i < qMax(steps, 1); ++i) {
        const auto next = nextCyclePart(kind, v, c, verses, choruses);
        if (!next)
            break;
        kind = QString(QChar(partLetter(next->kind)));
        (next->kind == PartKind::Verse ? v : c) = next->number;
        got << kind + QString::number(next->number);
    }
    QCOMPARE(got.join(u' '), expected);
}

void tst_ConsoleCore::buttonMarks()
{
    using L = PartButtonLook;
    using C = SongButtonMarks::Change;
    // Each update takes the pressed button (1 for verse 1, 101 for chorus 1 in these rows) and
    // returns only the buttons whose look changes. Button 0 changes none.
    SongButtonMarks marks;
    QCOMPARE(marks.update(0), std::vector<C> {});
    QCOMPARE(marks.update(1), (std::vector<C> {{1, L::Current}}));
    // Verse 1 shown before stays marked as shown; the chorus is current.
    QCOMPARE(marks.update(101), (std::vector<C> {{101, L::Current}, {1, L::Shown}}));
    // The chorus returns to normal when a verse follows.
    QCOMPARE(marks.update(2), (std::vector<C> {{2, L::Current}, {101, L::Normal}}));
    // The part on the screen pressed again stays current and nothing else changes.
    QCOMPARE(marks.update(2), (std::vector<C> {{2, L::Current}}));
    // Before a search result's first part nothing is marked as shown.
    marks.setLastMarkedButton(125);
    QCOMPARE(marks.update(1), (std::vector<C> {{1, L::Current}}));
}

void tst_ConsoleCore::bookRows()
{
    // Takes one in-use flag per book. With no book in use the frame is hidden.
    const BookRowsLayout none = bookRowsLayout({false, false, false});
    QVERIFY(!none.frameVisible);
    const BookRowsLayout one = bookRowsLayout({false, true, false});
    // One row puts the list 40 below the frame's top. Each row adds 445 to the frame height: 445,
    // 890 and 1335 for one, two and three rows.
    QCOMPARE(one.listTop[1], 1470);
    QCOMPARE(one.frameTop, 1430);
    QCOMPARE(one.frameHeight, 445);
    const BookRowsLayout two = bookRowsLayout({true, false, true});
    QCOMPARE(two.listTop[0], 1050);
    QCOMPARE(two.listTop[2], 1470);
    QCOMPARE(two.frameHeight, 890);
    const BookRowsLayout three = bookRowsLayout({true, true, true});
    // With all three books the rows are 420 apart, and the frame starts 60 above the first.
    QCOMPARE(three.listTop, (std::array<int, 3> {600, 1020, 1440}));
    QCOMPARE(three.frameTop, 540);
    QCOMPARE(three.frameHeight, 1335);
}

void tst_ConsoleCore::numberTextsSortAsNumbers()
{
    // formatBookNumber pads to three digits, so a plain string sort puts 7, 12 and 100 in number
    // order. The four-digit 1000 lands after "100", and "---" sorts first.
    QStringList texts {u"---"_s};
    for (int n : {101, 7, 1000, 100, 12, 999})
        texts << formatBookNumber(n);
    texts.sort();
    QCOMPARE(texts, (QStringList {u"---"_s, u"007"_s, u"012"_s, u"100"_s, u"1000"_s, u"101"_s, u"999"_s}));
}

void tst_ConsoleCore::colourRulesByName()
{
    using namespace InterfaceColor;
    // Colours are chosen by the control's name. lstTitle falls under no special rule and gets the
    // plain text pair.
    QCOMPARE(textBoxColors(u"lstSearch"_s), (ColorPair {SearchForegroundColor, SearchBackgroundColor}));
    QCOMPARE(textBoxColors(u"txtKey"_s), (ColorPair {TypingColor, TypingBackgroundColor}));
    QCOMPARE(
        textBoxColors(u"lstCrossExit"_s), (ColorPair {CrossReferenceButtonText, CrossReferenceButtonBackgroundColor}));
    QCOMPARE(textBoxColors(u"lstTitle"_s), (ColorPair {TextColor, TextBackgroundColor}));
    QCOMPARE(pushButtonColors(u"cmdMenu"_s), (ColorPair {InfoButtonsText, InfoButtonsBackgroundColor}));
    QCOMPARE(pushButtonColors(u"cmdV1"_s), (ColorPair {ButtonTextColor, ButtonBackgroundColor}));
    QVERIFY(headingIsActive(u"lblSongTitleHead"_s, Panel::Song));
    QVERIFY(headingIsActive(u"lblSearch"_s, Panel::Song));
    // A heading is matched by its whole name, so lblSearchX is not taken for lblSearch.
    QVERIFY(!headingIsActive(u"lblSearchX"_s, Panel::Song));
    QVERIFY(headingIsActive(u"shpScripture"_s, Panel::Scripture));
    // A scripture heading is not active while the information panel is.
    QVERIFY(!headingIsActive(u"lblBibleBookHead"_s, Panel::Information));
    QVERIFY(isTabButton(u"cmdTab2"_s));
    QVERIFY(isTabButton(u"cmdActiveTab"_s));
}

void tst_ConsoleCore::colorsDefaultAndStored()
{
    // A fresh store with no entries gives every colour its default, and TypingColor defaults to 0.
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"s.ini"_s));
    RecordingMessages messages;
    InterfaceColors colors = ReadInterfaceColors(store, messages);
    QCOMPARE(colors[InterfaceColor::InactiveColor], vbRgb(105, 105, 105));
    QCOMPARE(colors[InterfaceColor::InactiveColorText], vbRgb(173, 173, 173));
    QCOMPARE(colors[InterfaceColor::TypingColor], 0);

    store.write(SettingsSection::Computer, u"active color"_s, u"255"_s); // keys compare without case
    store.write(SettingsSection::Computer, u"Form Color"_s, u"grey"_s);
    colors = ReadInterfaceColors(store, messages);
    QCOMPARE(colors[InterfaceColor::ActiveColor], 255);
    // "grey" is no number, so FormColor keeps its default of vbRgb(178, 178, 178).
    QCOMPARE(colors[InterfaceColor::FormColor], vbRgb(178, 178, 178));
    // A bad value gives the default; the store names it once for start-up's plain message.
    QVERIFY(messages.shown.empty());
    const QStringList bad = store.takeBadValues();
    QCOMPARE(bad.size(), 1);
    QVERIFY(bad[0].startsWith(u"\"Form Color\" under \"Computer Settings\" is \"grey\""_s));

    colors[InterfaceColor::TypingColor] = 12345;
    // Colours are written back as decimal text under their own key names.
    SaveInterfaceColors(store, colors);
    QCOMPARE(store.read(SettingsSection::Computer, u"Typing Color"_s), u"12345"_s);
}

void tst_ConsoleCore::settingsDefaultsAndFiles()
{
    // No shipped files exist, so reading the settings creates default rotation verses and an empty
    // recur.txt in the data folder. The Net Drive path also gains a trailing slash.
    TempDocuments docs;
    DataFolders folders;
    folders.layOut();
    folders.ProgramFolder = docs.path() + u"program/"_s; // no shipped files there
    SettingsStore store(docs.path() + u"s.ini"_s);
    store.write(SettingsSection::Computer, u"Net Drive"_s, u"/mnt/share"_s);
    RecordingMessages messages;
    const InterfaceSettings s = ReadInterfaceSettings(store, folders, messages);
    QVERIFY2(messages.shown.empty(), qPrintable(messages.texts().join(u'\n')));
    QCOMPARE(s.FontSizeNormal, 9);
    QCOMPARE(store.read(SettingsSection::Computer, u"Font Size Normal"_s), u"9"_s); // -1 rewritten as 9
    QCOMPARE(s.TabShape, 2);
    QCOMPARE(s.ButtonStyle, 4);
    QVERIFY(s.ToolTips);
    QVERIFY(!s.BlackScreen);
    QCOMPARE(s.NetDrive, u"/mnt/share/"_s);
    QCOMPARE(readFile(folders.ProgramDataFolder + u"verses.vrs"_s),
        QByteArray("Psalms 100:4|Enter into his gates with thanksgiving, and into his courts with praise: be "
                   "thankful unto him, and bless his name.\r\n"));
    QCOMPARE(readFile(folders.ProgramDataFolder + u"recur.txt"_s), QByteArray("\r\n"));
}

void tst_ConsoleCore::settingsKeepShippedRotation()
{
    // The shipped verses.vrs is copied to the data folder under the Current Theme's name,
    // easter.vrs. A recur.txt already in the data folder is kept over the shipped one.
    TempDocuments docs;
    DataFolders folders;
    folders.layOut();
    folders.ProgramFolder = docs.path() + u"program/"_s;
    writeFile(folders.ProgramFolder + u"verses.vrs"_s, "John 3:16|For God so loved\r\n");
    writeFile(folders.ProgramFolder + u"recur.txt"_s, "recur\r\n");
    writeFile(folders.ProgramDataFolder + u"recur.txt"_s, "mine\r\n");
    SettingsStore store(docs.path() + u"s.ini"_s);
    store.write(SettingsSection::Computer, u"Current Theme"_s, u"easter.vrs"_s);
    store.write(SettingsSection::Computer, u"Font Size Normal"_s, u"11"_s);
    RecordingMessages messages;
    const InterfaceSettings s = ReadInterfaceSettings(store, folders, messages);
    QCOMPARE(s.FontSizeNormal, 11);
    QCOMPARE(readFile(folders.ProgramDataFolder + u"easter.vrs"_s), QByteArray("John 3:16|For God so loved\r\n"));
    QCOMPARE(readFile(folders.ProgramDataFolder + u"recur.txt"_s), QByteArray("mine\r\n"));
}

void tst_ConsoleCore::layoutShares_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("song");
    QTest::addColumn<int>("scripture");
    QTest::addColumn<int>("titles");
    // Growth is measured from the classic 832 by 692. At full HD it is 1088 by 388: 598 goes to
    // the songs and 490 to the side, and 272 to scripture and 116 to information.
    QTest::newRow("classic") << QSize(832, 692) << 0 << 0 << 0;
    QTest::newRow("smaller than classic") << QSize(600, 400) << 0 << 0 << 0;
    QTest::newRow("full HD") << QSize(1920, 1080) << 598 << 272 << 239;
    // The single extra pixel in each direction goes to the song width and to the scripture height.
    QTest::newRow("one pixel more") << QSize(833, 693) << 1 << 1 << 0;
    // Here the growth is 447 by 331: 246 and 201 across, 232 and 99 down.
    QTest::newRow("odd growth") << QSize(1279, 1023) << 246 << 232 << 98;
}

// Every pixel of growth goes to exactly one panel, so the panels meet without a gap or an overlap.
void tst_ConsoleCore::layoutShares()
{
    QFETCH(QSize, window);
    const ConsoleLayout l = ConsoleLayout::forSize(window);
    // expandedTo keeps each dimension at least classic, so a smaller window has zero growth rather
    // than negative.
    QCOMPARE(l.extra, window.expandedTo(ConsoleLayout::Classic) - ConsoleLayout::Classic);
    QTEST(l.songWidth, "song");
    QTEST(l.scriptureHeight, "scripture");
    QTEST(l.titleWidth, "titles");
    QCOMPARE(l.songWidth + l.sideWidth, l.extra.width());
    QCOMPARE(l.scriptureHeight + l.informationHeight, l.extra.height());
    QVERIFY(l.sideWidth >= 0 && l.informationHeight >= 0 && l.titleWidth <= l.songWidth);
}

void tst_ConsoleCore::smallestConsoleForAFont_data()
{
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("expected");
    // The expected sizes match the classic size scaled by fontSize/9 and rounded. For 12, 832 ×
    // 12/9 = 1109.3 gives 1109, and 692 × 12/9 = 922.7 gives 923. Sizes are never below classic
    // and are cut to the available height, which gives 728 on the laptop.
    QTest::newRow("classic font") << 9 << QSize(1920, 1040) << QSize(832, 692);
    QTest::newRow("small font") << 7 << QSize(1920, 1040) << QSize(832, 692);
    QTest::newRow("largest font") << 12 << QSize(1920, 1040) << QSize(1109, 923);
    QTest::newRow("largest font, laptop") << 12 << QSize(1366, 728) << QSize(1109, 728);
    QTest::newRow("screen under classic") << 12 << QSize(800, 600) << QSize(832, 692);
    // An empty available size sets no limit: 10 gives 924 by 769.
    QTest::newRow("no screen") << 10 << QSize() << QSize(924, 769);
}

void tst_ConsoleCore::smallestConsoleForAFont()
{
    QFETCH(int, fontSize);
    QFETCH(QSize, available);
    QTEST(ConsoleLayout::minimumSize(fontSize, available), "expected");
}

QTEST_GUILESS_MAIN(tst_ConsoleCore)
#include "tst_ConsoleCore.moc"
