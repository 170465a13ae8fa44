/*
 * Exercises modVerses, the store of verse themes, against a throwaway documents folder. Each test
 * builds its own Fixture with data and program folders, a settings file and recorded messages,
 * then drives reading, moving, removing, shuffling, naming, loading and appending verses. It
 * checks both the in-memory lists and the bytes left on disk. Verses are "reference|text" lines
 * ending in CRLF. RotationVerses is indexed from 1 in file order while themeList is indexed from 0
 * in shown order, and the move and remove checks depend on that difference.
 */
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "information/modVerses.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Member order matters: settings' initializer reads docs.path(), so docs must be declared first.
// The folder paths are only filled in the constructor body, after verses has already been
// constructed with a reference to folders.
struct Fixture {
    Fixture()
        : settings(docs.path() + u"settings.ini"_s)
    {
        // Both paths end in "/" so that data() and the tests can append a bare file name.
        folders.ProgramDataFolder = docs.path() + u"data/"_s;
        folders.ProgramFolder = docs.path() + u"program/"_s;
        // The folders are created up front because every later writeFile and theme save goes into
        // them.
        QDir().mkpath(folders.ProgramDataFolder);
        QDir().mkpath(folders.ProgramFolder);
    }
    QString data(const QString& name) const { return folders.ProgramDataFolder + name; }
    // A theme of n verses "R1|T1" ... made current and read.
    void theme(int n)
    {
        QByteArray bytes;
        for (int i = 1; i <= n; ++i)
            bytes += "R" + QByteArray::number(i) + "|T" + QByteArray::number(i) + "\r\n";
        writeFile(data(u"verses.vrs"_s), bytes);
        verses.ReadVerse();
        verses.fillList();
    }

    TempDocuments docs;
    DataFolders folders;
    SettingsStore settings;
    RecordingMessages messages;
    modVerses verses {folders, settings, messages};
};
} // namespace

class tst_Verses : public QObject {
    Q_OBJECT
private slots:
    void startUpTheme();
    void readKeepsBlankLinesAndReportsMissing();
    void moveFirstDownTwice();
    void removeFirst();
    void shuffleWithFixedSeed();
    void removeAndMoveAfterShuffleActOnTheShownVerse();
    void themeFileName_data();
    void themeFileName();
    void newThemeKeepsVersesUntilSaved();
    void newThemeRefusesPathsAndAsksBeforeEmptying();
    void loadThemeReadsFromDataFolder();
    void addVerseAppends();
};

// Covers three start-up cases: no file at all, a shipped copy in the program folder, and a current
// theme whose file is missing.
void tst_Verses::startUpTheme()
{
    {
        Fixture f;
        // With no theme setting and no file, the default verse plus CRLF becomes the data folder's
        // verses.vrs.
        f.verses.ensureCurrentTheme();
        QCOMPARE(readFile(f.data(u"verses.vrs"_s)), modVerses::DefaultVerse.toLatin1() + "\r\n");
    }
    {
        Fixture f;
        // The shipped verses.vrs in the program folder is copied into the data folder under the
        // current theme's name, Easter.vrs.
        writeFile(f.folders.ProgramFolder + u"verses.vrs"_s, "Shipped|verse\r\n");
        f.settings.write(SettingsSection::Computer, u"Current Theme"_s, u"Easter.vrs"_s);
        f.verses.ensureCurrentTheme();
        QCOMPARE(readFile(f.data(u"Easter.vrs"_s)), QByteArray("Shipped|verse\r\n"));
    }
    {
        // The operator's own verses.vrs is never replaced by the default verse.
        Fixture f;
        writeFile(f.data(u"verses.vrs"_s), "Mine|kept\r\n");
        f.settings.write(SettingsSection::Computer, u"Current Theme"_s, u"Lost.vrs"_s);
        f.verses.ensureCurrentTheme();
        QCOMPARE(readFile(f.data(u"verses.vrs"_s)), QByteArray("Mine|kept\r\n"));
        // The missing theme Lost.vrs is the file that receives the default verse, and no message
        // is shown.
        QCOMPARE(readFile(f.data(u"Lost.vrs"_s)), modVerses::DefaultVerse.toLatin1() + "\r\n");
        QVERIFY(f.messages.shown.empty());
    }
}

