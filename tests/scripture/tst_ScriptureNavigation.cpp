/*
 * Tests ScriptureNavigation on a fixture Bible: arrow scrolling across verses, chapters and books;
 * when a verse is projected and when it is hidden again; the locked state; the history of shown
 * verses; and the clipboard reference. The Loaded helper records the projected scripture title
 * each time showVerseRequested fires, so tests compare the list of shown verses. Positions are set
 * by list index through selectBook, selectChapter and selectVerse, while where() reads back
 * canonical one-based numbers.
 */
#include "LoadedBible.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A loaded fixture Bible and a navigation on the scripture panel, with every projection recorded.
struct Loaded : LoadedBible {
    QStringList shown;

    // Connects before open() so that any show request during opening is recorded too.
    // FirstStepShowsVerse is turned off so the first scrollClick moves rather than showing the
    // verse in place; firstStepShowsWithoutMoving covers that other case.
    explicit Loaded(const BibleFixture& fixture = BibleFixture())
        : LoadedBible(&fixture)
    {
        QObject::connect(nav.get(), &ScriptureNavigation::showVerseRequested, nav.get(),
            [this] { shown << nav->projectedText(0, ContentKind::Scripture)->title; });
        open();
        nav->FirstStepShowsVerse = false;
    }
    void select(int bookIndex, int chapterIndex, int verseIndex)
    {
        nav->selectBook(bookIndex);
        nav->selectChapter(chapterIndex);
        nav->selectVerse(verseIndex);
    }
    QString where() const
    {
        return u"%1 %2:%3"_s.arg(nav->CurrentBook).arg(nav->CurrentChapter).arg(nav->CurrentVerse);
    }
};

// Swaps the canonical numbers of list entries 1 and 2 before build(), so the built list reads
// Genesis, Kings (II), Exodus.
BibleFixture swappedFixture()
{
    BibleFixture fixture;
    fixture.order[1] = 3;
    fixture.order[2] = 2;
    fixture.build();
    return fixture;
}

} // namespace

class tst_ScriptureNavigation : public QObject {
    Q_OBJECT
private slots:
    void scroll_data();
    void scroll();
    void firstStepShowsWithoutMoving();
    void selectionAndPanelChangeHideTheVerse();
    void lockedNavigationIgnoresArrows();
    void historyEntryText_data();
    void historyEntryText();
    void history();
    void clipboardReference_data();
    void clipboardReference();
};

void tst_ScriptureNavigation::scroll_data()
{
    QTest::addColumn<bool>("swapped"); // list order Genesis, Kings (II), Exodus, ...
    QTest::addColumn<QList<int>>("start"); // list indices
    QTest::addColumn<int>("direction"); // 1 next, 0 previous
    QTest::addColumn<QString>("where"); // canonical book, chapter:verse afterwards
    QTest::addColumn<QStringList>("shown");
    using L = QList<int>;
    // As these rows show, Genesis 1 has three verses, Genesis 2 has two, and Revelation ends at
    // 2:2. Stepping past a book follows canonical numbers rather than list order. At the very
    // first or last verse nothing is shown and the position stays put.
    QTest::newRow("next within a chapter") << false << L {0, 0, 0} << 1 << u"1 1:2"_s << QStringList {u"Genesis 1:2"_s};
    QTest::newRow("next at chapter end") << false << L {0, 0, 2} << 1 << u"1 2:1"_s << QStringList {u"Genesis 2:1"_s};
    QTest::newRow("next at book end") << false << L {0, 1, 1} << 1 << u"2 1:1"_s << QStringList {u"Exodus 1:1"_s};
    QTest::newRow("next at book end follows canonical order")
        << true << L {0, 1, 1} << 1 << u"2 1:1"_s << QStringList {u"Exodus 1:1"_s};
    QTest::newRow("next at Revelation 22:21 (last verse)")
        << false << L {65, 1, 1} << 1 << u"66 2:2"_s << QStringList {};
    QTest::newRow("previous within a chapter")
        << false << L {0, 0, 1} << 0 << u"1 1:1"_s << QStringList {u"Genesis 1:1"_s};
    QTest::newRow("previous at verse 1 shows only the chapter's last verse")
        << false << L {0, 1, 0} << 0 << u"1 1:3"_s << QStringList {u"Genesis 1:3"_s};
    QTest::newRow("previous at verse 1 of a book")
        << false << L {1, 0, 0} << 0 << u"1 2:2"_s << QStringList {u"Genesis 2:2"_s};
    QTest::newRow("previous at book start follows canonical order")
        << true << L {1, 0, 0} << 0 << u"2 1:2"_s << QStringList {u"Exodus 1:2"_s};
    QTest::newRow("previous into the last chapter of Revelation's neighbour")
        << false << L {65, 0, 0} << 0 << u"65 1:1"_s << QStringList {u"Book 65 1:1"_s};
    QTest::newRow("previous at Genesis 1:1 (first verse)") << false << L {0, 0, 0} << 0 << u"1 1:1"_s << QStringList {};
}

