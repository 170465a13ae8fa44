/*
 * Exercises the scripture panel over the shipped Bible: choosing book, chapter and verse,
 * stepping, verse history, quick select, cross references, word search and translations.
 * shippedBible loads the Bible once into function-level statics shared by every test. Each Fixture
 * then builds a fresh ScripturePanel over it, with hooks that count automatic-display stops, and
 * points a FakeProjection at the panel's navigation so projected titles can be compared. List rows
 * are zero-based, so book row 42 is the 43rd book and verse row 15 is verse 16.
 */
#include "InformationFakes.h"
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/Progress.h"
#include "base/modFileOps.h"
#include "information/InformationDisplay.h"
#include "scripture/BibleTranslations.h"
#include "scripture/modBible.h"
#include "scripture/widgets/ScripturePanel.h"
#include "scripture/widgets/forTranslations.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The shipped Bible, loaded once for all cases.
modBible& shippedBible()
{
    // Statics last until the program ends, so the temporary folder outlives every use of the
    // Bible.
    static TempDocuments docs;
    static DataFolders folders;
    static modBible bible(folders);
    // The folders are filled in after the statics are built and before LoadBible, and only on the
    // first call.
    static bool loaded = false;
    if (!loaded) {
        folders.ProgramFolder = modFileOps::AddLastSlash(sourceDataFolder());
        folders.BibleFolder = docs.path() + u"bible/"_s;
        QDir().mkpath(folders.BibleFolder);
        // Loading reports no progress here.
        NoProgress progress;
        bible.LoadBible(progress);
        loaded = true;
    }
    return bible;
}

struct Fixture {
    explicit Fixture(int activePanel = 1)
    {
        ScriptureHooks hooks;
        hooks.projection = &projection;
        // The hooks capture this. panel is declared last, so it is destroyed before the fields its
        // hooks and the projection refer to.
        hooks.automaticDisplayRunning = [this] { return autoRunning; };
        hooks.stopAutomaticDisplay = [this] {
            autoRunning = false;
            ++stops;
        };
        panel = std::make_unique<ScripturePanel>(shippedBible(), hooks, nullptr);
        // The fake reads the shown verse from the panel's navigation.
        projection.source = &panel->navigation;
        panel->fillBookList();
        panel->setActivePanel(Panel(activePanel));
        // Shown so visibility and focus checks mean something.
        panel->show();
    }
    QListWidget* list(const QString& name) { return panel->findChild<QListWidget*>(name); }
    QPushButton* button(const QString& name) { return panel->findChild<QPushButton*>(name); }
    void pick(const QString& name, int row)
    {
        QListWidget* l = list(name);
        // Clicks the row's centre on the viewport, so the list's own click handling runs rather
        // than a bare row change.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }

    FakeProjection projection;
    bool autoRunning = false;
    int stops = 0;
    std::unique_ptr<ScripturePanel> panel;
};
} // namespace

class tst_ScripturePanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void chainedSelectionAndShow();
    void stepping_data();
    void stepping();
    void historyRestores();
    void quickSelectEnterEnter();
    void crossReferenceViewAndReturn();
    void wordSearchMode_data();
    void wordSearchMode();
    void wordSearchPreviewShowAndStep();
    void translations();
    void translationsWindow();
    void screenshot();
};

void tst_ScripturePanel::initTestCase()
{
    // Skips the whole class when the Bible text is not in the data folder.
    if (!QFile::exists(sourceDataFolder() + u"/kjv.txt"_s))
        QSKIP("The shipped Bible files are not in the data folder");
}

