/*
 * Drives the forScripture rotation window over a modVerses theme in a throwaway data folder. It
 * covers the verse list, the Up, Down and Remove buttons, shuffling, and the theme menu for new,
 * save, load and delete. Name prompts and file dialogs are replaced through the window's
 * askThemeName, chooseSaveFile, chooseOpenFile and chooseThemeToDelete hooks, and confirmations
 * come from queued RecordingMessages answers. Each test then checks list rows, button states,
 * settings and file bytes.
 */
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "information/modVerses.h"
#include "information/widgets/forScripture.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// List rows join reference and text with this no-break space instead of the bar.
const QChar Nbsp(160);

// The rotation window on a theme of n verses "B1 1:1|v1" .. "Bn 1:1|vn".
struct Fixture {
    // For n = 3 the theme is "B1 1:1|v1\r\nB2 1:1|v2\r\nB3 1:1|v3\r\n". Seeding before the window
    // exists makes every shuffle repeatable.
    explicit Fixture(int n = 3)
        : settings(docs.path() + u"settings.ini"_s)
    {
        folders.ProgramDataFolder = docs.path() + u"data/"_s;
        QDir().mkpath(folders.ProgramDataFolder);
        QByteArray bytes;
        for (int i = 1; i <= n; ++i)
            bytes += "B" + QByteArray::number(i) + " 1:1|v" + QByteArray::number(i) + "\r\n";
        writeFile(theme(), bytes);
        verses.ReadVerse();
        verses.seedRandom(7);
        window = std::make_unique<forScripture>(verses, messages, folders.ProgramDataFolder);
        window->show();
    }
    QString theme(const QString& name = u"verses.vrs"_s) const { return folders.ProgramDataFolder + name; }
    QStringList shown() const
    {
        QStringList entries;
        for (int row = 0; row < window->lstScripture->count(); ++row)
            entries << window->lstScripture->item(row)->text();
        return entries;
    }
    // Flags in the order Up, Down, Remove, for example "011" when the first row is selected.
    QString buttons() const
    {
        QString flags;
        for (const QPushButton* b : {window->cmdMove[0], window->cmdMove[1], window->cmdDelete})
            flags += b->isEnabled() ? u'1' : u'0';
        return flags;
    }

    TempDocuments docs;
    DataFolders folders;
    SettingsStore settings;
    RecordingMessages messages;
    modVerses verses {folders, settings, messages};
    std::unique_ptr<forScripture> window;
};
} // namespace

class tst_forScripture : public QObject {
    Q_OBJECT
private slots:
    void listShowsTheTheme()
    {
        Fixture f;
        QCOMPARE(f.shown(),
            (QStringList {u"B1 1:1"_s + Nbsp + u"v1"_s, u"B2 1:1"_s + Nbsp + u"v2"_s, u"B3 1:1"_s + Nbsp + u"v3"_s}));
        // The label shows the theme name without its extension.
        QCOMPARE(f.window->lblCurrentTheme->text(), u"Current theme: verses"_s);
        QCOMPARE(f.window->lstScripture->currentRow(), 0);
        QCOMPARE(f.buttons(), u"011"_s); // Up, Down, Remove
    }

    // The first verse moved down to the end: Down is then disabled, and the file follows each move.
    void moveToTheEnd()
    {
        Fixture f;
        // Two Down clicks carry B1 from row 0 to row 2, and the selection follows it. The file is
        // rewritten after each move.
        f.window->cmdMove[1]->click();
        f.window->cmdMove[1]->click();
        QCOMPARE(f.window->lstScripture->currentRow(), 2);
        QCOMPARE(f.buttons(), u"101"_s);
        QCOMPARE(readFile(f.theme()), QByteArray("B2 1:1|v2\r\nB3 1:1|v3\r\nB1 1:1|v1\r\n"));
        // Back at row 1, all three buttons are enabled again.
        f.window->cmdMove[0]->click();
        QCOMPARE(f.window->lstScripture->currentRow(), 1);
        QCOMPARE(f.buttons(), u"111"_s);
    }

    void removeTheLastVerse_data()
    {
        QTest::addColumn<int>("verses");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("buttons");
        QTest::newRow("last of three") << 3 << QByteArray("B1 1:1|v1\r\nB2 1:1|v2\r\n") << u"011"_s;
        // Removing the only verse empties the file, disables all three buttons and disables the
        // save item, mnuTheme[1].
        QTest::newRow("the only verse") << 1 << QByteArray() << u"000"_s;
    }
    void removeTheLastVerse()
    {
        QFETCH(int, verses);
        Fixture f(verses);
        f.window->lstScripture->setCurrentRow(verses - 1);
        f.messages.answers = {UserMessages::Yes};
        f.window->cmdDelete->click();
        QCOMPARE(f.messages.texts(), QStringList {u"The selected verse will be deleted. Continue?"_s});
        QTEST(readFile(f.theme()), "file");
        QCOMPARE(f.window->lstScripture->count(), verses - 1);
        QTEST(f.buttons(), "buttons");
        QCOMPARE(f.window->mnuTheme[1]->isEnabled(), verses > 1); // nothing to save
    }

    void shuffleKeepsEveryVerseOnce()
    {
        Fixture f(12);
        const QStringList before = f.shown();
        // A shuffle must change the order without losing or repeating a verse, and the file keeps
        // its old order until saved.
        f.window->cmdRandom->click();
        QStringList after = f.shown();
        QVERIFY(after != before);
        std::sort(after.begin(), after.end());
        QStringList sorted = before;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(after, sorted);
        QCOMPARE(f.verses.RotationVerseCount, 12);
        QVERIFY(readFile(f.theme()).startsWith("B1 1:1|v1\r\nB2 1:1|v2\r\n"));
    }

