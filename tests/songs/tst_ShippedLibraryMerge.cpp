// A newer program's song index merged into the church's own: the church's songs, numbers and keys kept,
// the new shipped songs added once, their files taken from the shipped archive when the library is read.
#include "SongFixture.h"
#include "backup/SnapshotPort.h"
#include "songs/ShippedLibraryMerge.h"

#include <QFile>
#include <QTest>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// Builds a zip archive at path holding each name/bytes pair as an entry, replacing any file
// already there; returns false if the archive cannot be opened, an entry cannot be added, or
// closing fails.
bool makeZip(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    QFile::remove(path);
    int error = 0;
    // ZIP_TRUNCATE together with the removal above makes the archive hold only the listed entries.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, bytes] : entries) {
        // libzip keeps the buffer until the archive is closed: hand it a copy it frees itself.
        void* copy = malloc(size_t(bytes.size()) + 1);
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        // The final 1 tells libzip to free the malloc'd copy itself, so the QByteArray may go away
        // before zip_close writes the data.
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0)
            return false;
    }
    // Entries are only written to disk here; a failed close means the archive is not usable.
    return zip_close(archive) == 0;
}

// Snapshot port that takes no snapshot and only records each action requested, so a test can check
// whether a merge asked for a backup and how often.
class RecordingSnapshots : public SnapshotPort {
public:
    std::vector<SnapshotAction> taken;
    void before(SnapshotAction action, const QString&) override { taken.push_back(action); }
};

} // namespace

class tst_ShippedLibraryMerge : public QObject {
    Q_OBJECT
private slots:
    void newSongs_data();
    void newSongs();
    void mergedLibraryIsRead();
    void message();
};

// Each row feeds the user's index lines, the shipped index lines, the lines recorded at the last
// merge, and the lines the merge should append.
void tst_ShippedLibraryMerge::newSongs_data()
{
    QTest::addColumn<QStringList>("user");
    QTest::addColumn<QStringList>("shipped");
    QTest::addColumn<QStringList>("lastMerged"); // "none": no record of an earlier merge
    QTest::addColumn<QStringList>("added");

    const QStringList none {u"none"_s};
    QTest::newRow("a new song keeps its numbers and key")
        << QStringList {u"Amazing Grace\t[1,0,0,G]"_s}
        << QStringList {u"Amazing Grace\t[1,0,0,G]"_s, u"Be Thou My Vision\t[2,5,0,Eb]"_s} << none
        << QStringList {u"Be Thou My Vision\t[2,5,0,Eb]"_s};
    // Numbers are checked per column: the shipped 2 in column one and 7 in column three collide
    // with Our Anthem's [2,0,7], so both become 0, while 5 stays free.
    QTest::newRow("the user's numbers and names win")
        << QStringList {u"Amazing Grace\t[40,0,0,G]"_s, u"Our Anthem\t[2,0,7,A]"_s}
        << QStringList {u"Amazing Grace\t[1,0,0,G]"_s, u"Be Thou My Vision\t[2,5,7,Eb]"_s} << none
        << QStringList {u"Be Thou My Vision\t[0,5,0,Eb]"_s};
    QTest::newRow("a title in other letter case is the same song")
        << QStringList {u"AMAZING grace\t[0,0,0,-]"_s} << QStringList {u"Amazing Grace\t[1,0,0,G]"_s} << none
        << QStringList {};
    // Clashes among the new songs count too: A Song takes 3 first, so B Song's 3 becomes 0.
    QTest::newRow("two new songs with one number: the first keeps it")
        << QStringList {} << QStringList {u"A Song\t[3,0,0,-]"_s, u"B Song\t[3,4,0,-]"_s} << none
        << QStringList {u"A Song\t[3,0,0,-]"_s, u"B Song\t[0,4,0,-]"_s};
    // Rock Of Ages was in the last merged index but is missing from the user's, so it counts as
    // deleted; New Hymn was never merged before and is added.
    QTest::newRow("a song the user removed since the last merge stays away")
        << QStringList {u"Amazing Grace\t[1,0,0,G]"_s}
        << QStringList {u"Amazing Grace\t[1,0,0,G]"_s, u"Rock Of Ages\t[2,0,0,-]"_s, u"New Hymn\t[3,0,0,C]"_s}
        << QStringList {u"Amazing Grace\t[1,0,0,G]"_s, u"Rock Of Ages\t[2,0,0,-]"_s}
        << QStringList {u"New Hymn\t[3,0,0,C]"_s};
    // Lines without a tab or with a blank title are dropped; a missing bracket gets [0,0,0,-]. The
    // user's unnamed line does not reserve 5, so Fine keeps it with its empty key.
    QTest::newRow("lines that are no songs are left out")
        << QStringList {u"broken line"_s, u"\t[5,0,0,-]"_s}
        << QStringList {u"x"_s, u"   \t[1,0,0,-]"_s, u"No Bracket\t"_s, u"Fine\t[5,0,0,]"_s} << none
        << QStringList {u"No Bracket\t[0,0,0,-]"_s, u"Fine\t[5,0,0,]"_s};
}

