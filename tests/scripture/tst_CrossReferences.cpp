/*
 * Tests CrossReferences on a fixture Bible whose crossref.txt lines are partly replaced. It checks
 * how a line is split into the verse's own reference and its listed references, how a reference is
 * parsed into book, chapter and verse, and how the box and list follow the selected verse. It also
 * covers viewing a listed verse while navigation is locked and returning to the starting verse,
 * double-click, key press, blinking, and the absence of cross-reference files. Loaded joins a
 * LoadedBible, a CrossReferences object and a record of every verse that ScriptureNavigation asks
 * to show.
 */
#include "LoadedBible.h"
#include "scripture/CrossReferences.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Genesis 1:1 refers to Exodus 1:2, Revelation 2:2, "Kings (II)" 1:1 and an unknown book;
// Exodus 1:2 refers back to Genesis 2:1.
BibleFixture crossRefFixture()
{
    BibleFixture fixture;
    QStringList lines = TextLines::split(fixture.crossref);
    // Each line begins with the verse's own reference, and every field is ended by ';'.
    lines[0] = u"B1 1:1;B2 1:2;B66 2:2;B3 1:1;Zzz 1:2;"_s;
    lines[6] = u"B2 1:2;B1 2:1;"_s;
    fixture.crossref = TextLines::join(lines);
    return fixture;
}

struct Loaded : LoadedBible {
    std::unique_ptr<CrossReferences> xref;
    // Receives VerseReference each time navigation emits showVerseRequested, so tests can tell
    // which verses were projected and in what order.
    QStringList shown;

    explicit Loaded(const BibleFixture& fixture = crossRefFixture())
        : LoadedBible(&fixture)
    {
        // The CrossReferences object is created before open(), and followsTheSelection finds the
        // box already filled for the opening verse Genesis 1:1.
        xref = std::make_unique<CrossReferences>(*bible, *nav);
        QObject::connect(
            nav.get(), &ScriptureNavigation::showVerseRequested, nav.get(), [this] { shown << nav->VerseReference; });
        open();
        // Set after open(), so it affects only the selection steps the tests make.
        nav->FirstStepShowsVerse = false;
    }
    QString where() const { return nav->VerseReference; }
};

} // namespace

class tst_CrossReferences : public QObject {
    Q_OBJECT
private slots:
    void splitLine_data();
    void splitLine();
    void parseReference_data();
    void parseReference();
    void followsTheSelection();
    void viewAndReturn();
    void twoViewsReturnToTheStart();
    void keyPressReturnsWithoutShowing();
    void doubleClickMakesANewStart();
    void blinksOnlyOnTheScripturePanel();
    void withoutFilesNothingIsListed();
};

void tst_CrossReferences::splitLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("ends with ;") << u"Gen 1:1;Heb 11:3;John 1:1-3;"_s << u"Gen 1:1"_s
                                 << QStringList {u"Heb 11:3"_s, u"John 1:1-3"_s};
    QTest::newRow("no ; lists nothing, whole line in the box")
        << u"Gen 1:1 Heb"_s << u"Gen 1:1 Heb"_s << QStringList {};
    // Only fields followed by ';' are listed, so a last reference with no ';' is dropped.
    QTest::newRow("missing final ; loses the last reference")
        << u"Gen 1:1;Heb 11:3;John 1:1"_s << u"Gen 1:1"_s << QStringList {u"Heb 11:3"_s};
    QTest::newRow("own reference only") << u"Gen 1:1;"_s << u"Gen 1:1"_s << QStringList {};
    QTest::newRow("empty line") << QString() << QString() << QStringList {};
}

void tst_CrossReferences::splitLine()
{
    QFETCH(QString, line);
    QFETCH(QString, own);
    QFETCH(QStringList, listed);
    const auto [field0, references] = CrossReferences::splitLine(line);
    QCOMPARE(field0, own);
    QCOMPARE(references, listed);
}