    void newThemeRefusesABadName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("a folder in the name")
            << u"../Easter"_s << QStringList {u"A theme name cannot contain \"/\" or \"\\\"."_s};
        // An empty name from the prompt counts as cancel: no message and no change.
        QTest::newRow("cancelled") << QString() << QStringList {};
    }
    void newThemeRefusesABadName()
    {
        QFETCH(QString, name);
        Fixture f;
        f.window->askThemeName = [&] { return name; };
        f.window->mnuTheme[0]->trigger();
        QTEST(f.messages.texts(), "messages");
        QCOMPARE(f.verses.CurrentTheme(), u"verses.vrs"_s);
        QCOMPARE(f.window->lblCurrentTheme->text(), u"Current theme: verses"_s);
        QCOMPARE(f.window->lstScripture->count(), 3);
    }

    // Save as Advent (a doubled extension from the dialog), then load Easter picked in another folder.
    void themeSwitched()
    {
        Fixture f;
        // The hook receives the proposed "verses.vrs" and answers with a path outside the data
        // folder that has a doubled extension; the save still lands in data/Advent.vrs.
        f.window->chooseSaveFile = [&](const QString& proposed) {
            return proposed == u"verses.vrs"_s ? f.docs.path() + u"Advent.vrs.vrs"_s : QString();
        };
        f.window->mnuTheme[1]->trigger();
        QCOMPARE(readFile(f.theme(u"Advent.vrs"_s)), readFile(f.theme()));
        QCOMPARE(f.window->lblCurrentTheme->text(), u"Current theme: Advent"_s);

        writeFile(f.theme(u"Easter.vrs"_s), "Luke 24:6|He is not here, but is risen\r\n");
        // Loading from another folder reads the data folder's Easter.vrs and records it as Current
        // Theme in the settings.
        f.window->chooseOpenFile = [] { return u"/elsewhere/Easter.vrs"_s; };
        f.window->mnuTheme[2]->trigger();
        QCOMPARE(f.settings.read(SettingsSection::Computer, u"Current Theme"_s), u"Easter.vrs"_s);
        QCOMPARE(f.window->lblCurrentTheme->text(), u"Current theme: Easter"_s);
        QCOMPARE(f.shown(), QStringList {u"Luke 24:6"_s + Nbsp + u"He is not here, but is risen"_s});
        QVERIFY(f.messages.shown.empty());
    }

    // Delete Theme offers the other themes, asks with the theme's name (No by default) and never takes the
    // current theme, which the rotation reads.
    void themeDeleted()
    {
        Fixture f;
        writeFile(f.theme(u"Easter.vrs"_s), "Luke 24:6|He is not here, but is risen\r\n");
        writeFile(f.theme(u"Advent.vrs"_s), "Isaiah 9:6|For unto us a child is born\r\n");
        // The delete item's enabled state is refreshed only when the menu is about to show, so the
        // signal is emitted by hand.
        emit f.window->mnuFile->aboutToShow(); // the item looks at the folder as the menu opens
        QVERIFY(f.window->mnuDeleteTheme->isEnabled());
        QStringList offered;
        f.window->chooseThemeToDelete = [&](const QStringList& names) {
            offered = names;
            return u"Easter"_s;
        };
        f.messages.answers = {UserMessages::No};
        f.window->mnuDeleteTheme->trigger();
        // Only the other themes are offered, without extension and in name order; the current
        // "verses" is left out.
        QCOMPARE(offered, QStringList({u"Advent"_s, u"Easter"_s}));
        QCOMPARE(f.messages.texts(), QStringList {u"Delete the theme \"Easter\"?"_s});
        QCOMPARE(f.messages.shown[0].buttons, UserMessages::Buttons::YesNoDefaultNo);
        QVERIFY(QFile::exists(f.theme(u"Easter.vrs"_s)));
        f.messages.answers = {UserMessages::Yes};
        f.window->mnuDeleteTheme->trigger();
        QVERIFY(!QFile::exists(f.theme(u"Easter.vrs"_s)));
        QVERIFY(QFile::exists(f.theme(u"Advent.vrs"_s)));
        // deleteTheme refuses the current theme, a name with a folder in it and a missing theme.
        // No further message is recorded, so the count stays at 2.
        for (const QString& name : {u"verses"_s, u"../data/Advent"_s, u"Missing"_s})
            QVERIFY2(!f.verses.deleteTheme(name), qPrintable(name));
        QVERIFY(QFile::exists(f.theme()));
        QCOMPARE(f.messages.shown.size(), size_t(2));
    }

    void addedVerseShowsAtOnce()
    {
        Fixture f;
        // The reference's trailing spaces are trimmed, and the window at once shows and selects
        // the new row 3.
        f.verses.AddVerse(u"John 3:16  "_s, u"For God so loved the world"_s);
        QCOMPARE(f.shown().last(), u"John 3:16"_s + Nbsp + u"For God so loved the world"_s);
        QCOMPARE(f.window->lstScripture->currentRow(), 3);
        // Once the window is destroyed, AddVerse still appends, bringing the count to 5.
        f.window.reset();
        f.verses.AddVerse(u"John 1:1"_s, u"In the beginning"_s); // no window left to tell
        QCOMPARE(f.verses.RotationVerseCount, 5);
    }
};

QTEST_MAIN(tst_forScripture)
#include "tst_forScripture.moc"