void tst_Verses::readKeepsBlankLinesAndReportsMissing()
{
    Fixture f;
    // Four lines: the blank second line stays as an empty entry, and the last line counts even
    // without a line end.
    writeFile(f.data(u"verses.vrs"_s), "A|a\r\n\r\nno bar\r\nB|b");
    f.verses.ReadVerse();
    QCOMPARE(f.verses.RotationVerseCount, 4);
    QCOMPARE(f.verses.RotationVerses[2], QString());
    QCOMPARE(f.verses.RotationVerses[4], u"B|b"_s);
    RotationState rotation;
    // LoadScriptures copies the verses into a RotationState; a line without a bar, such as "no
    // bar", is carried over unchanged.
    f.verses.LoadScriptures(rotation);
    QCOMPARE(rotation.RotationCount, 4);
    QCOMPARE(rotation.RotationItems[3], u"no bar"_s);

    // With the file gone, ReadVerse clears the count and reports exactly one error naming the
    // procedure.
    QFile::remove(f.data(u"verses.vrs"_s));
    f.verses.ReadVerse();
    QCOMPARE(f.verses.RotationVerseCount, 0);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY(f.messages.shown[0].text.startsWith(u"Error in procedure ReadVerse of modVerses\r\nError number: 53"_s));
}

void tst_Verses::moveFirstDownTwice()
{
    Fixture f;
    f.theme(3);
    // moveVerse(index, false) moves down and returns the new list index. R1 goes 0 → 1 → 2; a
    // further move past either end returns -1.
    QCOMPARE(f.verses.moveVerse(0, false), 1);
    QCOMPARE(f.verses.moveVerse(1, false), 2);
    QCOMPARE(f.verses.moveVerse(2, false), -1);
    QCOMPARE(f.verses.moveVerse(0, true), -1);
    QCOMPARE(readFile(f.data(u"verses.vrs"_s)), QByteArray("R2|T2\r\nR3|T3\r\nR1|T1\r\n"));
    QCOMPARE(f.verses.themeList, QStringList({u"R2|T2"_s, u"R3|T3"_s, u"R1|T1"_s}));
    // displayText replaces the bar with a no-break space for showing.
    QCOMPARE(modVerses::displayText(f.verses.themeList[0]), u"R2\u00A0T2"_s);
}

void tst_Verses::removeFirst()
{
    Fixture f;
    f.theme(3);
    // The queued No makes the first removeVerse refuse. The second call has no queued answer left,
    // and the test expects it to go ahead.
    f.messages.answers = {UserMessages::No};
    QVERIFY(!f.verses.removeVerse(0));
    QCOMPARE(f.verses.RotationVerseCount, 3);
    QVERIFY(f.verses.removeVerse(0));
    QCOMPARE(f.messages.shown.back().text, u"The selected verse will be deleted. Continue?"_s);
    QCOMPARE(readFile(f.data(u"verses.vrs"_s)), QByteArray("R2|T2\r\nR3|T3\r\n"));
    QCOMPARE(f.verses.RotationVerseCount, 2);
}

