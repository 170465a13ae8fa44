// The console on the real song library and the real dispatcher (without projection windows).
#include "../songs/SongFixture.h"
#include "SongPanelControls.h"
#include "app/SongBookLibrary.h"
#include "base/ErrorReport.h"
#include "console/InterfaceColors.h"
#include "console/widgets/SongPanel.h"
#include "console/widgets/forControl.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "ui/ThemedButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_ConsoleSongBook : public QObject {
    Q_OBJECT
private slots:
    void findShowAndRecord();
};

void tst_ConsoleSongBook::findShowAndRecord()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    lib.settings->writeBool(SettingsSection::Display, u"Show Key On Projector"_s, true);
    NoProgress progress;
    SongBookLibrary library(*lib.book, lib.messages, progress);
    InterfaceColors colors;
    InterfaceSettings settings;
    ScreenSettings screen;
    ProjectionState state;
    ProjectionDispatcher dispatcher(screen, state, *lib.settings, lib.messages);
    forControl console(ConsoleServices {*lib.settings, lib.folders, lib.messages, colors, settings, &library});
    console.attachProjection(dispatcher, state);
    console.Form_Load(u"FAST"_s);
    console.UpdateFormColors();
    console.ShowControlPanel(false);
    QApplication::setActiveWindow(&console);
    QVERIFY(QTest::qWaitForWindowActive(&console));
    SongPanelControls p(*console.songPanel());
    QCOMPARE(p.lstTitle->count(), 3);
    QCOMPARE(p.cboNumber[0]->itemText(0), u"---"_s);
    QVERIFY(QFile::exists(lib.book->lyricsFile()));

    // A remembered line finds the hymn; Enter, Enter picks it; Alt+1 and Alt+N put it on the screen.
    QTest::keyClick(&console, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), p.txtSearch);
    QTest::keyClicks(p.txtSearch, u"wretch"_s);
    QCOMPARE(p.lstSearch->count(), 1);
    QTest::keyClick(p.txtSearch, Qt::Key_Return);
    QTest::keyClick(p.lstSearch, Qt::Key_Return);
    QCOMPARE(p.lstTitle->currentItem()->text(), u"Amazing Grace"_s);
    QCOMPARE(p.txtKey->text(), u"G"_s);
    QCOMPARE(p.cboNumber[0]->currentText(), u"012"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::AltModifier);
    ProjectedText shown = dispatcher.contentFor(1, ContentKind::SongVerse);
    QCOMPARE(shown.title, u"Amazing Grace (Key: G)"_s);
    QCOMPARE(shown.text, u"Amazing grace how sweet the sound\r\nThat saved a wretch like me\r\n"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(p.selection.SongPartKind(), u"C"_s);
    QCOMPARE(dispatcher.contentFor(1, ContentKind::SongChorus).text, u"Praise the Lord\r\n"_s);
    QCOMPARE(dispatcher.contentFor(1, ContentKind::SongChorus).songNumbers[0], u"012"_s);

    // One usage line for the two parts of one song.
    const QString usage = lib.book->usageFile(QDate::currentDate().year());
    QCOMPARE(TextLines::read(usage).size(), 1);
    QVERIFY(TextLines::read(usage).first().endsWith(u" - Amazing Grace"_s));

    // The key typed into the box is stored in the song's index line.
    p.txtKey->setFocus();
    p.txtKey->selectAll();
    QTest::keyClicks(p.txtKey, u"BB"_s);
    QTest::keyClick(p.txtKey, Qt::Key_Return);
    QCOMPARE(p.txtKey->text(), u"Bb"_s);
    QVERIFY(lib.indexLines().contains(u"Amazing Grace\t[12,5,0,Bb]"_s));

    // Favourites reach favorites.txt.
    p.cmdFav[0]->click();
    QCOMPARE(TextLines::read(lib.folders.ProgramDataFolder + u"favorites.txt"_s), QStringList {u"Amazing Grace"_s});
    QVERIFY2(lib.messages.shown.empty(), qPrintable(lib.messages.texts().join(u'\n')));

    // A key typed without Enter is stored before the shutdown hears of the closing, not on a later
    // focus change while the windows are torn down.
    p.txtKey->setFocus();
    p.txtKey->selectAll();
    QTest::keyClicks(p.txtKey, u"D"_s);
    QStringList indexAtClosing;
    connect(&console, &forControl::closing, this, [&] { indexAtClosing = lib.indexLines(); });
    console.close();
    QVERIFY(indexAtClosing.contains(u"Amazing Grace\t[12,5,0,D]"_s));
}

QTEST_MAIN(tst_ConsoleSongBook)
#include "tst_ConsoleSongBook.moc"
