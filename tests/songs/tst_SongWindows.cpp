/*
 * Drives the song windows through their widgets: the Hymnals window (forSongBookInfo), built by
 * HymnalFixture over a loaded three-song library, and the song manager (forUpdate), built inside
 * each test. Each test finds controls by object name, clicks or types into them, and then checks
 * three things: the recorded messages, the settings store, and the files written into the
 * fixture's folders. Dialogs that would wait for a user are replaced through function members
 * (chordsOpened, chooseReportRange, chooseReportFile, chooseImportFiles), which are set before the
 * action that opens them. Every test loads the library before building a window and calls
 * Form_Load before touching any control.
 */
#include "SongFixture.h"
#include "projection/ScreenSettings.h"
#include "songs/UsageReport.h"
#include "songs/widgets/forChords.h"
#include "songs/widgets/forSongBookInfo.h"
#include "songs/widgets/forUpdate.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// Gives each test a fresh loaded library, settings and Hymnals window; the window is made on the
// heap and deleted in the destructor, so no state carries over between tests.
struct HymnalFixture : SongLibraryFixture {
    ScreenSettings screens;
    forSongBookInfo* window;
    HymnalFixture()
    {
        threeSongs();
        load();
        // The test later reads screens to see what Save applied, for example DisplaySongNumbers.
        window = new forSongBookInfo({*book, *settings, screens, messages, folders.songUsageFolder()});
        window->Form_Load({0, 0});
    }
    ~HymnalFixture() { delete window; }
    // Returns null when no child has that object name; callers dereference it directly, so a
    // renamed control fails as a crash rather than as a comparison.
    template <typename T> T* child(const QString& name) const { return window->findChild<T*>(name); }
    // Indexes are zero-based, so box("chkScreen", 2) is the chkScreen2 box of song book #3.
    QCheckBox* box(const QString& name, int i) const { return child<QCheckBox>(name + QString::number(i)); }
    // Saves through the menu action, as a user would, so the window's own checks run before
    // anything is written.
    void save() { window->findChild<QAction*>(u"mnuSave"_s)->trigger(); }
};
} // namespace

class tst_SongWindows : public QObject {
    Q_OBJECT
private slots:
    void hymnalBookBoxes();
    void hymnalNames_data();
    void hymnalNames();
    void managerTypesAndSavesASong();
    void managerEditsTheChords();
    void managerTellsOfARename_data();
    void managerTellsOfARename();
    void importDialogFiltersAndFolder();
    void usageReportSavedForTheRange();
};

// The projector allows two books at most, and the song number setting depends on at least one book
// being shown there.
void tst_SongWindows::hymnalBookBoxes()
{
    HymnalFixture h;
    // Books 1 and 2 show their numbers on the projector by default: a third is refused.
    QVERIFY(h.box(u"chkScreen"_s, 0)->isChecked() && h.box(u"chkScreen"_s, 1)->isChecked());
    // Clicking the third box must be undone by the window and reported, not accepted.
    h.box(u"chkScreen"_s, 2)->click();
    QCOMPARE(h.messages.texts(), QStringList {u"The projector screen can only show two song books."_s});
    QVERIFY(!h.box(u"chkScreen"_s, 2)->isChecked());
    // Leaving the song tab takes the book off the projector too.
    h.box(u"chkSong"_s, 1)->click();
    QVERIFY(!h.box(u"chkScreen"_s, 1)->isChecked());
    // Unticking a song box marks the book settings as changed even before Save.
    QVERIFY(h.window->BookSettingsChanged);
    // With no projector box left, "Display Song Numbers" is saved false even when its box is checked.
    h.box(u"chkScreen"_s, 0)->click();
    // Taking the last book off the projector has already unticked the song number box; the next
    // click ticks it again, to show that Save overrides it.
    QVERIFY(!h.child<QCheckBox>(u"chkSongNum"_s)->isChecked());
    h.child<QCheckBox>(u"chkSongNum"_s)->click();
    h.save();
    QVERIFY(!h.screens.DisplaySongNumbers);
    QCOMPARE(h.settings->read(SettingsSection::Display, u"Display Song Numbers"_s), u"False"_s);
    QCOMPARE(h.settings->read(SettingsSection::Display, u"Use Book #2"_s), u"False"_s);
    // A successful save clears Changed.
    QVERIFY(!h.window->Changed);
}