void tst_ScripturePanel::chainedSelectionAndShow()
{
    Fixture f;
    // The chapter list starts filled for the first book.
    QCOMPARE(f.list(u"lstBook"_s)->count(), 66);
    QCOMPARE(f.list(u"lstChap"_s)->count(), 50);
    f.pick(u"lstBook"_s, 1); // Exodus
    QCOMPARE(f.list(u"lstChap"_s)->count(), 40);
    // Choosing a book refills the chapters and puts chapter and verse back at row 0.
    QCOMPARE(f.list(u"lstChap"_s)->currentRow(), 0);
    QCOMPARE(f.list(u"lstVerse"_s)->currentRow(), 0);
    f.pick(u"lstChap"_s, 2);
    // Rows 2 and 13 give chapter 3, verse 14, which the preview starts with.
    f.pick(u"lstVerse"_s, 13);
    QVERIFY(f.panel->txtVerse->toPlainText().startsWith(u"3:14 - "_s));
    // Selecting only previews. Nothing is projected until cmdUpdate.
    QVERIFY(f.projection.kinds.isEmpty());
    // With automatic display running, showing stops it once through the hook.
    f.autoRunning = true;
    f.button(u"cmdUpdate"_s)->click();
    QCOMPARE(f.projection.kinds, QList<int>({2}));
    QCOMPARE(f.projection.titles(), QStringList({u"Exodus 3:14"_s}));
    QCOMPARE(f.stops, 1);
    QCOMPARE(f.panel->cboVerseHistory->count(), 1);
}

void tst_ScripturePanel::stepping_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("projected");
    // Columns are book, chapter and verse rows, button (0 previous, 1 next) and the projected
    // titles. Verse row 30 is Genesis 1:31, and next goes on to 2:1.
    QTest::newRow("next across a chapter end")
        << 0 << 0 << 30 << 1 << QStringList {u"Genesis 1:31"_s, u"Genesis 2:1"_s};
    QTest::newRow("previous across a chapter: only the final verse")
        << 0 << 1 << 0 << 0 << QStringList {u"Genesis 2:1"_s, u"Genesis 1:31"_s};
    QTest::newRow("previous across a book") << 1 << 0 << 0 << 0 << QStringList {u"Exodus 1:1"_s, u"Genesis 50:26"_s};
    // At rows 65, 21 and 20, Revelation 22:21, the second click projects nothing more.
    QTest::newRow("next at the last verse of the Bible") << 65 << 21 << 20 << 1 << QStringList {u"Revelation 22:21"_s};
    QTest::newRow("previous at the first verse") << 0 << 0 << 0 << 0 << QStringList {u"Genesis 1:1"_s};
}

void tst_ScripturePanel::stepping()
{
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(int, button);
    QFETCH(QStringList, projected);
    Fixture f;
    f.pick(u"lstBook"_s, book);
    // Only the book is chosen by a click. Chapter and verse rows are set directly.
    f.list(u"lstChap"_s)->setCurrentRow(chapter);
    f.list(u"lstVerse"_s)->setCurrentRow(verse);
    // cmdScroll1 steps to the next verse, cmdScroll0 to the previous one.
    QPushButton* step = f.button(button ? u"cmdScroll1"_s : u"cmdScroll0"_s);
    step->click(); // the first step only shows the selected verse
    step->click();
    QCOMPARE(f.projection.titles(), projected);
}

void tst_ScripturePanel::historyRestores()
{
    Fixture f;
    f.pick(u"lstBook"_s, 42); // John
    f.list(u"lstChap"_s)->setCurrentRow(2);
    f.list(u"lstVerse"_s)->setCurrentRow(15);
    f.button(u"cmdUpdate"_s)->click();
    f.button(u"cmdUpdate"_s)->click(); // the same verse again: one entry
    // A different book with chapter and verse back at row 0 gives a second entry.
    f.pick(u"lstBook"_s, 18);
    f.button(u"cmdUpdate"_s)->click();
    QComboBox* history = f.panel->cboVerseHistory;
    QCOMPARE(history->count(), 2);
    // The John entry is at index 1 after the newer one, so new entries go above older ones. Each
    // entry reads as the reference, " - " and the verse text.
    QVERIFY(history->itemText(1).startsWith(u"John 3:16 - For God so loved"_s));
    history->setCurrentIndex(1);
    // activated is emitted by hand, as a user's pick would, after setting the index.
    emit history->activated(1);
    QCOMPARE(f.list(u"lstBook"_s)->currentRow(), 42);
    QCOMPARE(f.list(u"lstChap"_s)->currentRow(), 2);
    QCOMPARE(f.list(u"lstVerse"_s)->currentRow(), 15);
    QCOMPARE(f.panel->navigation.VerseReference, u"John 3:16"_s);
}