void tst_ShippedLibraryMerge::newSongs()
{
    QFETCH(QStringList, user);
    QFETCH(QStringList, shipped);
    QFETCH(QStringList, lastMerged);
    QFETCH(QStringList, added);
    // The "none" row value stands for the absence of an earlier merge record, passed as nullopt.
    const std::optional<QStringList> last
        = lastMerged == QStringList {u"none"_s} ? std::nullopt : std::optional<QStringList>(lastMerged);
    QCOMPARE(ShippedLibraryMerge::newSongs(user, shipped, last).lines, added);
}

// The whole road: the church's library, a newer shipped index and archive, the merge, the next read.
void tst_ShippedLibraryMerge::mergedLibraryIsRead()
{
    SongLibraryFixture lib;
    lib.threeSongs(); // Amazing Grace [12,5,0,G], Holy Holy Holy [7,12,3,-], It Is Well [0,0,12,Bb]
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // Raw bytes are kept so the later check can prove the church's lines were not rewritten.
    const QByteArray before = readFile(lib.book->songIndexFile());
    const QString shipped = lib.folders.ProgramFolder + u"songV2.dta"_s;
    TextLines::write(shipped,
        {u"Amazing Grace\t[1,0,0,G]"_s, u"Holy Holy Holy\t[2,0,0,D]"_s, u"Great Is Thy Faithfulness\t[12,3,0,D]"_s});
    // The archive also carries amazing_grace.txt, which the church already has, to show that
    // shipped files do not replace existing ones.
    QVERIFY(makeZip(lib.common() + u"filesV2.zip"_s,
        {{"amazing_grace.txt", TextLines::join({u"Amazing Grace"_s, u"1. Shipped words"_s})},
            {"great_is_thy_faithfulness.txt",
                TextLines::join({u"Great Is Thy Faithfulness"_s, u"1. Great is thy faithfulness"_s})}}));

    RecordingSnapshots snapshots;
    // run returns the titles it added.
    QCOMPARE(ShippedLibraryMerge::run(lib.folders, &snapshots), QStringList {u"Great Is Thy Faithfulness"_s});
    // Exactly one snapshot is requested, tagged as a shipped merge.
    QCOMPARE(snapshots.taken, std::vector<SnapshotAction> {SnapshotAction::ShippedMerge});
    // The church's lines byte for byte, the new song after them.
    QCOMPARE(readFile(lib.book->songIndexFile()), before + "Great Is Thy Faithfulness\t[0,3,0,D]\r\n");

    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(lib.book->songCount(), 4);
    QHash<QString, QString> records;
    for (int r = 1; r <= lib.book->songCount(); ++r) {
        const SongRecord& song = lib.book->record(r);
        // Records are keyed by trimmed title, so padding from the stored record does not break the
        // lookups below.
        records.insert(song.Title().trimmed(),
            u"%1,%2,%3,%4"_s.arg(song.BookNumber(1))
                .arg(song.BookNumber(2))
                .arg(song.BookNumber(3))
                .arg(song.Key().trimmed()));
    }
    QCOMPARE(records.value(u"Amazing Grace"_s), u"12,5,0,G"_s);
    // The church's '-' key survives as an empty key; the shipped D is not taken.
    QCOMPARE(records.value(u"Holy Holy Holy"_s), u"7,12,3,"_s);
    QCOMPARE(records.value(u"Great Is Thy Faithfulness"_s), u"0,3,0,D"_s);
    // The church's own song file, not the shipped one.
    QVERIFY(!readFile(lib.common() + u"amazing_grace.txt"_s).contains("Shipped"));
    QVERIFY(lib.messages.shown.empty());

    // Once per shipped index: the next start adds nothing and takes no snapshot.
    const QByteArray merged = readFile(lib.book->songIndexFile());
    // A second run against the same shipped index must add nothing, request no further snapshot
    // and leave the file untouched.
    QVERIFY(ShippedLibraryMerge::run(lib.folders, &snapshots).isEmpty());
    QCOMPARE(snapshots.taken.size(), size_t(1));
    QCOMPARE(readFile(lib.book->songIndexFile()), merged);
}

void tst_ShippedLibraryMerge::message()
{
    QCOMPARE(ShippedLibraryMerge::message({u"Be Thou My Vision"_s}),
        u"1 new hymn from the program's update was added to your library:\r\nBe Thou My Vision"_s);
    QStringList many;
    for (int i = 1; i <= 12; ++i)
        many << u"Hymn %1"_s.arg(i);
    const QString text = ShippedLibraryMerge::message(many);
    QVERIFY(text.startsWith(u"12 new hymns from the program's update were added to your library:\r\nHymn 1\r\n"_s));
    // At most ten titles are listed; the rest are summed up as a count, here 12 - 10 = 2.
    QVERIFY(text.endsWith(u"\r\nHymn 10\r\n... and 2 more"_s));
}

QTEST_GUILESS_MAIN(tst_ShippedLibraryMerge)
#include "tst_ShippedLibraryMerge.moc"