void tst_ScriptureNavigation::scroll()
{
    QFETCH(bool, swapped);
    QFETCH(QList<int>, start);
    QFETCH(int, direction);
    QFETCH(QString, where);
    QFETCH(QStringList, shown);
    Loaded l(swapped ? swappedFixture() : BibleFixture());
    l.select(start[0], start[1], start[2]);
    QVERIFY(l.shown.isEmpty());
    l.nav->scrollClick(direction);
    QCOMPARE(l.where(), where);
    QCOMPARE(l.shown, shown);
    QCOMPARE(l.nav->ScriptureShown, !shown.isEmpty());
    QVERIFY(!l.nav->ScrollingVerses);
    // After a step crosses books, the list selection must follow: the position is the list index
    // plus one, and that list entry names the current canonical book.
    QCOMPARE(l.nav->CurrentBookPosition, l.nav->bookIndex() + 1);
    QCOMPARE(l.nav->bookList().value(l.nav->bookIndex()), l.bible->BookRecords[size_t(l.nav->CurrentBook)].Name);
}

void tst_ScriptureNavigation::firstStepShowsWithoutMoving()
{
    Loaded l;
    l.select(0, 0, 1);
    l.nav->setActivePanel(Panel::Song);
    l.nav->setActivePanel(Panel::Scripture);
    // Leaving the scripture panel and returning sets the flag again, so the next arrow shows
    // Genesis 1:2 in place and clears the flag.
    QVERIFY(l.nav->FirstStepShowsVerse);
    l.nav->scrollClick(1);
    QCOMPARE(l.where(), u"1 1:2"_s);
    QCOMPARE(l.shown, QStringList {u"Genesis 1:2"_s});
    QVERIFY(!l.nav->FirstStepShowsVerse);
    // A verse picked by hand afterwards waits for "Show Verse".
    l.nav->selectVerse(2);
    QCOMPARE(l.shown.size(), 1);
    // From the hand-picked 1:3, the backward arrow moves to 1:2 and shows it.
    l.nav->scrollClick(0);
    QCOMPARE(l.where(), u"1 1:2"_s);
    QCOMPARE(l.shown, (QStringList {u"Genesis 1:2"_s, u"Genesis 1:2"_s}));
}

void tst_ScriptureNavigation::selectionAndPanelChangeHideTheVerse()
{
    Loaded l;
    l.select(0, 1, 1);
    // In the fixture, each verse's text is "book chapter:verse". The preview prefixes
    // "chapter:verse - " and the verse list prefixes "n: ".
    QCOMPARE(l.nav->previewText(), u"2:2 - 1 2:2"_s);
    QCOMPARE(l.nav->verseList(), (QStringList {u"1: 1 2:1"_s, u"2: 1 2:2"_s}));
    QCOMPARE(l.nav->projectedText(0, ContentKind::Scripture)->title, QString());
    QVERIFY(l.nav->pressShowVerse());
    const ProjectedText shown = *l.nav->projectedText(0, ContentKind::Scripture);
    QCOMPARE(shown.title, u"Genesis 2:2"_s);
    QCOMPARE(shown.text, u"1 2:2"_s);
    QCOMPARE(shown.alignment, 0);
    QVERIFY(!l.nav->projectedText(0, ContentKind::SongVerse));
    l.nav->selectVerse(0);
    // Selecting another verse hides the projected one, and switching to the Information panel
    // blanks the scripture text.
    QVERIFY(!l.nav->ScriptureShown);
    QVERIFY(l.nav->pressShowVerse());
    l.nav->setActivePanel(Panel::Information);
    QCOMPARE(l.nav->projectedText(0, ContentKind::Scripture)->text, QString());
    // "Show Verse" acts only on the scripture panel.
    QVERIFY(!l.nav->pressShowVerse());
    l.nav->verseDoubleClick(); // elsewhere only adds to the history
    // Only the two presses made on the scripture panel were shown.
    QCOMPARE(l.shown.size(), 2);
}