void tst_ScripturePanel::quickSelectEnterEnter()
{
    Fixture f;
    // Key clicks need the window active, so the test waits for it.
    f.panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.panel.get()));
    QLineEdit* input = f.panel->txtInput;
    input->setText(u"old"_s);
    input->setFocus();
    QVERIFY(input->text().isEmpty()); // focus empties the box
    QTest::keyClicks(input, u"JOHN:3.16"_s);
    QCOMPARE(input->text(), u"john 3.16"_s); // lower case, ":" typed as a space
    input->clear();
    QTest::keyClicks(input, u"john 3 16"_s);
    // Read after typing a reference that begins with a book name.
    const QColor matched = input->palette().color(QPalette::Base);
    QCOMPARE(matched, QColor(Qt::black)); // inverted while it begins with a book
    // The first Return moves the lists and the focus to cmdUpdate without projecting. The second
    // Return, on the button, projects.
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(f.panel->navigation.VerseReference, u"John 3:16"_s);
    QVERIFY(f.projection.kinds.isEmpty());
    QVERIFY(f.button(u"cmdUpdate"_s)->hasFocus());
    QTest::keyClick(f.button(u"cmdUpdate"_s), Qt::Key_Return);
    QCOMPARE(f.projection.titles(), QStringList({u"John 3:16"_s}));

    // A verse beyond the book leaves the lists where they were, the box's text selected, red, with the reason
    // under it.
    input->setFocus();
    // Taking the focus emptied the box, so this reference starts fresh.
    QTest::keyClicks(input, u"jude 30"_s);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(f.panel->navigation.VerseReference, u"John 3:16"_s);
    QVERIFY(input->hasFocus());
    QCOMPARE(input->selectedText(), u"jude 30"_s);
    QCOMPARE(f.panel->findChild<QLabel*>(u"lblVerseSearchReason"_s)->text(), u"Jude has 25 verses"_s);
    // The red base marks a reference that could not be found.
    QCOMPARE(input->palette().color(QPalette::Base), QColor(0xB0, 0x1C, 0x1C));
    // Alt+Q while the box has the focus selects the old text: the next reference replaces it.
    input->deselect();
    // Alt+Q selects the whole text again while the box has the focus.
    QTest::keyClick(input, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(input->selectedText(), u"jude 30"_s);
    // Typing replaces the selection and clears the reason label.
    QTest::keyClicks(input, u"ps 23"_s);
    QCOMPARE(input->text(), u"ps 23"_s);
    QVERIFY(f.panel->findChild<QLabel*>(u"lblVerseSearchReason"_s)->text().isEmpty());
    // Escape empties the box.
    QTest::keyClick(input, Qt::Key_Escape);
    QVERIFY(input->text().isEmpty());
}