void tst_Verses::shuffleWithFixedSeed()
{
    Fixture f;
    f.theme(6);
    const QByteArray before = readFile(f.data(u"verses.vrs"_s));
    // The same seed must give the same order, and sorting the result must give back the six
    // original verses.
    f.verses.seedRandom(7);
    f.verses.shuffleList();
    const QStringList first = f.verses.themeList;
    f.verses.seedRandom(7);
    f.verses.shuffleList();
    QCOMPARE(f.verses.themeList, first);
    QStringList sorted = first;
    sorted.sort();
    QCOMPARE(sorted, QStringList({u"R1|T1"_s, u"R2|T2"_s, u"R3|T3"_s, u"R4|T4"_s, u"R5|T5"_s, u"R6|T6"_s}));
    QVERIFY(first != sorted); // seed 7 does move them
    // Only the list is shuffled until the theme is saved.
    QCOMPARE(readFile(f.data(u"verses.vrs"_s)), before);
    QCOMPARE(f.verses.RotationVerses[1], u"R1|T1"_s);
    // Saving writes the shuffled list, joined by CRLF with a final CRLF, and reloads
    // RotationVerses from it.
    QVERIFY(f.verses.saveTheme(f.data(u"verses.vrs"_s)));
    QCOMPARE(readFile(f.data(u"verses.vrs"_s)), (first.join(u"\r\n"_s) + u"\r\n"_s).toLatin1());
    QCOMPARE(f.verses.RotationVerses[1], first[0]);

    // RandomBetween is checked over 200 draws to stay within both bounds, inclusive.
    for (int i = 0; i < 200; ++i) {
        const int r = f.verses.RandomBetween(1, 3);
        QVERIFY(r >= 1 && r <= 3);
    }
}

void tst_Verses::removeAndMoveAfterShuffleActOnTheShownVerse()
{
    Fixture f;
    f.theme(6);
    f.verses.seedRandom(7);
    f.verses.shuffleList();
    // The list shows a verse other than file line 1 at its top; that shown verse is the one removed.
    const QString shown = f.verses.themeList[0];
    QVERIFY(shown != u"R1|T1"_s);
    QVERIFY(f.verses.removeVerse(0));
    QCOMPARE(f.verses.RotationVerseCount, 5);
    QVERIFY(!readFile(f.data(u"verses.vrs"_s)).contains(shown.toLatin1()));
    QVERIFY(readFile(f.data(u"verses.vrs"_s)).contains("R1|T1"));

    // Moving a shown verse moves that verse in the file.
    f.verses.shuffleList();
    const int index = int(f.verses.themeList.indexOf(u"R1|T1"_s)) == 0 ? 1 : 0;
    const QString moved = f.verses.themeList[index];
    // at is the 1-based file position of moved, found by searching RotationVerses from index 1.
    const int at = int(std::find(f.verses.RotationVerses.begin() + 1, f.verses.RotationVerses.end(), moved)
        - f.verses.RotationVerses.begin());
    QVERIFY(at >= 2);
    // Moving up returns the 0-based list index of the line above. For example, at = 4 returns 2,
    // and the verse now sits at file position 3.
    QCOMPARE(f.verses.moveVerse(index, true), at - 2);
    QCOMPARE(f.verses.themeList[at - 2], moved);
    QCOMPARE(f.verses.RotationVerses[size_t(at - 1)], moved);
}

void tst_Verses::themeFileName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    // Only the base name is kept, and a doubled extension, whatever its inner case, collapses to
    // one lower-case ".vrs".
    QTest::newRow("doubled extension") << u"/home/x/Easter.vrs.vrs"_s << u"Easter.vrs"_s;
    QTest::newRow("single extension") << u"/tmp/Easter.vrs"_s << u"Easter.vrs"_s;
    QTest::newRow("upper-case doubling") << u"Easter.VRS.vrs"_s << u"Easter.vrs"_s;
}

void tst_Verses::themeFileName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QCOMPARE(modVerses::themeFileName(chosen), expected);
}

