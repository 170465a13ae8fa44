// The "Restore…" window: what it lists, a damaged zip that cannot be chosen, and a restore after its question.
#include "SnapshotFixture.h"
#include "backup/SnapshotService.h"
#include "backup/Snapshots.h"
#include "backup/widgets/forRestore.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

class tst_forRestore : public QObject {
    Q_OBJECT
private slots:
    void listsAndRestores();
};

void tst_forRestore::listsAndRestores()
{
    DataSet d;
    int tick = 0;
    // The clock returns Now plus one more second on each call, so every snapshot the store takes
    // gets its own, later time.
    Snapshots store(d.folders, {}, [&tick] { return Now.addSecs(tick++); });
    QCOMPARE(store.take(SnapshotAction::SongImport, u"4 songs"_s).outcome, Snapshots::Outcome::Written);
    // This file has a snapshot-style name in the backups folder but is not an archive; the window
    // must still list it, marked as damaged.
    writeFile(d.backups() + u"2026-12-12_09-00-00_theme-delete.zip"_s, "not a zip");
    // original is taken before the song file is overwritten, so it is what a confirmed restore
    // must bring back; changed is what a declined one must leave.
    const QHash<QString, QByteArray> original = d.files();
    writeFile(d.common() + u"amazing_grace.txt"_s, "Amazing Grace\r\n1. lost words\r\n");
    const QHash<QString, QByteArray> changed = d.files();

    SnapshotService service(store, d.messages);
    QList<int> reloads;
    // The reload callback records each set of parts it is asked to reload, so the test sees which
    // parts a restore reloads and that a declined one reloads none.
    forRestore w({service, d.messages, [&](SnapshotParts parts) { reloads << int(parts); }});
    w.Form_Load();
    QTreeWidget* list = w.lstSnapshots;
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(1), u"importing 4 songs"_s);
    QCOMPARE(list->topLevelItem(0)->text(2), u"4 songs with their hymnal numbers, 2 favourites"_s);
    QCOMPARE(list->topLevelItem(1)->text(1), u"deleting a theme"_s);
    QCOMPARE(list->topLevelItem(1)->text(2), u"Damaged: it is not a zip archive."_s);

    // Selecting the damaged entry must leave Restore disabled; selecting the good one enables it.
    list->setCurrentItem(list->topLevelItem(1));
    QVERIFY(!w.cmdRestore->isEnabled());
    list->setCurrentItem(list->topLevelItem(0));
    QVERIFY(w.cmdRestore->isEnabled());

    // No: nothing happens.
    d.messages.answers = {UserMessages::No};
    w.cmdRestore->click();
    QCOMPARE(d.messages.shown.size(), size_t(1));
    QVERIFY(d.messages.shown[0].text.startsWith(u"Restore the snapshot taken "_s));
    QCOMPARE(d.files(), changed);
    QVERIFY(reloads.isEmpty());

    // Yes: the files come back, the program reloads the songs, and the list shows the snapshot of a moment ago.
    d.messages.answers = {UserMessages::Yes};
    list->setCurrentItem(list->topLevelItem(0));
    w.cmdRestore->click();
    QCOMPARE(d.files(), original);
    QCOMPARE(reloads, QList<int> {int(SnapshotPart::Songs)});
    QCOMPARE(d.messages.shown.back().icon, UserMessages::Icon::Information);
    QVERIFY(d.messages.shown.back().text.startsWith(u"The snapshot was restored."_s));
    // The restore took a snapshot of the state just before it, so the list grows from two entries
    // to three, with that new one on top.
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(0)->text(1), u"restoring the snapshot before importing 4 songs"_s);
}

QTEST_MAIN(tst_forRestore)
#include "tst_forRestore.moc"