void tst_ScriptureNavigation::lockedNavigationIgnoresArrows()
{
    Loaded l;
    l.nav->navigationLocked = true;
    l.nav->scrollClick(1);
    QCOMPARE(l.where(), u"1 1:1"_s);
    QVERIFY(l.shown.isEmpty());
}

void tst_ScriptureNavigation::historyEntryText_data()
{
    // A roman numeral in parentheses after the name moves in front of it, so "Kings (II)" gives
    // "II Kings 3:4 - text".
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("entry");
    QTest::newRow("plain name") << u"1 Samuel"_s << u"1 Samuel 3:4 - text"_s;
    QTest::newRow("(I) moves to the front") << u"Kings (I)"_s << u"I Kings 3:4 - text"_s;
    QTest::newRow("(II) moves to the front") << u"Kings (II)"_s << u"II Kings 3:4 - text"_s;
    QTest::newRow("(III) moves to the front") << u"John (III)"_s << u"III John 3:4 - text"_s;
}

void tst_ScriptureNavigation::historyEntryText()
{
    QFETCH(QString, book);
    QFETCH(QString, entry);
    QCOMPARE(ScriptureNavigation::historyEntryText(book, u"3"_s, 4, u"text"_s), entry);
}

void tst_ScriptureNavigation::history()
{
    Loaded l(swappedFixture());
    // In the swapped fixture, list index 1 is canonical book 3.
    l.select(1, 0, 1); // "Kings (II)" 1:2, second in the list
    QVERIFY(l.nav->pressShowVerse());
    QVERIFY(l.nav->ScriptureShown); // recording the entry does not reselect the verse
    QVERIFY(l.nav->pressShowVerse()); // the same verse again adds nothing
    l.select(0, 1, 0);
    l.nav->pressShowVerse();
    const auto& history = l.nav->history();
    QCOMPARE(history.size(), size_t(2));
    // history() lists the newest entry first, while the clipboard text below lists entries oldest
    // first, each ending in CRLF.
    QCOMPARE(history[0].text, u"Genesis 2:1 - 1 2:1"_s);
    QCOMPARE(history[0].itemData, 1000);
    QCOMPARE(history[1].text, u"II Kings 1:2 - 3 1:2"_s);
    QCOMPARE(history[1].itemData, 1000001);
    QCOMPARE(l.nav->historyIndex(), 0);
    QCOMPARE(l.nav->historyClipboardText(), u"II Kings 1:2 - 3 1:2\r\nGenesis 2:1 - 1 2:1\r\n"_s);

    const int shownBefore = int(l.shown.size());
    // Choosing a history entry moves the lists to its book by list index, without showing the
    // verse and with ScriptureShown cleared.
    l.nav->selectHistory(1);
    QCOMPARE(l.where(), u"3 1:2"_s);
    QCOMPARE(l.nav->bookIndex(), 1);
    QCOMPARE(l.shown.size(), shownBefore);
    QVERIFY(!l.nav->ScriptureShown);
}

void tst_ScriptureNavigation::clipboardReference_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reference");
    QTest::newRow("plain") << u"Revelation"_s << u"Revelation 2:2"_s;
    QTest::newRow("III becomes 3") << u"III John"_s << u"3 John 2:2"_s;
    QTest::newRow("II becomes 2") << u"II Kings"_s << u"2 Kings 2:2"_s;
    QTest::newRow("I becomes 1, name trimmed") << u" I Samuel "_s << u"1 Samuel 2:2"_s;
    QTest::newRow("a name starting with I stays") << u"Isaiah"_s << u"Isaiah 2:2"_s;
}

void tst_ScriptureNavigation::clipboardReference()
{
    QFETCH(QString, name);
    QFETCH(QString, reference);
    BibleFixture fixture;
    fixture.names[65] = name;
    fixture.build();
    Loaded l(fixture);
    l.select(65, 1, 1);
    QCOMPARE(l.nav->clipboardReference(), reference);
}

QTEST_GUILESS_MAIN(tst_ScriptureNavigation)
#include "tst_ScriptureNavigation.moc"