void tst_Verses::newThemeKeepsVersesUntilSaved()
{
    Fixture f;
    f.theme(2);
    f.messages.answers = {UserMessages::Yes};
    // With the answer Yes, the current verses stay in the list for the new theme, but nothing is
    // written to Easter.vrs until it is saved.
    QVERIFY(f.verses.newTheme(u"Easter"_s));
    QCOMPARE(f.messages.texts(), QStringList({u"Do you want to include the current Scriptures in the theme?"_s}));
    QCOMPARE(f.verses.CurrentTheme(), u"Easter.vrs"_s);
    QCOMPARE(f.verses.themeList.size(), 2);
    QCOMPARE(readFile(f.data(u"Easter.vrs"_s)), QByteArray());
    // A save path outside the data folder with a doubled extension still writes the data folder's
    // Easter.vrs.
    QVERIFY(f.verses.saveTheme(u"/elsewhere/Easter.vrs.vrs"_s));
    QCOMPARE(readFile(f.data(u"Easter.vrs"_s)), QByteArray("R1|T1\r\nR2|T2\r\n"));

    // With the answer No, the new theme starts empty; an empty name is refused.
    f.messages.answers = {UserMessages::No};
    QVERIFY(f.verses.newTheme(u"Advent"_s));
    QVERIFY(f.verses.themeList.isEmpty());
    QCOMPARE(f.verses.RotationVerseCount, 0);
    QVERIFY(!f.verses.newTheme(QString()));
}

void tst_Verses::newThemeRefusesPathsAndAsksBeforeEmptying()
{
    Fixture f;
    f.theme(2);
    // A name with a path separator is refused with a message, and the current theme does not
    // change.
    QVERIFY(!f.verses.newTheme(u"../outside"_s));
    QCOMPARE(f.messages.shown.back().text, u"A theme name cannot contain \"/\" or \"\\\"."_s);
    QCOMPARE(f.verses.CurrentTheme(), u"verses.vrs"_s);
    f.messages.answers = {UserMessages::No};
    // An existing name draws a warning, and answering No leaves that file's bytes intact.
    QVERIFY(!f.verses.newTheme(u"verses"_s));
    QVERIFY(f.messages.shown.back().text.startsWith(u"The theme \"verses\" already exists."_s));
    QCOMPARE(readFile(f.data(u"verses.vrs"_s)), QByteArray("R1|T1\r\nR2|T2\r\n"));
}

void tst_Verses::loadThemeReadsFromDataFolder()
{
    Fixture f;
    f.theme(1);
    writeFile(f.data(u"Easter.vrs"_s), "E|e\r\n");
    writeFile(f.docs.path() + u"other/Easter.vrs"_s, "Other|o\r\n");
    // Only the file name of the chosen path is used: the data folder's Easter.vrs is read, not the
    // copy in "other".
    f.verses.loadTheme(f.docs.path() + u"other/Easter.vrs"_s);
    QCOMPARE(f.verses.CurrentTheme(), u"Easter.vrs"_s);
    QCOMPARE(f.verses.themeList, QStringList({u"E|e"_s}));

    writeFile(f.docs.path() + u"other/Nowhere.vrs"_s, "N|n\r\n");
    // Nowhere.vrs exists only outside the data folder, so the list ends empty with one ReadVerse
    // error.
    f.verses.loadTheme(f.docs.path() + u"other/Nowhere.vrs"_s);
    QVERIFY(f.verses.themeList.isEmpty());
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QVERIFY(f.messages.shown[0].text.startsWith(u"Error in procedure ReadVerse"_s));
}

void tst_Verses::addVerseAppends()
{
    Fixture f;
    writeFile(f.data(u"verses.vrs"_s), "A|a"); // edited by hand, no final line end
    f.verses.ReadVerse();
    // Trailing spaces are trimmed from the reference, and a line end is added before the appended
    // line because the file lacked one.
    f.verses.AddVerse(u"John 3:16   "_s, u"For God so loved the world"_s);
    QCOMPARE(f.verses.RotationVerseCount, 2);
    QCOMPARE(readFile(f.data(u"verses.vrs"_s)), QByteArray("A|a\r\nJohn 3:16|For God so loved the world\r\n"));
}

QTEST_GUILESS_MAIN(tst_Verses)
#include "tst_Verses.moc"