void tst_SongWindows::hymnalNames_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QStringList>("saved");
    // Names are trimmed and each word is capitalised, so " red book " is saved as "Red Book" and
    // "green BOOK" as "Green Book".
    QTest::newRow("title case") << QStringList {u" red book "_s, u"green BOOK"_s, u"No Book"_s} << QString()
                                << QStringList {u"Red Book"_s, u"Green Book"_s, u"No Book"_s};
    // "no book" becomes "No Book", and two books may share that name; any other repeat is refused
    // regardless of case, as the next rows show.
    QTest::newRow("two No Book") << QStringList {u"Hymns"_s, u"no book"_s, u"No Book"_s} << QString()
                                 << QStringList {u"Hymns"_s, u"No Book"_s, u"No Book"_s};
    QTest::newRow("book 2 blank")
        << QStringList {u"A"_s, u"  "_s, u"C"_s}
        << u"Please do not leave song book #2 blank. If there is no name for this book, enter the name 'No Book'."_s
        << QStringList();
    QTest::newRow("1 and 2 equal") << QStringList {u"Hymns"_s, u"hymns"_s,
        u"C"_s} << u"The names of song books #1 and #2 are the same. Please change one of them so they are different."_s
                                   << QStringList();
    QTest::newRow("1 and 3 equal")
        << QStringList {u"Hymns"_s, u"B"_s, u"HYMNS"_s}
        << u"The names of song books #1 and #3 are the same. Please change one of them so they are different."_s
        << QStringList();
    QTest::newRow("2 and 3 equal")
        << QStringList {u"A"_s, u"Hymns"_s, u"Hymns"_s}
        << u"The names of song books #2 and #3 are the same. Please change one of them so they are different."_s
        << QStringList();
}

void tst_SongWindows::hymnalNames()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QStringList, saved);
    HymnalFixture h;
    // The bytes are kept so that a refused save can be shown to leave the book file exactly as it
    // was.
    const QByteArray before = readFile(h.book->bookFile());
    for (int i = 0; i < 3; ++i)
        h.child<QLineEdit>(u"txtName%1"_s.arg(i))->setText(typed[i]);
    h.save();
    if (message.isEmpty()) {
        QVERIFY(h.messages.shown.empty());
        // The book file holds one name per line, in book order.
        QCOMPARE(TextLines::read(h.book->bookFile()), saved);
        // The in-memory names are checked too, at index 1, so the save updates the loaded book as
        // well as the file.
        QCOMPARE(h.book->bookNames()[1], saved[1]);
    } else {
        QCOMPARE(h.messages.texts(), QStringList {message});
        QCOMPARE(readFile(h.book->bookFile()), before);
    }
}