void tst_ScripturePanel::crossReferenceViewAndReturn()
{
    Fixture f;
    // Cross references replace the verse preview with lstCross. lstCrossExit shows the starting
    // verse, here the first one.
    f.panel->setShowCrossReferences(true);
    QVERIFY(f.list(u"lstCross"_s)->isVisible());
    QVERIFY(!f.panel->txtVerse->isVisible());
    QCOMPARE(f.panel->lstCrossExit->text(), u"Gen 1:1"_s);
    QListWidget* cross = f.list(u"lstCross"_s);
    QCOMPARE(cross->item(0)->text(), u"Heb 11:3"_s);

    // A single click projects the reference under its full name. It also starts tmrXRef at 500 ms
    // and disables the lists, history, next and show until the exit.
    f.pick(u"lstCross"_s, 0);
    QCOMPARE(f.projection.titles(), QStringList({u"Hebrews 11:3"_s}));
    QVERIFY(f.panel->tmrXRef->isActive());
    QCOMPARE(f.panel->tmrXRef->interval(), 500);
    for (const QString& name : {u"lstBook"_s, u"lstChap"_s, u"lstVerse"_s})
        QVERIFY(!f.list(name)->isEnabled());
    QVERIFY(!f.panel->cboVerseHistory->isEnabled());
    QVERIFY(!f.button(u"cmdScroll1"_s)->isEnabled() && !f.button(u"cmdUpdate"_s)->isEnabled());
    QCOMPARE(cross->count(), 15); // the list stays while viewing
    f.pick(u"lstCross"_s, 3); // a second reference, then back to the start
    QCOMPARE(f.projection.titles().last(), u"Revelation 4:11"_s);

    // Clicking the exit label stops the timer, re-enables navigation and projects the starting
    // verse again.
    QTest::mouseClick(f.panel->lstCrossExit, Qt::LeftButton);
    QVERIFY(!f.panel->tmrXRef->isActive());
    QVERIFY(f.list(u"lstBook"_s)->isEnabled() && f.button(u"cmdUpdate"_s)->isEnabled());
    QCOMPARE(f.panel->navigation.VerseReference, u"Genesis 1:1"_s);
    QCOMPARE(f.projection.titles().last(), u"Genesis 1:1"_s);

    // A double-click makes the reference the new start.
    f.pick(u"lstCross"_s, 0);
    // A double-click makes the reference the start. The exit label changes, the lists are enabled,
    // and lstCross is refilled for the new verse.
    QTest::mouseDClick(cross->viewport(), Qt::LeftButton, {}, cross->visualItemRect(cross->item(0)).center());
    QCOMPARE(f.panel->lstCrossExit->text(), u"Heb 11:3"_s);
    QCOMPARE(f.panel->navigation.VerseReference, u"Hebrews 11:3"_s);
    QVERIFY(f.list(u"lstBook"_s)->isEnabled());
    QVERIFY(cross->count() > 0 && cross->item(0)->text() != u"Heb 11:3"_s);
}

void tst_ScripturePanel::wordSearchMode_data()
{
    QTest::addColumn<QString>("typed"); // empty: Ctrl+F
    QTest::newRow("question mark") << u"?"_s;
    QTest::newRow("slash") << u"/"_s;
    QTest::newRow("Ctrl+F") << QString();
}

void tst_ScripturePanel::wordSearchMode()
{
    QFETCH(QString, typed);
    Fixture f;
    f.panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.panel.get()));
    QLineEdit* input = f.panel->txtInput;
    // Taken before search mode starts, to compare against it afterwards.
    const QColor quickBack = input->palette().color(QPalette::Base);
    if (typed.isEmpty()) {
        f.list(u"lstBook"_s)->setFocus();
        // Ctrl+F from the book list moves the focus to the box and types "?" there.
        QTest::keyClick(f.list(u"lstBook"_s), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(input->hasFocus());
        QCOMPARE(input->text(), u"?"_s);
    } else {
        input->setFocus();
        QTest::keyClicks(input, typed + u"Faith"_s); // not lower-cased, nothing swallowed
        QCOMPARE(input->text(), typed + u"Faith"_s);
    }
    QVERIFY(f.panel->searchMode());
    QVERIFY(f.list(u"lstBibleSearch"_s)->isVisible());
    QVERIFY(!f.panel->txtVerse->isVisible());
    // The box's colour tells word search from quick select, plain or inverted.
    const QColor searchBack = input->palette().color(QPalette::Base);
    QVERIFY(searchBack != quickBack && searchBack != input->palette().color(QPalette::Text));
    QVERIFY(searchBack.red() > searchBack.blue()); // amber

    // Escape leaves search mode and restores quick select: an empty box, its colour, the verse
    // preview and the "Verse" heading.
    QTest::keyClick(input, Qt::Key_Escape);
    QVERIFY(!f.panel->searchMode());
    QVERIFY(input->text().isEmpty());
    QCOMPARE(input->palette().color(QPalette::Base), quickBack);
    QVERIFY(f.panel->txtVerse->isVisible());
    QVERIFY(!f.list(u"lstBibleSearch"_s)->isVisible());
    QCOMPARE(f.panel->lblBibleScriptureHead->text(), u"Verse"_s);
    // "?" after the first character is quick select's, which swallows it.
    QTest::keyClicks(input, u"jn?"_s);
    QCOMPARE(input->text(), u"jn"_s);
    QVERIFY(!f.panel->searchMode());
}