void tst_CrossReferences::parseReference_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QList<int>>("target");
    QTest::newRow("book chapter verse") << u"B2 1:2"_s << QList<int> {2, 1, 2};
    QTest::newRow("range reads its first verse") << u"B66 2:1-2"_s << QList<int> {66, 2, 1};
    QTest::newRow("unknown abbreviation selects the first book") << u"Zzz 3:4"_s << QList<int> {1, 3, 4};
    QTest::newRow("no colon: chapter only") << u"B3 1"_s << QList<int> {3, 1, 0};
    QTest::newRow("no space: book only") << u"B3"_s << QList<int> {3, 0, 0};
    // A chapter that overflows 32 bits gives 32767, the largest signed 16-bit value, while the
    // verse is still read.
    QTest::newRow("chapter beyond 32 bits stops at the 16-bit edge")
        << u"B43 2147483648:1"_s << QList<int> {43, 32767, 1};
}

void tst_CrossReferences::parseReference()
{
    QFETCH(QString, reference);
    QFETCH(QList<int>, target);
    Loaded l;
    const CrossRefTarget t = l.xref->parseReference(reference);
    QCOMPARE((QList<int> {t.book, t.chapter, t.verse}), target);
}

void tst_CrossReferences::followsTheSelection()
{
    Loaded l;
    QCOMPARE(l.xref->referenceBoxText, u"B1 1:1"_s);
    QCOMPARE(l.xref->crossList, (QStringList {u"B2 1:2"_s, u"B66 2:2"_s, u"B3 1:1"_s, u"Zzz 1:2"_s}));
    // Selecting verse 1, which is Genesis 1:2 in this fixture, replaces both the box text and the
    // list with that verse's line.
    l.nav->selectVerse(1);
    QCOMPARE(l.xref->referenceBoxText, u"B1 1:2"_s);
    QCOMPARE(l.xref->crossList, QStringList {u"B2 1:1"_s});
}

void tst_CrossReferences::viewAndReturn()
{
    Loaded l;
    // Item 0 is "B2 1:2", so the click shows Exodus 1:2 and locks navigation until the user
    // returns.
    l.xref->lstCrossClick(0);
    QCOMPARE(l.where(), u"Exodus 1:2"_s);
    QCOMPARE(l.shown, QStringList {u"Exodus 1:2"_s});
    QVERIFY(!l.xref->CrossRefFollow);
    QVERIFY(l.xref->CrossRefClicked);
    QVERIFY(l.xref->blinkTimerRunning);
    QVERIFY(l.nav->navigationLocked);
    // The list and the box keep the starting verse while viewing.
    QCOMPARE(l.xref->referenceBoxText, u"B1 1:1"_s);
    QCOMPARE(l.xref->crossList.size(), 4);
    // Navigation is locked, so the scroll click leaves the viewed verse where it is.
    l.nav->scrollClick(1);
    QCOMPARE(l.where(), u"Exodus 1:2"_s);

    QVERIFY(!l.xref->lstCrossExitClick()); // projected again, so no focus move
    QCOMPARE(l.where(), u"Genesis 1:1"_s);
    QCOMPARE(l.shown, (QStringList {u"Exodus 1:2"_s, u"Genesis 1:1"_s}));
    QVERIFY(l.xref->CrossRefFollow);
    QVERIFY(!l.xref->CrossRefClicked);
    QVERIFY(!l.xref->blinkTimerRunning);
    QVERIFY(!l.nav->navigationLocked);
    QCOMPARE(l.xref->crossIndex, -1);
    // Once unlocked, the same scroll click moves on to Genesis 1:2.
    l.nav->scrollClick(1);
    QCOMPARE(l.where(), u"Genesis 1:2"_s);

    // An unknown abbreviation selects the first book.
    l.nav->selectVerse(0);
    l.xref->lstCrossClick(3);
    QCOMPARE(l.where(), u"Genesis 1:2"_s);
}