void tst_SongWindows::managerTypesAndSavesASong()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    lib.load();
    forUpdate manager(*lib.book, lib.folders, lib.messages);
    manager.Form_Load(0, QApplication::font(), {0, 0});
    // Opening the manager marks the song book as having the manager open.
    QVERIFY(lib.book->songManagerOpen());
    // The title counts the loaded songs; after the save it counts four.
    QCOMPARE(manager.windowTitle(), u"Songs - 3 total songs"_s);
    // New empties the boxes and makes them editable, which the next check confirms.
    manager.findChild<QAction*>(u"mnuNew"_s)->trigger();
    auto* verses = manager.findChild<QPlainTextEdit*>(u"txtSong"_s);
    auto* chorus = manager.findChild<QPlainTextEdit*>(u"txtChorus"_s);
    QVERIFY(!verses->isReadOnly() && verses->isEnabled());
    // Tab at the start of a later line marks a continuation; elsewhere it moves on.
    verses->setFocus();
    QTest::keyClicks(verses, u"1. A long first line"_s);
    QTest::keyClick(verses, Qt::Key_Return);
    // Here the Tab lands at the start of the second line, so it is typed into the text instead of
    // moving focus.
    QTest::keyClick(verses, Qt::Key_Tab);
    QTest::keyClicks(verses, u"that goes on"_s);
    QCOMPARE(verses->toPlainText(), u"1. A long first line\n\tthat goes on"_s);
    chorus->setPlainText(u"Sing it again"_s);
    // Without a title the save is refused and what was typed stays.
    auto* save = manager.findChild<QPushButton*>(u"cmdSave0"_s);
    save->click();
    QCOMPARE(lib.messages.texts(), QStringList {u"The song must have a title."_s});
    // The refused save keeps the typed verses and does not clear them.
    QCOMPARE(verses->toPlainText(), u"1. A long first line\n\tthat goes on"_s);
    manager.findChild<QLineEdit*>(u"txtTitle"_s)->setText(u"typed in the manager"_s);
    save->click();
    // Still only the one message from the refused save: a successful save shows nothing.
    QCOMPARE(lib.messages.shown.size(), size_t(1));
    QCOMPARE(manager.windowTitle(), u"Songs - 4 total songs"_s);
    QVERIFY(!manager.editing());
    auto* list = manager.findChild<QListWidget*>(u"lstTitle"_s);
    // The title is stored in title case: "typed in the manager" becomes "Typed In The Manager".
    QCOMPARE(list->currentItem()->text(), u"Typed In The Manager"_s);
    QCOMPARE(chorus->toPlainText(), u"Sing it again"_s); // shown again from the stored file
    QVERIFY(chorus->isReadOnly());
    // The file name is the lowercased title with underscores for spaces. The file is written with
    // CRLF: the title, the verses, a blank line, then the chorus after "Chorus: ".
    QCOMPARE(readFile(lib.common() + u"typed_in_the_manager.txt"_s),
        QByteArray("Typed In The Manager\r\n1. A long first line\r\n\tthat goes on\r\n\r\nChorus: Sing it again\r\n"));
}