void tst_ScripturePanel::wordSearchPreviewShowAndStep()
{
    Fixture f;
    f.panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.panel.get()));
    QLineEdit* input = f.panel->txtInput;
    QListWidget* results = f.list(u"lstBibleSearch"_s);
    input->setFocus();
    // The leading "?" puts the box in search mode.
    QTest::keyClicks(input, u"?mustard seed"_s);
    // The pause after typing lists the verses.
    QTRY_COMPARE(results->count(), 5);
    QCOMPARE(f.panel->lblBibleScriptureHead->text(), u"Found 5 verses"_s);
    QVERIFY(results->item(0)->text().startsWith(u"Matthew 13:31 - Another parable"_s));
    // Listing the results projects nothing.
    QVERIFY(f.projection.kinds.isEmpty());

    // Enter moves to the results with the first previewed; Enter shows it.
    QTest::keyClick(input, Qt::Key_Return);
    QVERIFY(results->hasFocus());
    QCOMPARE(results->currentRow(), 0);
    QCOMPARE(f.panel->navigation.VerseReference, u"Matthew 13:31"_s);
    QVERIFY(f.projection.kinds.isEmpty());
    QTest::keyClick(results, Qt::Key_Return);
    QCOMPARE(f.projection.titles(), QStringList({u"Matthew 13:31"_s}));

    // A click previews: the lists move, nothing is projected.
    const auto rowCentre = [&](int row) { return results->visualItemRect(results->item(row)).center(); };
    // A single click only previews: the book and verse lists move to the verse, with verse row 19
    // being verse 20, and the projection count stays at one.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QCOMPARE(f.panel->navigation.VerseReference, u"Matthew 17:20"_s);
    QCOMPARE(f.list(u"lstBook"_s)->currentItem()->text(), u"Matthew"_s);
    QCOMPARE(f.list(u"lstVerse"_s)->currentRow(), 19);
    QCOMPARE(f.projection.kinds.size(), 1);
    // A double-click shows it, and next and previous go on from there.
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, rowCentre(1));
    QCOMPARE(f.projection.titles().last(), u"Matthew 17:20"_s);
    QVERIFY(f.panel->navigation.ScriptureShown);
    f.button(u"cmdScroll1"_s)->click();
    QCOMPARE(f.projection.titles().last(), u"Matthew 17:21"_s);
    f.button(u"cmdScroll0"_s)->click();
    f.button(u"cmdScroll0"_s)->click();
    QCOMPARE(f.projection.titles().last(), u"Matthew 17:19"_s);
    QVERIFY(f.panel->searchMode()); // the results stay for another pick

    // A word found nowhere says so; the box keeps the query when it gets the focus back.
    input->setFocus();
    // The box kept the query, so "zz" is appended. Return runs the search at once, and it finds
    // nothing.
    QTest::keyClicks(input, u"zz"_s);
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(results->count(), 0);
    QCOMPARE(f.panel->lblBibleScriptureHead->text(), u"No verse found"_s);
    QCOMPARE(input->text(), u"?mustard seedzz"_s);
}

