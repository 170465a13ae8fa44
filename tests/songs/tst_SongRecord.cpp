/*
 * Checks that a song record converts between its fixed-width 272-byte form and its fields without
 * changing a byte. The test also checks that the setters place each field where the hand-built
 * legacy layout expects it, and that a library loads a record file in that layout as it stands.
 * Finally it checks that the record file the program builds reads back and saves back unchanged.
 * Every expected byte string comes from `legacyRecord`, so the layout is stated once, in that
 * helper.
 */
#include "SongFixture.h"
#include "songs/SongRecord.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// A record laid out by hand, field by field, as the legacy program stored it.
QByteArray legacyRecord(qint16 sequence, const QByteArray& title, const QByteArray& path, qint16 line,
    std::array<qint16, 3> books, const QByteArray& key)
{
    // Writes the low byte first and then the high byte; for example 258 gives 0x02, 0x01 and -2
    // gives 0xFE, 0xFF.
    auto int16 = [](qint16 v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((quint16(v) >> 8) & 0xFF)); };
    auto text = [](const QByteArray& t, int width) {
        // Cuts the text to the field width and fills the rest with spaces; "Grace" in the 100-byte
        // title field becomes 5 bytes followed by 95 spaces.
        return t.left(width) + QByteArray(width - std::min<int>(t.size(), width), ' ');
    };
    // The fields come in this order: sequence (2 bytes), title (100), path (150), index line (2),
    // three book numbers (6), key (10) and CRLF (2), which adds up to the 272 bytes that
    // `roundTrip` compares with `SongRecord::Size`.
    QByteArray r = int16(sequence) + text(title, 100) + text(path, 150) + int16(line);
    for (qint16 b : books)
        r += int16(b);
    r += text(key, 10) + "\r\n";
    return r;
}
} // namespace

class tst_SongRecord : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void fieldsAreLaidOut();
    void legacyLibraryLoads();
    void writtenLibraryReadsBackIdentical();
};

void tst_SongRecord::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << legacyRecord(1, "Amazing Grace", "/songs/amazing_grace.txt", 1, {12, 0, 0}, "G");
    QTest::newRow("accents and curly quotes")
        << legacyRecord(2, "Se\xF1or \x93Jes\xFAs\x94 \x96 \x85", "/s/x.txt", 2, {1, 2, 3}, "Bb");
    QTest::newRow("negative and large numbers") << legacyRecord(-1, "T", "/p", 32767, {-5, 1000, 32767}, "-");
    // This row holds all 272 bytes filled with a fixed arithmetic pattern rather than text, so it
    // also reaches bytes no character maps to.
    QByteArray garbage(272, '\0');
    for (int i = 0; i < 272; ++i)
        garbage[i] = char((i * 37 + 11) & 0xFF);
    QTest::newRow("arbitrary bytes, undefined code points included") << garbage;
    // Title and path fill their fields exactly and the key fills all 10 bytes, so no padding is
    // added and nothing may be cut.
    QTest::newRow("title cut at full width")
        << legacyRecord(3, QByteArray(100, 'x'), QByteArray(150, 'y'), 3, {0, 0, 0}, "abcdefghij");
}

void tst_SongRecord::roundTrip()
{
    QFETCH(QByteArray, bytes);
    // Every data row must be exactly one record long, or `fromBytes` would read past the buffer or
    // leave bytes unchecked.
    QCOMPARE(bytes.size(), SongRecord::Size);
    const SongRecord record = SongRecord::fromBytes(bytes.constData());
    QCOMPARE(record.toBytes(), bytes);
    // Setting every field to what it reads must not change a byte either.
    SongRecord copy = record;
    copy.setTitle(record.Title());
    copy.setFilePath(record.FilePath());
    copy.setKey(record.Key());
    copy.setSequenceNumber(record.SequenceNumber());
    copy.setIndexLine(record.IndexLine());
    for (int b = 1; b <= 3; ++b)
        copy.setBookNumber(b, record.BookNumber(b));
    // The setters have already run on the arbitrary-bytes row; only the byte comparison is skipped
    // for it.
    if (QByteArray(QTest::currentDataTag()).startsWith("arbitrary"))
        return; // undefined code points have no character to write back
    QCOMPARE(copy.toBytes(), bytes);
}