// The chords window: a sheet that cannot be read is refused naming its line, the preview moves the chords to
// the key asked for, Save keeps the sheet beside the song file and leaves the song file as it was.
void tst_SongWindows::managerEditsTheChords()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    lib.load();
    const QByteArray songFile = readFile(lib.common() + u"amazing_grace.txt"_s);
    forUpdate manager(*lib.book, lib.folders, lib.messages);
    manager.Form_Load(0, QApplication::font(), {0, 0});
    auto* list = manager.findChild<QListWidget*>(u"lstTitle"_s);
    // If no item starts with that text, value(0) gives null and no song is selected.
    list->setCurrentItem(list->findItems(u"Amazing Grace"_s, Qt::MatchStartsWith).value(0));
    QString opened, preview;
    int result = -1;
    // The manager hands over the chords window before it runs. The zero-delay timer defers the
    // steps until events are processed, so they run while the window is open. Using the window as
    // the context drops them if the window is destroyed first.
    manager.chordsOpened = [&](forChords& window) {
        QTimer::singleShot(0, &window, [&] {
            auto* text = window.findChild<QPlainTextEdit*>(u"txtChords"_s);
            auto* save = window.findChild<QPushButton*>(u"cmdSave"_s);
            opened = text->toPlainText();
            text->setPlainText(u"[G]Amazing grace\n"_s);
            // A chord line outside any part is refused with a message, and the window stays open.
            save->click();
            QVERIFY(window.isVisible());
            text->setPlainText(u"{key: G}\n{start_of_verse: V1}\n[G]Amazing [D/F#]grace\n{end_of_verse}\n"_s);
            // Setting the key refreshes the preview. From G to Bb is three semitones up, so G
            // becomes Bb and D/F# becomes F/A (D to F, F# to A).
            window.findChild<QLineEdit*>(u"txtShowKey"_s)->setText(u"Bb"_s);
            preview = window.findChild<QPlainTextEdit*>(u"txtPreview"_s)->toPlainText();
            save->click();
            // The second sheet is valid, so Save closes the window as accepted.
            result = window.result();
        });
    };
    manager.findChild<QAction*>(u"mnuChords"_s)->trigger();
    // A song without chords starts from its words, part by part.
    QVERIFY2(opened.startsWith(u"{start_of_verse: V1}\nAmazing grace how sweet the sound\n"_s)
            && opened.contains(u"{start_of_chorus: C1}\nPraise the Lord\n"_s),
        qPrintable(opened));
    // The only message is the refusal; the accepted save showed none.
    QCOMPARE(lib.messages.shown.size(), size_t(1));
    QVERIFY2(lib.messages.shown[0].text.contains(u"Line 1: \"[G]Amazing grace\" is outside any part"_s),
        qPrintable(lib.messages.shown[0].text));
    QCOMPARE(preview, u"Key: Bb\n\nV1\nBb      F/A\nAmazing grace"_s);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(readFile(lib.common() + u"amazing_grace.chords"_s),
        QByteArray("{key: G}\n{start_of_verse: V1}\n[G]Amazing [D/F#]grace\n{end_of_verse}\n"));
    // Saving chords writes only the .chords file beside the song.
    QCOMPARE(readFile(lib.common() + u"amazing_grace.txt"_s), songFile);
}

void tst_SongWindows::managerTellsOfARename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("told"); // old and new title; empty: nothing told
    // The title is title-cased before it is reported, so the signal carries "Amazing Grace Of
    // God".
    QTest::newRow("a new title") << u"amazing grace of god"_s
                                 << QStringList {u"Amazing Grace"_s, u"Amazing Grace Of God"_s};
    QTest::newRow("the same title") << u"Amazing Grace"_s << QStringList {};
    // A title that belongs to another song is refused, so no rename is reported.
    QTest::newRow("another song's title: refused") << u"It Is Well"_s << QStringList {};
}

// What holds songs by title (the service order) learns of a rename the manager saved, and only of that.
void tst_SongWindows::managerTellsOfARename()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, told);
    SongLibraryFixture lib;
    lib.threeSongs();
    lib.load();
    forUpdate manager(*lib.book, lib.folders, lib.messages);
    manager.Form_Load(0, QApplication::font(), {0, 0});
    // The spy records each emission's arguments: argument 0 is the old title and argument 1 is the
    // new one.
    QSignalSpy renamed(&manager, &forUpdate::songRenamed);
    // Row 0 is Amazing Grace, which the expected old titles rely on.
    manager.findChild<QListWidget*>(u"lstTitle"_s)->setCurrentRow(0);
    manager.findChild<QAction*>(u"mnuRename"_s)->trigger();
    manager.findChild<QLineEdit*>(u"txtTitle"_s)->setText(typed);
    manager.findChild<QPushButton*>(u"cmdSave0"_s)->click();
    if (told.isEmpty()) {
        QCOMPARE(renamed.count(), 0);
        return;
    }
    QCOMPARE(renamed.count(), 1);
    QCOMPARE(renamed.at(0).at(0).toString(), told.at(0));
    QCOMPARE(renamed.at(0).at(1).toString(), told.at(1));
}