// For review: VERSALUM_SCREENSHOT names a PNG file to draw the panel into.
void tst_ScripturePanel::translations()
{
    Fixture f;
    TempDocuments docs;
    // Added translations go to a temporary folder. The shipped ones come from the data folder.
    BibleTranslations installed(
        shippedBible(), docs.path() + u"/Translations"_s, sourceDataFolder() + u"/translations"_s);
    installed.scan();
    f.panel->navigation.setTranslations(&installed);
    f.panel->fillTranslations();
    QComboBox* choice = f.panel->cboTranslation;
    // Three translations, with the King James text current.
    QCOMPARE(choice->count(), 3);
    QCOMPARE(choice->currentText(), u"KJV"_s);
    f.panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.panel.get()));
    // enterReference returns an empty string when the reference is found.
    QCOMPARE(f.panel->enterReference(u"john 3 16"_s), QString());
    QVERIFY(f.panel->pressShowVerse());

    // Ctrl+T: the next translation; the shown verse is on the screen in it at once.
    QTest::keyClick(f.list(u"lstBook"_s), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(choice->currentText(), u"RV1909"_s);
    QCOMPARE(f.projection.shown.size(), 2);
    QVERIFY(f.projection.shown.last().text.startsWith(u"Porque de tal manera amó Dios"_s));
    QVERIFY(f.panel->txtVerse->toPlainText().startsWith(u"3:16 - Porque"_s));
    QVERIFY(f.list(u"lstVerse"_s)->currentItem()->text().startsWith(u"16: Porque"_s));
    // Next reads the translation too.
    QVERIFY(f.panel->pressScroll(true));
    QVERIFY(f.panel->navigation.VerseText.startsWith(u"Porque no envió Dios"_s));

    // The word search reads the chosen translation, accents folded.
    f.panel->txtInput->setFocus();
    QTest::keyClicks(f.panel->txtInput, u"?tal manera amo"_s);
    // runSearch is called directly instead of waiting for the pause after typing.
    f.panel->runSearch();
    QCOMPARE(f.panel->lblBibleScriptureHead->text(), u"Found 1 verse"_s);
    QVERIFY(f.list(u"lstBibleSearch"_s)->item(0)->text().contains(u"amó"_s));
    QTest::keyClick(f.panel->txtInput, Qt::Key_Escape);

    // A second translation: both texts and both names on the screen.
    const int web = f.panel->cboSecondTranslation->findData(u"WEB"_s);
    QVERIFY(web > 0);
    f.panel->chooseSecondTranslation(u"WEB"_s);
    QCOMPARE(f.panel->cboSecondTranslation->currentIndex(), web);
    f.panel->pressShowVerse();
    const ProjectedText both = f.projection.shown.last();
    // The title joins both names with " / ", and the texts are joined by a blank line.
    QCOMPARE(both.title, u"John 3:17 (RV1909 / WEB)"_s);
    QVERIFY(both.text.startsWith(u"Porque no envió Dios"_s));
    QVERIFY(both.text.contains(u"\r\n\r\nFor God didn’t send his Son"_s));
    // The preview shows both, each named, as the screen does.
    const QString preview = f.panel->txtVerse->toPlainText();
    QVERIFY2(preview.startsWith(u"3:17 RV1909 - Porque no envió Dios"_s), qPrintable(preview));
    QVERIFY2(preview.contains(u"\n\n3:17 WEB - For God didn"_s), qPrintable(preview));

    // A verse the translation lacks reads as missing, never as another verse.
    f.panel->chooseSecondTranslation(QString());
    QVERIFY(f.panel->chooseTranslation(u"WEB"_s));
    QCOMPARE(f.panel->enterReference(u"acts 8 37"_s), QString());
    // A verse missing from the chosen translation reads "(not in " followed by its code and ")".
    QCOMPARE(f.panel->navigation.VerseText, u"(not in WEB)"_s);
}