void tst_SongRecord::fieldsAreLaidOut()
{
    SongRecord record;
    record.setSequenceNumber(258);
    // The expected bytes below show the single-byte form this title must be stored in, including
    // the accented letters and the curly quotes.
    record.setTitle(u"Señor “Jesús”"_s);
    record.setFilePath(u"/songs/senor.txt"_s);
    record.setIndexLine(-2);
    record.setBookNumber(1, 7);
    record.setBookNumber(3, 513);
    record.setKey(u"f#"_s);
    const QByteArray expected
        = legacyRecord(258, "Se\xF1or \x93Jes\xFAs\x94", "/songs/senor.txt", -2, {7, 0, 513}, "f#");
    // Book 2 was never set and must come out as zero, and the key "f#" must be padded with spaces
    // to its 10 bytes.
    QCOMPARE(record.toBytes(), expected);
    QCOMPARE(record.title(), u"Señor “Jesús”"_s);
    // `Title()` gives the whole padded field, while `title()` gives the text without its padding.
    QCOMPARE(record.Title().size(), 100);
    QCOMPARE(record.key(), u"f#"_s);
    QCOMPARE(record.BookNumber(3), qint16(513));
    QCOMPARE(record.LineEnd(), QByteArray("\r\n"));
    // A title longer than the field keeps only its first 100 characters.
    record.setTitle(QString(120, u'z'));
    QCOMPARE(record.title(), QString(100, u'z'));
}

void tst_SongRecord::legacyLibraryLoads()
{
    SongLibraryFixture lib;
    lib.song(u"senor.txt"_s, {u"Señor “Jesús”"_s, u"1. Line"_s});
    lib.song(u"grace.txt"_s, {u"Grace"_s, u"1. Line"_s});
    lib.index({u"Señor “Jesús”\t[1,2,0,D]"_s, u"Grace\t[3,0,0,-]"_s});
    lib.books();
    // A partial record at the end is left alone: two whole records match two songs.
    const QByteArray bytes
        = legacyRecord(1, "Se\xF1or \x93Jes\xFAs\x94", (lib.common() + u"senor.txt"_s).toLatin1(), 1, {1, 2, 0}, "D")
        + legacyRecord(2, "Grace", (lib.common() + u"grace.txt"_s).toLatin1(), 2, {3, 0, 0}, "") + QByteArray(100, 'Z');
    writeFile(lib.book->songDataFile(), bytes);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // Reading the existing file must not ask for the database to be rebuilt.
    QVERIFY(!lib.book->rebuildDatabase());
    QCOMPARE(lib.book->songCount(), 2);
    QCOMPARE(lib.book->record(1).title(), u"Señor “Jesús”"_s);
    QCOMPARE(lib.book->record(1).BookNumber(2), qint16(2));
    QCOMPARE(lib.book->record(2).filePath(), lib.common() + u"grace.txt"_s);
    QCOMPARE(readFile(lib.book->songDataFile()), bytes); // read, not rewritten
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongRecord::writtenLibraryReadsBackIdentical()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded); // no record file: built
    const QByteArray written = readFile(lib.book->songDataFile());
    // With no record file present, the load builds it, one record per song: 3 × 272 = 816 bytes.
    QCOMPARE(written.size(), 3 * SongRecord::Size);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded); // read back
    QVERIFY(!lib.book->rebuildDatabase());
    // Saving record numbers 0 to 32767 covers every record, so all three are rewritten from memory
    // and must equal the bytes first built.
    QVERIFY(lib.book->SaveAllSongdatabas(0, 32767)); // writes every record back
    QCOMPARE(readFile(lib.book->songDataFile()), written);
    QCOMPARE(lib.book->record(1).title(), u"Amazing Grace"_s);
    QCOMPARE(lib.book->record(1).key(), u"G"_s);
    QCOMPARE(lib.book->record(2).key(), u""_s); // "-" is no key
    QCOMPARE(lib.book->record(3).BookNumber(3), qint16(12));
    QCOMPARE(lib.book->record(3).IndexLine(), qint16(3));
}

QTEST_GUILESS_MAIN(tst_SongRecord)
#include "tst_SongRecord.moc"