// The Hymnals window's report: the dates asked, an empty range said in words, the file written whole.
void tst_SongWindows::usageReportSavedForTheRange()
{
    HymnalFixture h;
    const QString korean = u"\uC8FC \uD558\uB098\uB2D8"_s;
    // Both uses fall on 2027-03-07, outside the first range asked for.
    h.book->UpdateUsage(u"Amazing Grace"_s, QDate(2027, 3, 7));
    h.book->UpdateUsage(korean, QDate(2027, 3, 7));
    std::pair<QDate, QDate> range {QDate(2027, 1, 1), QDate(2027, 2, 1)};
    QString suggested;
    const QString target = h.programDir.path() + u"/report.csv"_s;
    // The lambda reads range by reference, so changing range later changes what the next click is
    // given.
    h.window->chooseReportRange = [&](QWidget*) { return std::optional {range}; };
    // Records the file name the window offers, and answers with the path inside the fixture's
    // folder.
    h.window->chooseReportFile = [&](const QString& offered, QWidget*) {
        suggested = offered;
        return target;
    };
    h.child<QPushButton>(u"cmdReport"_s)->click();
    QCOMPARE(
        h.messages.texts(), QStringList {u"No song was recorded in the usage log from 2027-01-01 to 2027-02-01."_s});
    // For an empty range only the message is shown, and no file is written.
    QVERIFY(!QFile::exists(target));

    h.messages.shown.clear();
    // With the dates given in the wrong order, the report still runs from the earlier date to the
    // later one, as the suggested name shows.
    range = {QDate(2027, 12, 31), QDate(2027, 3, 7)}; // given backwards
    h.child<QPushButton>(u"cmdReport"_s)->click();
    QVERIFY(suggested.endsWith(u"Song Usage Report 2027-03-07 to 2027-12-31.csv"_s));
    // mid(3) skips the UTF-8 byte order mark. The columns are title, book numbers, CCLI, author,
    // count and dates. The second title is not in the library, so its detail fields stay empty.
    QCOMPARE(QString::fromUtf8(readFile(target).mid(3)),
        UsageReport::Header + u"\r\nAmazing Grace,Red Book 12; Green Book 5,,,1,2027-03-07\r\n"_s + korean
            + u",,,,1,2027-03-07\r\n"_s);
    QVERIFY(h.messages.texts().value(0).startsWith(u"The usage report of 2 songs from 2027-03-07 to 2027-12-31"_s));
}

QTEST_MAIN(tst_SongWindows)
// Every song format is offered at once (OpenSong files have no extension), and the dialog opens where the
// last import came from.
void tst_SongWindows::importDialogFiltersAndFolder()
{
    // The all-files pattern comes first, so files without an extension are listed.
    QVERIFY(forUpdate::importFilter().startsWith(u"All song files (*);;"_s));
    for (const QString& pattern : {u"*.txt"_s, u"*.xml"_s, u"*.cho"_s, u"*.chopro"_s, u"*.crd"_s, u"*.pro"_s})
        QVERIFY2(forUpdate::importFilter().contains(pattern), qPrintable(pattern));
    SongLibraryFixture lib;
    lib.threeSongs();
    lib.load();
    QTemporaryDir exports;
    const QString chosen = writeFile(exports.path() + u"/one.txt"_s, "Exported Song\r\n1. A\r\nB\r\n");
    {
        forUpdate manager(*lib.book, lib.folders, lib.messages);
        manager.Form_Load(0, QApplication::font(), {0, 0});
        manager.chooseImportFiles = [&](QWidget*) { return QStringList {chosen}; };
        manager.findChild<QAction*>(u"mnuImport"_s)->trigger();
        QCOMPARE(lib.messages.texts(), QStringList {u"1 song has been added to the song book."_s});
    }
    forUpdate again(*lib.book, lib.folders, lib.messages);
    // A new manager offers the folder that the last imported file came from.
    QCOMPARE(again.importFolder(), QDir(exports.path()).absolutePath());
    QDir(exports.path()).removeRecursively();
    QVERIFY(again.importFolder() != QDir(exports.path()).absolutePath()); // a folder gone is not offered
}

#include "tst_SongWindows.moc"