void tst_CrossReferences::twoViewsReturnToTheStart()
{
    Loaded l;
    l.xref->lstCrossClick(0);
    // The list still belongs to the starting verse, so items 2 and 1 are "B3 1:1" and "B66 2:2".
    l.xref->lstCrossClick(2);
    QCOMPARE(l.where(), u"Kings (II) 1:1"_s);
    l.xref->lstCrossClick(1);
    QCOMPARE(l.where(), u"Revelation 2:2"_s);
    // After several views, a single return goes back to the verse where viewing began.
    l.xref->lstCrossExitClick();
    QCOMPARE(l.where(), u"Genesis 1:1"_s);
    QCOMPARE(l.shown.last(), u"Genesis 1:1"_s);
}

void tst_CrossReferences::keyPressReturnsWithoutShowing()
{
    Loaded l;
    l.xref->lstCrossClick(0);
    // After a key press, the return restores Genesis 1:1 without showing it, and returns true.
    l.xref->keyPressed();
    QVERIFY(l.xref->lstCrossExitClick()); // focus to the right arrow instead
    QCOMPARE(l.where(), u"Genesis 1:1"_s);
    QCOMPARE(l.shown, QStringList {u"Exodus 1:2"_s});
}

void tst_CrossReferences::doubleClickMakesANewStart()
{
    Loaded l;
    l.xref->lstCrossClick(0); // a double-click's first click
    // A double-click makes the clicked verse the new start. The box and list then follow Exodus
    // 1:2, and navigation stays unlocked.
    l.xref->lstCrossDblClick(0);
    QCOMPARE(l.where(), u"Exodus 1:2"_s);
    QCOMPARE(l.shown, QStringList {u"Exodus 1:2"_s}); // not projected a second time
    QVERIFY(l.xref->CrossRefFollow);
    QVERIFY(l.xref->CrossRefClicked);
    QVERIFY(!l.nav->navigationLocked);
    QCOMPARE(l.xref->referenceBoxText, u"B2 1:2"_s);
    QCOMPARE(l.xref->crossList, QStringList {u"B1 2:1"_s});
}

void tst_CrossReferences::blinksOnlyOnTheScripturePanel()
{
    Loaded l;
    l.xref->lstCrossClick(0);
    QVERIFY(!l.xref->blinkSwapped);
    // Each timer tick swaps the box colours while the scripture panel is active.
    l.xref->tmrXRefTimer();
    QVERIFY(l.xref->blinkSwapped);
    l.xref->tmrXRefTimer();
    QVERIFY(!l.xref->blinkSwapped);
    l.xref->tmrXRefTimer();
    l.nav->setActivePanel(Panel::Song);
    // This is the fourth tick: after three ticks the colours are swapped, and with the song panel
    // active this tick leaves them swapped.
    l.xref->tmrXRefTimer();
    QVERIFY(l.xref->blinkSwapped);
    // Returning gives the box its normal colours; off the scripture panel nothing is projected.
    QVERIFY(!l.xref->lstCrossExitClick());
    QVERIFY(!l.xref->blinkSwapped);
    QCOMPARE(l.shown, QStringList {u"Exodus 1:2"_s});
}

void tst_CrossReferences::withoutFilesNothingIsListed()
{
    BibleFixture fixture = crossRefFixture();
    // With an empty crossref.txt the load turns cross references off, so selecting a verse leaves
    // the box and the list empty.
    fixture.crossref = QByteArray();
    Loaded l(fixture);
    QVERIFY(!l.bible->CrossRefsAvailable);
    l.nav->selectVerse(1);
    QVERIFY(l.xref->referenceBoxText.isEmpty());
    QVERIFY(l.xref->crossList.isEmpty());
}

QTEST_GUILESS_MAIN(tst_CrossReferences)
#include "tst_CrossReferences.moc"