void tst_ScripturePanel::translationsWindow()
{
    Fixture f;
    TempDocuments docs;
    BibleTranslations installed(
        shippedBible(), docs.path() + u"/Translations"_s, sourceDataFolder() + u"/translations"_s);
    installed.scan();
    f.panel->navigation.setTranslations(&installed);
    f.panel->fillTranslations();
    // The window and the panel share the installed list and the navigation. The connection refills
    // the panel's combo whenever the window changes the list.
    forTranslations window(installed, f.panel->navigation);
    QObject::connect(
        &window, &forTranslations::translationsChanged, f.panel.get(), [&] { f.panel->fillTranslations(); });
    // One row per translation: column 1 is the code, 2 the language and 3 the verse count.
    QCOMPARE(window.grdTranslations->rowCount(), 3);
    QCOMPARE(window.grdTranslations->item(1, 1)->text(), u"RV1909"_s);
    QCOMPARE(window.grdTranslations->item(1, 2)->text(), u"es"_s);
    QCOMPARE(window.grdTranslations->item(0, 3)->text(), u"31102"_s);
    QVERIFY(!window.cmdRemove->isEnabled()); // the King James text stays

    // A minimal file holding only John 3:16. Chapters 1 and 2 of that book are empty.
    const QString path = writeFile(docs.path() + u"/own.xml"_s,
        "<XMLBIBLE biblename=\"Own Bible\"><BIBLEBOOK bnumber=\"43\"><CHAPTER cnumber=\"1\"/><CHAPTER cnumber=\"2\"/>"
        "<CHAPTER cnumber=\"3\">"
        "<VERS vnumber=\"16\">Own text of John 3:16</VERS></CHAPTER></BIBLEBOOK></XMLBIBLE>");
    QString error;
    // A missing file fails, and the error starts with the file name and ": ".
    QVERIFY(!window.importPath(docs.path() + u"/missing.xml"_s, u"OWN"_s, &error));
    QVERIFY2(error.startsWith(u"missing.xml: "_s), qPrintable(error));
    QVERIFY2(window.importPath(path, u"OWN"_s, &error), qPrintable(error));
    // The import adds a grid row and, through translationsChanged, a combo entry.
    QCOMPARE(window.grdTranslations->rowCount(), 4);
    QCOMPARE(f.panel->cboTranslation->count(), 4);
    QVERIFY(f.panel->chooseTranslation(u"OWN"_s));
    QCOMPARE(f.panel->enterReference(u"john 3 16"_s), QString());
    QCOMPARE(f.panel->navigation.VerseText, u"Own text of John 3:16"_s);
    // John 3:17 is not in the imported text.
    QCOMPARE(f.panel->enterReference(u"john 3 17"_s), QString());
    QCOMPARE(f.panel->navigation.VerseText, u"(not in OWN)"_s);

    // Removing the chosen translation goes back to the King James text.
    window.grdTranslations->selectRow(3);
    QVERIFY(window.cmdRemove->isEnabled());
    QVERIFY(window.removeSelected(&error));
    QCOMPARE(f.panel->cboTranslation->count(), 3);
    QCOMPARE(f.panel->cboTranslation->currentText(), u"KJV"_s);
    // The current verse is still John 3:17, now read from the King James text.
    QVERIFY(f.panel->navigation.VerseText.startsWith(u"For God sent not his Son"_s));
    window.grdTranslations->selectRow(2);
    // moveSelected(-1) moves row 2 up one place, and the panel's combo follows with that
    // translation at index 1.
    window.moveSelected(-1);
    QCOMPARE(f.panel->cboTranslation->itemText(1), u"WEB"_s);
}

void tst_ScripturePanel::screenshot()
{
    // Runs only when the variable names a file.
    const QString path = qEnvironmentVariable("VERSALUM_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("VERSALUM_SCREENSHOT not set");
    Fixture f;
    // A fixed size, so every image comes out the same size.
    f.panel->resize(283, 457);
    f.panel->setShowCrossReferences(true);
    f.pick(u"lstBook"_s, 42);
    f.list(u"lstChap"_s)->setCurrentRow(2);
    f.list(u"lstVerse"_s)->setCurrentRow(15);
    f.button(u"cmdUpdate"_s)->click();
    f.pick(u"lstCross"_s, 1);
    QVERIFY(f.panel->grab().save(path));
    // The word search beside it: the results with the second one previewed whole.
    f.panel->txtInput->setText(u"?mustard seed"_s);
    f.panel->runSearch();
    f.list(u"lstBibleSearch"_s)->setCurrentRow(1);
    // Waits longer than the double-click interval before grabbing, so anything the panel holds
    // back until that interval has passed is drawn.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The second image's name comes from replacing ".png" with "-search.png".
    QVERIFY(f.panel->grab().save(QString(path).replace(u".png"_s, u"-search.png"_s)));
}

QTEST_MAIN(tst_ScripturePanel)
#include "tst_ScripturePanel.moc"
