/*
 * Drives the song library from end to end. It unpacks the shipped zip into an empty song folder,
 * loads the index (songV2.dta), book names and fixed-size record file, rebuilds records, edits and
 * deletes songs, and imports new song files from the inbox. Helpers in the anonymous namespace
 * build zip archives and backdate files. They also turn the loaded library, and the files on disk,
 * into string lists, so one QCOMPARE can check two libraries against each other. Fault tests
 * inject failures through FileFaults or an import crash point, then start a new modSongBook on the
 * same folders.
 */
#include "SongFixture.h"
#include "base/FileFaults.h"
#include "base/modFileOps.h"
#include "songs/SongZip.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {
// Writes a zip archive of the given entries (name -> contents).
bool makeZip(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& entries)
{
    // Starting with no file at the path means each call yields exactly the listed entries.
    QFile::remove(path);
    int error = 0;
    // QFile::encodeName turns the path into the local 8-bit form that the C library expects.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, bytes] : entries) {
        // libzip keeps the buffer until the archive is closed: hand it a copy it frees itself.
        void* copy = malloc(size_t(bytes.size()) + 1);
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        // The final 1 tells libzip to free the buffer itself once it is done with it.
        zip_source_t* source = zip_source_buffer(archive, copy, zip_uint64_t(bytes.size()), 1);
        // Entry names are flagged as UTF-8, so libzip stores them as given, including names with
        // "..", "/" or backslashes.
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0)
            return false;
    }
    // libzip writes the entries only when the archive is closed, so the result is true only if
    // that write succeeded.
    return zip_close(archive) == 0;
}

QByteArray songBytes(const QStringList& lines)
{
    // Builds song file bytes with the same line writer the library uses.
    return TextLines::join(lines);
}

// Sets a file's modification time to the given number of seconds before now. A QVERIFY failure
// inside this void helper returns from the helper only, not from the calling test.
void setAge(const QString& path, int secondsAgo)
{
    QFile file(path);
    // ExistingOnly makes a missing path fail here rather than create an empty file.
    QVERIFY(file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
}

// A library older than the moment of the check, as the unchanged-library road needs it.
void ageLibrary(const SongLibraryFixture& lib)
{
    // Backdates every plain file in both the song folder and the song book folder by an hour.
    for (const QString& folder : {lib.common(), lib.songBook()}) {
        for (const QString& name : QDir(folder).entryList(QDir::Files))
            setAge(folder + name, 3600);
    }
}

// Records as text, with the fixture's own song folder taken out of the paths.
QStringList describeRecords(const QByteArray& bytes, const QString& common)
{
    QStringList records;
    // Only whole records are read. For example, three records followed by 50 stray bytes give
    // three lines.
    for (qsizetype at = 0; at + SongRecord::Size <= bytes.size(); at += SongRecord::Size) {
        const SongRecord r = SongRecord::fromBytes(bytes.constData() + at);
        QString path = r.filePath();
        // The fixture's temporary folder is replaced by "<songs>/", so two fixtures with different
        // folders can be compared.
        if (path.startsWith(common))
            path = u"<songs>/"_s + path.mid(common.size());
        // The format is sequence|title|path|index line|book 1,2,3|key|line-end bytes as hex, one
        // string per record.
        records << u"%1|%2|%3|%4|%5,%6,%7|%8|%9"_s.arg(r.SequenceNumber())
                       .arg(r.title(), path)
                       .arg(r.IndexLine())
                       .arg(r.BookNumber(1))
                       .arg(r.BookNumber(2))
                       .arg(r.BookNumber(3))
                       .arg(r.key(), QString::fromLatin1(r.LineEnd().toHex()));
    }
    return records;
}

// The library as loaded into memory.
QStringList loadedLibrary(const SongLibraryFixture& lib)
{
    const modSongBook& book = *lib.book;
    // The list begins with the song and index counts, then the book names, the index lines
    // numbered from 1, and each record serialized back to bytes.
    QStringList state {QString::number(book.songCount()), QString::number(book.indexCount())};
    for (const QString& name : book.bookNames())
        state << name;
    for (int i = 1; i <= book.indexCount(); ++i)
        state << book.indexLine(i);
    QByteArray records;
    // Records are numbered from 1, so r runs up to songCount inclusive.
    for (int r = 1; r <= book.songCount(); ++r)
        records += book.record(r).toBytes();
    return state + describeRecords(records, lib.common());
}

// The library on disk: every song file with its bytes, the index and the records.
QStringList libraryFiles(const SongLibraryFixture& lib)
{
    QStringList files;
    // Each song file is listed by name with its bytes as hex, sorted by name, so any single byte
    // that differs fails the comparison.
    for (const QString& name : QDir(lib.common()).entryList({u"*.txt"_s}, QDir::Files, QDir::Name))
        files << name + u'=' + QString::fromLatin1(readFile(lib.common() + name).toHex());
    // The index file comes next as raw hex, then the record file, described the same way as
    // loadedLibrary's records.
    files << QString::fromLatin1(readFile(lib.book->songIndexFile()).toHex());
    return files + describeRecords(readFile(lib.book->songDataFile()), lib.common());
}

// An inbox that exercises every rule of the import at once: numbers and a key, a replaced song, two
// titles that share a file name, the same new title twice, characters outside the code page and a
// file that cannot be imported.
void fillInbox(const SongLibraryFixture& lib)
{
    const QString inbox = lib.folders.newSongsFolder();
    // The title case is normalized and the key "BB" becomes "Bb".
    writeFile(inbox + u"a.txt"_s, "lord, i LIFT your name\r\n[12,3,9,BB]\r\n1. Lord I lift\r\nyour name\r\n");
    // This file replaces the existing Amazing Grace under its own file name.
    writeFile(inbox + u"b.txt"_s, "AMAZING grace\r\n[99,0,0,C]\r\n1. new words\r\n");
    // This title differs from Holy Holy Holy only in punctuation, so it gets a file name with a
    // "_2" suffix.
    writeFile(inbox + u"c.txt"_s, "Holy, Holy, Holy!\r\n1. another song\r\nof its own\r\n");
    // With only two lines this file fails and goes to the Failed folder.
    writeFile(inbox + u"d.txt"_s, "Short\r\n[1,0,0,G]\r\n");
    // The name sorts after a.txt, so this file replaces the song that a.txt just added.
    writeFile(inbox + u"e.txt"_s, "Lord, I Lift Your Name\r\n[5,0,0,D]\r\n1. second copy\r\nlast\r\n");
    // UTF-8 text, holding a character the code page lacks.
    writeFile(inbox + u"f.txt"_s, QString(u"Ωmega Song\r\n1. Señor\r\nend\r\n"_s).toUtf8());
    // Same title as an existing song, so it replaces it.
    writeFile(inbox + u"g.txt"_s, "Holy Holy Holy\r\n[7,12,3,-]\r\n1. Holy holy holy\r\nagain\r\n");
    // Five plain new songs, whose first book number equals their own number.
    for (int i = 1; i <= 5; ++i)
        writeFile(inbox + u"song%1.txt"_s.arg(i),
            u"Song Number %1\r\n[%1,0,0,-]\r\n1. verse\r\nline\r\n"_s.arg(i).toLatin1());
}

// A type of the test's own, so QVERIFY_THROWS_EXCEPTION can tell the simulated crash apart from
// any error the library raises.
struct SimulatedCrash { };
} // namespace

class tst_SongLibrary : public QObject {
    Q_OBJECT
private slots:
    void emptyFolderFilledFromArchive();
    void badArchive_data();
    void badArchive();
    void hostileArchiveStaysInside();
    void unindexedFileComesBackThroughImport();
    void missingSongReportedOnce();
    void interruptedFirstUnpackCompletes_data();
    void interruptedFirstUnpackCompletes();
    void manyMissingSongsFitTheScreen();
    void recordFileRebuilt_data();
    void recordFileRebuilt();
    void twoLineBookFile();
    void indexNumbersBeyondTheirField();
    void indexLineWithoutTab();
    void sameTitleTwice();
    void utf8SongFileMatchesItsIndexLine();
    void rebuildKeepsNumbersOfCaseChangedTitle();
    void writers();
    void deleteWriters();
    void keyBoxes();
    void import_data();
    void import();
    void importFromNetDrive();
    void batchImportMatchesOneByOne();
    void largeBatchLeavesOnlyWhatWasNotImported();
    void crashDuringImport_data();
    void crashDuringImport();
    void unchangedLibrary_data();
    void unchangedLibrary();
    void prefetchedLibrary_data();
    void prefetchedLibrary();
    void readSongFile();
    void exportAll();
};

void tst_SongLibrary::emptyFolderFilledFromArchive()
{
    SongLibraryFixture lib;
    // The archive holds a flat song, a song two folders deep and a file that is not a song.
    QVERIFY(makeZip(lib.common() + u"filesV2.zip"_s,
        {{"amazing_grace.txt", songBytes({u"Amazing Grace"_s, u"1. Sweet"_s})},
            {"folder/inner/it_is_well.txt", songBytes({u"It Is Well"_s, u"1. Peace"_s})},
            {"readme.md", "not a song"}}));
    writeFile(lib.folders.ProgramFolder + u"filesV2"_s, "packed");
    // songV2.dta and book.dta come from the program folder.
    TextLines::write(
        lib.folders.ProgramFolder + u"songV2.dta"_s, {u"Amazing Grace\t[1,0,0,G]"_s, u"It Is Well\t[2,0,0,-]"_s});
    TextLines::write(lib.folders.ProgramFolder + u"book.dta"_s, {u"A"_s, u"B"_s, u"C"_s});

    // The song folder has no songs, so the load unpacks the archive and takes songV2.dta and
    // book.dta from the program folder.
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // Here true means the record file was written anew after the unpack.
    QVERIFY(lib.book->rebuildDatabase());
    // The nested entry lands flat in the song folder, and the non-.txt entry is skipped.
    QVERIFY(QFile::exists(lib.common() + u"it_is_well.txt"_s));
    QVERIFY(!QFile::exists(lib.common() + u"readme.md"_s));
    QCOMPARE(lib.book->songCount(), 2);
    QCOMPARE(lib.book->indexCount(), 2);
    QCOMPARE(readFile(lib.book->songDataFile()).size(), 2 * SongRecord::Size);
    // Record 1 takes its first book number from the index line [1,0,0,G].
    QCOMPARE(lib.book->record(1).BookNumber(1), qint16(1));
    // A successful unpack is recorded in the Computer settings section.
    QVERIFY(!lib.settings->read(SettingsSection::Computer, u"Last Song Unzip"_s).isEmpty());
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongLibrary::badArchive_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::newRow("not a zip at all") << QByteArray("this is not a zip archive");
    QTest::newRow("missing archive") << QByteArray();
    QTest::newRow("zip cut in half") << QByteArray("cut");
    QTest::newRow("expands beyond a sane size") << QByteArray("bomb");
    QTest::newRow("no song files inside") << QByteArray("empty");
}

void tst_SongLibrary::badArchive()
{
    QFETCH(QByteArray, archive);
    SongLibraryFixture lib;
    const QString zip = lib.common() + u"filesV2.zip"_s;
    // Cutting the archive in half drops the central directory, which sits at the end of a zip, so
    // libzip cannot open it.
    if (archive == "cut") {
        QVERIFY(makeZip(zip, {{"a.txt", QByteArray(5000, 'a')}, {"b.txt", QByteArray(5000, 'b')}}));
        QByteArray whole = readFile(zip);
        writeFile(zip, whole.left(whole.size() / 2));
    } else if (archive == "bomb") {
        // One entry a single byte past SongZip::MaxEntryBytes is enough to be refused.
        QVERIFY(makeZip(zip, {{"big.txt", QByteArray(SongZip::MaxEntryBytes + 1, ' ')}}));
    } else if (archive == "empty") {
        QVERIFY(makeZip(zip, {{"readme.md", "no songs"}}));
    } else if (!archive.isEmpty()) {
        writeFile(zip, archive);
    }
    lib.threeSongs();
    // With the index in place but every song file gone, the load has to unpack the archive.
    for (const QString& name : QDir(lib.common()).entryList({u"*.txt"_s}))
        QFile::remove(lib.common() + name);
    // Every bad archive ends the program with the same single message.
    QCOMPARE(lib.load(), modSongBook::LoadResult::EndProgram);
    QCOMPARE(lib.messages.texts(), QStringList {u"The zip file is invalid."_s});
    // No partial song file is left behind from a failed unpack.
    QVERIFY(QDir(lib.common()).entryList({u"*.txt"_s}).isEmpty());
    QCOMPARE(lib.indexLines().size(), 3); // the index is untouched
}

void tst_SongLibrary::hostileArchiveStaysInside()
{
    // Calls unzipTextEntries directly, so files that escape the target folder would land inside
    // this temporary tree and be seen.
    QTemporaryDir outer;
    const QString target = outer.path() + u"/a/b/target/"_s;
    QDir().mkpath(target);
    const QString zip = outer.path() + u"/hostile.zip"_s;
    writeFile(target + u"kept.txt"_s, "old");
    // The entries use parent steps, an absolute path, backslash separators and a bare "..", plus
    // one nested name that clashes with an existing file.
    QVERIFY(makeZip(zip,
        {{"../../escape.txt", "x"}, {"/tmp/absolute.txt", "y"}, {"..\\..\\windows.txt", "z"}, {"..", "dots"},
            {"dir/kept.txt", "new"}}));
    QVERIFY(unzipTextEntries(zip, target));
    QStringList inside = QDir(target).entryList(QDir::Files);
    inside.sort();
    // Each entry is kept by its last name component only, inside the target. The bare ".." yields
    // no file.
    QCOMPARE(inside, (QStringList {u"absolute.txt"_s, u"escape.txt"_s, u"kept.txt"_s, u"windows.txt"_s}));
    // The nested dir/kept.txt overwrote the existing kept.txt in place.
    QCOMPARE(readFile(target + u"kept.txt"_s), QByteArray("new"));
    QVERIFY(!QFile::exists(outer.path() + u"/a/escape.txt"_s));
    QVERIFY(!QFile::exists(outer.path() + u"/escape.txt"_s));
    // Nothing was written into the folder two levels up from the target.
    QCOMPARE(QDir(outer.path() + u"/a"_s).entryList(QDir::Files).size(), 0);
}

void tst_SongLibrary::unindexedFileComesBackThroughImport()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    // A song file with no index line.
    lib.song(u"new_song.txt"_s, {u"A New Song"_s, u"1. Sing a new song"_s, u"to the Lord"_s});
    // The load does not count the unindexed file. It moves the file to the inbox instead, as the
    // next two checks show.
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(lib.book->songCount(), 3);
    QVERIFY(!QFile::exists(lib.common() + u"new_song.txt"_s));
    QVERIFY(QFile::exists(lib.folders.newSongsFolder() + u"new_song.txt"_s));

    // Importing brings it back into the song folder and the index.
    QVERIFY(lib.book->ImportSong());
    QVERIFY(lib.book->rebuildDatabase());
    QCOMPARE(lib.book->newSongCount(), 1);
    QVERIFY(!QFile::exists(lib.folders.newSongsFolder() + u"new_song.txt"_s));
    // An imported song without a bracket line gets zero book numbers and "-" for no key.
    QCOMPARE(lib.indexLines().last(), u"A New Song\t[0,0,0,-]"_s);
    QCOMPARE(lib.book->record(4).key(), u"-"_s);

    // On the next load the song is indexed, so there is nothing left to import or rebuild.
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(lib.book->songCount(), 4);
    QVERIFY(!lib.book->ImportSong());
    QVERIFY(!lib.book->rebuildDatabase());
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongLibrary::missingSongReportedOnce()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // A song file is removed after a good load, so the next load finds its index line without a
    // file.
    QFile::remove(lib.common() + u"holy_holy_holy.txt"_s);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(lib.messages.texts(),
        QStringList {u"The following song(s) are not on the hard drive:\r\n\r\nHoly Holy Holy\r\n\r\n"
                     u"The program will continue without the missing song(s)."_s});
    // The load reports the missing title and rewrites the index without its line.
    QCOMPARE(lib.indexLines(), (QStringList {u"Amazing Grace\t[12,5,0,G]"_s, u"It Is Well\t[0,0,12,Bb]"_s}));
    QCOMPARE(lib.book->songCount(), 2);
    QVERIFY(lib.book->rebuildDatabase());
    // It Is Well moves up to record 2, and its index line number follows.
    QCOMPARE(lib.book->record(2).title(), u"It Is Well"_s);
    QCOMPARE(lib.book->record(2).IndexLine(), qint16(2));
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // Later loads stay quiet, so the one message from before is all there is.
    QCOMPARE(lib.messages.shown.size(), size_t(1));
}

// A first start killed while it unpacked the shipped songs: the next start brings back every song the
// archive holds, with its numbers and key, and drops only index lines of songs the archive lacks.
void tst_SongLibrary::interruptedFirstUnpackCompletes_data()
{
    QTest::addColumn<int>("unpacked"); // songs already in the folder when the kill came
    QTest::addColumn<bool>("diskFull"); // the first restart finds the disk full
    QTest::newRow("killed after 2 of 5") << 2 << false;
    QTest::newRow("killed after the first") << 1 << false;
    QTest::newRow("restart on a full disk, then room again") << 2 << true;
}

void tst_SongLibrary::interruptedFirstUnpackCompletes()
{
    QFETCH(int, unpacked);
    QFETCH(bool, diskFull);
    SongLibraryFixture lib;
    std::vector<std::pair<QByteArray, QByteArray>> entries;
    QStringList index;
    // Five hymns in a subfolder of the archive. Hymn i gets the index line [i,100+i,0,G]; for
    // example Hymn 3 gets [3,103,0,G].
    for (int i = 1; i <= 5; ++i) {
        entries.push_back({"hymns/hymn_%1.txt"_ba.replace("%1", QByteArray::number(i)),
            songBytes({u"Hymn %1"_s.arg(i), u"1. verse %1"_s.arg(i)})});
        index << u"Hymn %1\t[%1,%2,0,G]"_s.arg(i).arg(100 + i);
    }
    index << u"Lost Song\t[77,0,0,D]"_s; // in the index, in no archive
    QVERIFY(makeZip(lib.common() + u"filesV2.zip"_s, entries));
    lib.index(index);
    lib.books();
    // The first `unpacked` entries are written flat, as a cut-short unpack leaves them. mid(6)
    // strips "hymns/".
    for (int i = 0; i < unpacked; ++i)
        writeFile(lib.common() + QString::fromLatin1(entries[size_t(i)].first.mid(6)), entries[size_t(i)].second);
    // A file of the archive's name holding another song: the restored one goes beside it.
    lib.song(u"hymn_5.txt"_s, {u"Hymn 5"_s.toUpper() + u" (local)"_s, u"1. mine"_s});
    // The local song's index line, with its title upper-cased as in its file.
    index << u"HYMN 5 (LOCAL)\t[0,0,0,-]"_s;
    lib.index(index);

    if (diskFull) {
        // Every write into the song folder fails as if the disk were full.
        FileFaults::setWriteRule([&](const QString& path) {
            return path.startsWith(lib.common()) ? FileFaults::Fault::DiskFull : FileFaults::Fault::None;
        });
        // A full disk does not stop the load. It reports the failed write first and the missing
        // Lost Song second.
        QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
        FileFaults::setWriteRule({});
        QVERIFY2(lib.messages.texts().value(0).contains(u"It cannot be written: the disk is full."_s),
            qPrintable(lib.messages.texts().join(u'|')));
        QCOMPARE(lib.messages.texts().value(1), modSongBook::missingSongsText({u"Lost Song"_s}));
        // Nothing the archive holds left the index.
        for (int i = 1; i <= 5; ++i)
            QVERIFY(lib.indexLines().contains(index[i - 1]));
        // The messages are cleared, so the next load's messages are checked on their own.
        lib.messages.shown.clear();
    }
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    const QStringList expected
        = diskFull ? QStringList() : QStringList {modSongBook::missingSongsText({u"Lost Song"_s})};
    QCOMPARE(lib.messages.texts(), expected);
    // The index loses only Lost Song (index[5]) and keeps the five hymns and the local song.
    QCOMPARE(lib.indexLines(), index.mid(0, 5) + index.mid(6));
    // Six songs: the five restored hymns and the local song beside them.
    QCOMPARE(lib.book->songCount(), 6);
    for (int r = 1; r <= lib.book->songCount(); ++r) {
        const SongRecord& song = lib.book->record(r);
        if (song.title().startsWith(u"HYMN"_s))
            continue;
        // "Hymn n" with its first five characters dropped leaves n.
        const int n = song.title().mid(5).toInt();
        QCOMPARE((QList<int> {song.BookNumber(1), song.BookNumber(2)}), (QList<int> {n, 100 + n}));
        QCOMPARE(song.key(), u"G"_s);
    }
    // The next start has nothing to say.
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // A third load finds nothing new to report.
    QCOMPARE(lib.messages.texts(), expected);
}

void tst_SongLibrary::manyMissingSongsFitTheScreen()
{
    QStringList titles;
    // 42 titles, far more than fit on one screen.
    for (int i = 1; i <= 42; ++i)
        titles << u"Hymn %1"_s.arg(i);
    const QString text = modSongBook::missingSongsText(titles);
    // The text keeps under 30 line breaks, however many titles are missing.
    QVERIFY(text.count(u"\r\n"_s) < 30);
    // The first ten titles are listed. The check includes the line breaks, because "Hymn 1" is
    // also a prefix of "Hymn 10".
    QVERIFY(text.contains(u"\r\nHymn 10\r\n"_s));
    QVERIFY(!text.contains(u"Hymn 11"_s));
    // The other 42 - 10 = 32 titles are summed up in one line.
    QVERIFY(text.contains(u"... and 32 more"_s));
}

void tst_SongLibrary::recordFileRebuilt_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("rebuilt");
    // Extra bytes after the last whole record are tolerated without a rebuild. Lost, scrambled or
    // missing records force one.
    QTest::newRow("one record short") << u"short"_s << true;
    QTest::newRow("garbage bytes") << u"garbage"_s << true;
    QTest::newRow("partial record at the end only") << u"partial"_s << false;
    QTest::newRow("missing") << u"missing"_s << true;
}

void tst_SongLibrary::recordFileRebuilt()
{
    QFETCH(QString, damage);
    QFETCH(bool, rebuilt);
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    const QByteArray good = readFile(lib.book->songDataFile());
    QByteArray bad = good;
    if (damage == u"short"_s)
        bad.chop(SongRecord::Size);
    else if (damage == u"garbage"_s)
        for (qsizetype i = 0; i < bad.size(); ++i)
            bad[i] = char((i * 131 + 7) & 0xFF);
    else if (damage == u"partial"_s)
        bad += QByteArray(50, 'q');
    if (damage == u"missing"_s)
        QFile::remove(lib.book->songDataFile());
    else
        writeFile(lib.book->songDataFile(), bad);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // rebuildDatabase returns true exactly when it rewrote the damaged file.
    QCOMPARE(lib.book->rebuildDatabase(), rebuilt);
    QCOMPARE(lib.book->songCount(), 3);
    QCOMPARE(lib.book->record(3).title(), u"It Is Well"_s);
    QCOMPARE(lib.book->record(3).key(), u"Bb"_s);
    // A rebuild restores the exact bytes of the good file. The partial row keeps its extra bytes
    // untouched.
    QCOMPARE(readFile(lib.book->songDataFile()), rebuilt ? good : bad);
    QVERIFY(lib.messages.shown.empty());
}

// A number too big for a song book stops at the field's edge instead of wrapping to a negative one.
void tst_SongLibrary::indexNumbersBeyondTheirField()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    // The numbers are a 20-digit decimal, ±1e300, and a hexadecimal value past 64 bits.
    lib.index({u"Amazing Grace\t[99999999999999999999,-1e300,1e300,G]"_s, u"Holy Holy Holy\t[7,12,3,-]"_s,
        u"It Is Well\t[&H10000000000000000,0,12,Bb]"_s});
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    const SongRecord& grace = lib.book->record(1);
    QCOMPARE((QList<int> {grace.BookNumber(1), grace.BookNumber(2), grace.BookNumber(3)}),
        (QList<int> {32767, -32768, 32767}));
    QCOMPARE(lib.book->record(3).BookNumber(1), qint16(32767));
    // Bad numbers in a line do not cost that line its key.
    QCOMPARE(grace.key(), u"G"_s);
}

void tst_SongLibrary::twoLineBookFile()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    // Two names, the first padded with spaces.
    lib.books({u"  Red Book "_s, u"Green"_s});
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // Names are trimmed when read.
    QCOMPARE(lib.book->bookNames()[0], u"Red Book"_s);
    // The missing third name is filled with "Blue Hymnal" and written back to the book file.
    QCOMPARE(lib.book->bookNames()[2], u"Blue Hymnal"_s);
    QCOMPARE(TextLines::read(lib.book->bookFile()).value(2), u"Blue Hymnal"_s);
    // Both settings for book 3 are turned off when the file had no third name.
    QCOMPARE(lib.settings->read(SettingsSection::Display, u"Use Book #3"_s), u"False"_s);
    QCOMPARE(lib.settings->read(SettingsSection::Display, u"Show Book #3"_s), u"False"_s);

    // A single line is not enough, and the load throws InputPastEnd.
    lib.books({u"Only one"_s});
    try {
        lib.load();
        QFAIL("a one-line book file must fail the load");
    } catch (const VersalumError& e) {
        QCOMPARE(e.number(), ErrorNumber::InputPastEnd);
    }
}

void tst_SongLibrary::indexLineWithoutTab()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    // The second line has a space where the tab should be.
    lib.index({u"Amazing Grace\t[12,5,0,G]"_s, u"Holy Holy Holy [7,12,3,-]"_s});
    // A malformed index line ends the program with one message naming the reading procedure.
    QCOMPARE(lib.load(), modSongBook::LoadResult::EndProgram);
    QCOMPARE(lib.messages.shown.size(), size_t(1));
    QVERIFY(lib.messages.texts()[0].startsWith(u"Error in procedure PreReadBookAl of modSongBook"_s));
    QCOMPARE(lib.indexLines().size(), 2); // nothing rewritten
}

void tst_SongLibrary::sameTitleTwice()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    // A second file whose title matches an indexed one except for case.
    lib.song(u"amazing_grace_copy.txt"_s, {u"AMAZING GRACE"_s, u"1. Another copy"_s});
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(lib.book->songCount(), 3);
    // The duplicate keeps a record of its own, yet songCount still reports three.
    QCOMPARE(int(lib.book->records().size()), 4);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QVERIFY(!lib.book->rebuildDatabase()); // counts agree: no rebuild at every start
    // The duplicate stays in the song folder and is not moved to the inbox.
    QVERIFY(QFile::exists(lib.common() + u"amazing_grace_copy.txt"_s));
}

void tst_SongLibrary::utf8SongFileMatchesItsIndexLine()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    // A UTF-8 song file whose title holds characters from the code page.
    writeFile(lib.common() + u"senor.txt"_s, QString(u"Señor “Jesús”\r\n1. Gloria\r\n"_s).toUtf8());
    lib.index({u"Amazing Grace\t[12,5,0,G]"_s, u"Holy Holy Holy\t[7,12,3,-]"_s, u"It Is Well\t[0,0,12,Bb]"_s,
        u"Señor “Jesús”\t[4,0,0,-]"_s});
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(lib.book->songCount(), 4);
    // The UTF-8 title matches its index line as written.
    QVERIFY(QFile::exists(lib.common() + u"senor.txt"_s)); // matched, not moved to the inbox
    QCOMPARE(lib.book->record(4).title(), u"Señor “Jesús”"_s);
    QCOMPARE(lib.book->record(4).BookNumber(1), qint16(4));
    // readSong returns the verse without the title line.
    QCOMPARE(lib.book->readSong(4).verseText, u"1. Gloria"_s);
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongLibrary::rebuildKeepsNumbersOfCaseChangedTitle()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    // The index title differs from the file's title only in case.
    lib.index({u"AMAZING Grace\t[12,5,0,G]"_s, u"Holy Holy Holy\t[7,12,3,-]"_s, u"It Is Well\t[0,0,12,Bb]"_s});
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // The record takes the file's title but keeps the numbers and key of the index line.
    QCOMPARE(lib.book->record(1).title(), u"Amazing Grace"_s);
    QCOMPARE(lib.book->record(1).BookNumber(1), qint16(12));
    QCOMPARE(lib.book->record(1).key(), u"G"_s);
}

void tst_SongLibrary::writers()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    modSongBook& book = *lib.book;
    SongRecord changed = book.record(2);
    changed.setBookNumber(1, 99);
    book.setRecord(2, changed);
    QVERIFY(book.UpdateSongData(2));
    QVERIFY(book.UpdateSongBook(2, 2, QString()));
    QCOMPARE(lib.indexLines()[1], u"Holy Holy Holy\t[99,12,3,-]"_s);
    // Record 2 sits at offset (2 - 1) × SongRecord::Size in the record file.
    QCOMPARE(readFile(book.songDataFile()).mid(SongRecord::Size, SongRecord::Size), book.record(2).toBytes());

    // A song appended to an index whose last line has no line end does not run into it.
    QByteArray index = readFile(book.songIndexFile());
    // Dropping the final CRLF leaves the last index line unterminated.
    index.chop(2);
    writeFile(book.songIndexFile(), index);
    SongRecord added;
    added.setTitle(u"Added"_s);
    added.setKey(u"D"_s);
    // appendSong returns the new 1-based song number.
    QCOMPARE(book.appendSong(added), 4);
    QCOMPARE(book.indexCount(), 4);
    QVERIFY(book.UpdateSongData(4));
    QVERIFY(book.AppendSongBook(4, 4));
    QCOMPARE(lib.indexLines().size(), 4);
    // The new line starts on a line of its own, with zero numbers and key D.
    QCOMPARE(lib.indexLines()[3], u"Added\t[0,0,0,D]"_s);
    QCOMPARE(readFile(book.songDataFile()).size(), 4 * SongRecord::Size);
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongLibrary::deleteWriters()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    modSongBook& book = *lib.book;
    QVERIFY(book.SaveAllSongdatabas(1, 1));
    QVERIFY(book.SaveAllBookdata(1));
    QCOMPARE(book.songCount(), 2);
    QCOMPARE(book.indexCount(), 2);
    QCOMPARE(book.record(1).title(), u"Holy Holy Holy"_s);
    QCOMPARE(book.record(1).IndexLine(), qint16(1));
    QCOMPARE(book.indexLine(1), u"Holy Holy Holy\t[7,12,3,-]"_s);
    QCOMPARE(lib.indexLines().size(), 2);
    QCOMPARE(readFile(book.songDataFile()).size(), 2 * SongRecord::Size);
    // Deleting a song leaves the book names untouched.
    QCOMPARE(TextLines::read(book.bookFile()), (QStringList {u"Red Book"_s, u"Green Book"_s, u"Blue Book"_s}));
}

void tst_SongLibrary::keyBoxes()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    modSongBook& book = *lib.book;
    // keyEntered normalizes "BB" to "Bb" and saves it to the record and to the index line.
    QCOMPARE(book.keyEntered(1, u"BB"_s, true), u"Bb"_s);
    QCOMPARE(book.record(1).key(), u"Bb"_s);
    QCOMPARE(lib.indexLines()[0], u"Amazing Grace\t[12,5,0,Bb]"_s);
    QCOMPARE(book.keyEntered(1, u"D#"_s, true), u"Bb"_s); // refused: the stored key comes back
    // An empty key is accepted and written to the index as "-".
    QCOMPARE(book.keyEntered(1, u""_s, true), u""_s);
    QCOMPARE(lib.indexLines()[0], u"Amazing Grace\t[12,5,0,-]"_s);
    // keyLeftConsole accepts and stores "E#".
    QCOMPARE(book.keyLeftConsole(1, u"E#"_s), u"E#"_s);
    QCOMPARE(book.record(1).key(), u"E#"_s);
    // An invalid key returns the stored key unchanged.
    QCOMPARE(book.keyLeftConsole(1, u"x"_s), u"E#"_s);
    QCOMPARE(book.keyLeftManager(1, u"F#"_s), u"E#"_s);
    QCOMPARE(book.keyLeftManager(1, u"f#"_s), u"f#"_s);
    QCOMPARE(book.record(1).key(), u"E#"_s); // leaving the manager's box never saves
    // The key stored through the console reached the first slot of the record file.
    QCOMPARE(readFile(book.songDataFile()).left(SongRecord::Size), book.record(1).toBytes());
}

void tst_SongLibrary::import_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("indexLine"); // empty: no line added
    QTest::addColumn<QString>("message"); // the failure the import reports, empty: none

    // The title is put in title case and the key "BB" becomes "Bb". The third number 9 becomes 0
    // in the index line. Spaces around lines and the final blank line are trimmed, and the bracket
    // line is left out of the stored file, which is named from the title.
    QTest::newRow("bracket line with numbers and key")
        << QByteArray("lord, i LIFT your name\r\n[12,3,9,BB]\r\n1. Lord I lift   \r\n  your name on high\r\n\r\n")
        << u"lord_i_lift_your_name.txt"_s
        << QByteArray("Lord, I Lift Your Name\r\n1. Lord I lift\r\nyour name on high\r\n")
        << u"Lord, I Lift Your Name\t[12,3,0,Bb]"_s << QString();
    // A "-" key stays "-", and the third number 3 becomes 0.
    QTest::newRow("dash key is no key") << QByteArray("Song\r\n[1,2,3,-]\r\n1. words\r\n") << u"song.txt"_s
                                        << QByteArray("Song\r\n1. words\r\n") << u"Song\t[1,2,0,-]"_s << QString();
    // Without a bracket line the song gets zero numbers and no key, and its text is kept as it
    // was.
    QTest::newRow("no bracket line") << QByteArray("Song\r\n1. first\r\nsecond\r\n") << u"song.txt"_s
                                     << QByteArray("Song\r\n1. first\r\nsecond\r\n") << u"Song\t[0,0,0,-]"_s
                                     << QString();
    // The file is replaced under the existing name, while the index and records stay as they were
    // (checked below).
    QTest::newRow("existing title in another case replaces the file only")
        << QByteArray("AMAZING grace\r\n[99,0,0,C]\r\n1. new words\r\n") << u"amazing_grace.txt"_s
        << QByteArray("Amazing Grace\r\n1. new words\r\n") << QString() << QString();
    // The existing name holy_holy_holy.txt is taken, so the new song gets "_2".
    QTest::newRow("title differing only in punctuation leaves the other song's file alone")
        << QByteArray("Holy, Holy, Holy!\r\n1. another song\r\nof its own\r\n") << u"holy_holy_holy_2.txt"_s
        << QByteArray("Holy, Holy, Holy!\r\n1. another song\r\nof its own\r\n") << u"Holy, Holy, Holy!\t[0,0,0,-]"_s
        << QString();
    // The UTF-8 text is stored one byte per character in the code page, curly quotes included. The
    // file name drops the accents.
    QTest::newRow("UTF-8 file keeps its accents")
        << QString(u"Señor Jesús\r\n1. “Gloria”\r\nal Señor\r\n"_s).toUtf8() << u"senor_jesus.txt"_s
        << QByteArray("Se\xF1or Jes\xFAs\r\n1. \x93Gloria\x94\r\nal Se\xF1or\r\n") << u"Señor Jesús\t[0,0,0,-]"_s
        << QString();
    // The slash becomes "_" in the file name. Title case treats "AC/DC" as one word, giving
    // "Ac/dc".
    QTest::newRow("slash in the title stays in the folder")
        << QByteArray("AC/DC\r\n1. x\r\ny\r\n") << u"ac_dc.txt"_s << QByteArray("Ac/dc\r\n1. x\r\ny\r\n")
        << u"Ac/dc\t[0,0,0,-]"_s << QString();
    // Two lines are too few, and the failure names the file.
    QTest::newRow("title and bracket line only") << QByteArray("Short\r\n[1,0,0,G]\r\n") << QString() << QByteArray()
                                                 << QString() << u"import.txt: it holds fewer than three lines"_s;
    // A second line in brackets that is not a valid number line fails the import.
    QTest::newRow("bracket line without commas")
        << QByteArray("Broken\r\n[12]\r\n1. x\r\n") << QString() << QByteArray() << QString()
        << u"import.txt: its second line is no valid number line: [12]"_s;
}

void tst_SongLibrary::import()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, storedName);
    QFETCH(QByteArray, stored);
    QFETCH(QString, indexLine);
    QFETCH(QString, message);
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    const QByteArray recordsBefore = readFile(lib.book->songDataFile());
    const QByteArray oldGrace = readFile(lib.common() + u"amazing_grace.txt"_s);
    writeFile(lib.folders.newSongsFolder() + u"import.txt"_s, file);

    const bool imported = lib.book->ImportSong();
    // The inbox file is gone in every row, whether it was imported or set aside.
    QVERIFY(!QFile::exists(lib.folders.newSongsFolder() + u"import.txt"_s));
    if (!message.isEmpty()) {
        QVERIFY(!imported);
        QVERIFY(lib.messages.shown.empty()); // the caller shows the report once
        QCOMPARE(lib.book->lastImport().failed.size(), size_t(1));
        const QString failure
            = lib.book->lastImport().failed[0].file + u": "_s + lib.book->lastImport().failed[0].reason;
        QVERIFY2(failure.startsWith(message), qPrintable(failure));
        // The report says where failed files are kept.
        QVERIFY(lib.book->lastImport().text().contains(u"kept in \"New/Failed\""_s));
        QCOMPARE(lib.book->songCount(), 3);
        QCOMPARE(readFile(lib.book->songDataFile()), recordsBefore);
        QCOMPARE(lib.indexLines().size(), 3);
        QCOMPARE(readFile(lib.common() + u"amazing_grace.txt"_s), oldGrace);
        QCOMPARE(readFile(lib.folders.newSongsFolder() + u"Failed/import.txt"_s), file); // kept for the operator
        return;
    }
    QVERIFY(imported);
    QVERIFY(lib.messages.shown.empty());
    QCOMPARE(readFile(lib.common() + storedName), stored);
    if (indexLine.isEmpty()) {
        QCOMPARE(lib.book->replacedSongCount(), 1);
        QCOMPARE(lib.book->songCount(), 3);
        QCOMPARE(lib.indexLines().size(), 3);
        // A replacement keeps the song's book numbers and leaves the record file unchanged.
        QCOMPARE(lib.book->record(1).BookNumber(1), qint16(12));
        QCOMPARE(readFile(lib.book->songDataFile()), recordsBefore);
    } else {
        QCOMPARE(lib.book->newSongCount(), 1);
        QCOMPARE(lib.book->songCount(), 4);
        QCOMPARE(lib.indexLines().last(), indexLine);
        // The new record is appended after the three existing slots.
        QCOMPARE(readFile(lib.book->songDataFile()).mid(3 * SongRecord::Size), lib.book->record(4).toBytes());
        QCOMPARE(lib.book->record(4).filePath(), lib.common() + storedName);
        // The third book number is always stored as 0 on import.
        QCOMPARE(lib.book->record(4).BookNumber(3), qint16(0));
        // The next load keeps the new song and the old ones.
        QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
        QCOMPARE(lib.book->songCount(), 4);
        QVERIFY(lib.messages.shown.empty());
    }
}

void tst_SongLibrary::importFromNetDrive()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QTemporaryDir net;
    // Songs on the net drive are taken from its "New Songs A" subfolder.
    writeFile(net.path() + u"/New Songs A/net_song.txt"_s, "Net Song\r\n1. from afar\r\nand wide\r\n");
    // The local inbox holds a file with the same name but a different song.
    writeFile(lib.folders.newSongsFolder() + u"net_song.txt"_s, "Local Song\r\n1. from here\r\nand now\r\n");
    lib.settings->write(SettingsSection::Computer, u"Net Drive"_s, net.path());
    lib.settings->writeBool(SettingsSection::Computer, u"Get Songs From Net"_s, true);
    QVERIFY(lib.book->ImportSong());
    QCOMPARE(lib.book->newSongCount(), 2); // same file name on both sides: neither is lost
    // An imported net file is removed from the drive.
    QVERIFY(!QFile::exists(net.path() + u"/New Songs A/net_song.txt"_s));
    QVERIFY(QFile::exists(lib.common() + u"net_song.txt"_s));
    // Each song is stored under a name made from its own title, so the two do not clash.
    QVERIFY(QFile::exists(lib.common() + u"local_song.txt"_s));

    lib.settings->write(SettingsSection::Computer, u"Net Drive"_s, net.path() + u"/gone"_s);
    // Pointing at a folder that does not exist imports nothing and shows nothing.
    QVERIFY(!lib.book->ImportSong()); // an absent drive is no error
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongLibrary::batchImportMatchesOneByOne()
{
    SongLibraryFixture batch, single;
    for (SongLibraryFixture* lib : {&batch, &single}) {
        lib->threeSongs();
        QCOMPARE(lib->load(), modSongBook::LoadResult::Loaded);
        fillInbox(*lib);
    }
    QVERIFY(batch.book->ImportSong());
    // The same files one at a time, each committed on its own, in the inbox's order.
    const QString inbox = single.folders.newSongsFolder();
    single.book->clearImportCounts();
    // Files are read in case-insensitive name order, the same order the batch uses.
    for (const QString& name : QDir(inbox).entryList({u"*.txt"_s}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        single.book->ReadImportSong(inbox, name);

    QCOMPARE(batch.book->newSongCount(), single.book->newSongCount());
    QCOMPARE(batch.book->replacedSongCount(), single.book->replacedSongCount());
    // The 8 new songs are a, c, f and the five numbered ones. The 3 replaced are b, e (a's title
    // again, read after a) and g. d fails.
    QCOMPARE(batch.book->newSongCount(), 8);
    QCOMPARE(batch.book->replacedSongCount(), 3);
    QCOMPARE(batch.messages.texts(), single.messages.texts());
    QCOMPARE(libraryFiles(batch), libraryFiles(single));
    QCOMPARE(loadedLibrary(batch), loadedLibrary(single));
    QVERIFY(QFile::exists(batch.common() + u"holy_holy_holy_2.txt"_s));
    QCOMPARE(QDir(batch.folders.newSongsFolder()).entryList({u"*.txt"_s}, QDir::Files), QStringList());
    // Only d.txt fails. It is moved to Failed, and the inbox ends up empty.
    QCOMPARE(QDir(batch.folders.newSongsFolder() + u"Failed"_s).entryList(QDir::Files), QStringList {u"d.txt"_s});
    // The import journal is removed once the batch completes.
    QVERIFY(!QFile::exists(batch.book->importJournalFile()));
}

// A large batch leaves the inbox in one step; what was not imported stays in it.
void tst_SongLibrary::largeBatchLeavesOnlyWhatWasNotImported()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    const QString inbox = lib.folders.newSongsFolder();
    // 150 new songs, enough for a large batch.
    for (int i = 1; i <= 150; ++i)
        writeFile(inbox + u"song%1.txt"_s.arg(i), u"Song %1\r\n1. verse\r\nline\r\n"_s.arg(i).toLatin1());
    writeFile(inbox + u"broken.txt"_s, "Broken\r\n[12]\r\n1. x\r\n");
    writeFile(inbox + u"notes.doc"_s, "not a song"); // read by its content too, and set aside
    QVERIFY(lib.book->ImportSong());
    QCOMPARE(lib.book->newSongCount(), 150);
    // The whole inbox is emptied, and failures go to Failed.
    QCOMPARE(QDir(inbox).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(inbox + u"Failed"_s).entryList(QDir::Files), (QStringList {u"broken.txt"_s, u"notes.doc"_s}));
    lib.book.reset(); // waits for the imported files' deletion
    // No hidden ".imported-*" folders are left in the song book folder.
    QCOMPARE(QDir(lib.songBook()).entryList({u".imported-*"_s}, QDir::Dirs | QDir::Hidden), QStringList());
    lib.book = std::make_unique<modSongBook>(lib.folders, *lib.settings, lib.messages);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // 3 songs before plus 150 imported.
    QCOMPARE(lib.book->songCount(), 153);
}

void tst_SongLibrary::crashDuringImport_data()
{
    QTest::addColumn<int>("stage");
    // Each row throws at one stage: either after the song files are written, or after the library
    // is committed.
    QTest::newRow("song files written, library not committed") << int(modSongBook::ImportStage::SongFilesWritten);
    QTest::newRow("library committed, inbox not emptied") << int(modSongBook::ImportStage::LibraryCommitted);
}

void tst_SongLibrary::crashDuringImport()
{
    QFETCH(int, stage);
    SongLibraryFixture expected, lib;
    for (SongLibraryFixture* l : {&expected, &lib}) {
        l->threeSongs();
        QCOMPARE(l->load(), modSongBook::LoadResult::Loaded);
        fillInbox(*l);
    }
    QVERIFY(expected.book->ImportSong());

    // The hook is called as the import reaches each stage and throws only at the chosen one.
    lib.book->setImportCrashPoint([stage](modSongBook::ImportStage reached) {
        if (int(reached) == stage)
            throw SimulatedCrash {};
    });
    QVERIFY_THROWS_EXCEPTION(SimulatedCrash, lib.book->ImportSong());
    // The next start: a new program on the same folders loads the library and imports the inbox.
    lib.book = std::make_unique<modSongBook>(lib.folders, *lib.settings, lib.messages);
    // Messages from the crashed run are dropped, so only the restart's messages are compared.
    lib.messages.shown.clear();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    lib.book->ImportSong();

    // Every song once, with its numbers and key, and nothing left behind.
    QCOMPARE(libraryFiles(lib), libraryFiles(expected));
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(expected.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(loadedLibrary(lib), loadedLibrary(expected));
    // 3 old songs plus 8 new. Replacements add none.
    QCOMPARE(lib.book->songCount(), 11);
    QCOMPARE(QDir(lib.folders.newSongsFolder()).entryList({u"*.txt"_s}, QDir::Files), QStringList());
    QCOMPARE(lib.messages.texts(), expected.messages.texts()); // no song reported missing
    QVERIFY(!QFile::exists(lib.book->importJournalFile()));
}

void tst_SongLibrary::unchangedLibrary_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<bool>("searchKept");
    // The columns are whether the load reports the library unchanged and whether the song search
    // is still current after it.
    QTest::newRow("untouched") << QString() << true << true;
    QTest::newRow("lyrics.dta changed") << u"lyrics"_s << true << false;
    QTest::newRow("a song's title changed") << u"title"_s << false << false;
    QTest::newRow("a song file deleted") << u"delete"_s << false << false;
    QTest::newRow("a song file added") << u"add"_s << false << false;
    QTest::newRow("songV2.dta touched") << u"touch"_s << false << false;
    QTest::newRow("an import stopped short") << u"journal"_s << false << false;
}

void tst_SongLibrary::unchangedLibrary()
{
    QFETCH(QString, change);
    QFETCH(bool, trusted);
    QFETCH(bool, searchKept);
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded); // builds the record file
    QVERIFY(!lib.book->libraryUnchanged());
    // Backdating the files lets a later change show up as a newer time.
    ageLibrary(lib);
    // Only the first load after the files are backdated records a fingerprint that the next load
    // can rely on.
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded); // the full check, kept
    QVERIFY(!lib.book->libraryUnchanged());
    NoProgress none;
    lib.book->BuildSongSearch(none);
    QVERIFY(!lib.book->SongSearchCurrent()); // only a load that finds the library unchanged keeps it

    // Each change leaves its file older than the check, so only its size or time can tell.
    if (change == u"title"_s) {
        setAge(lib.song(u"it_is_well.txt"_s,
                   {u"It Is Good"_s, u"1. When peace like a river"_s, QString(), u"Chorus: It is well with my soul"_s}),
            1800); // same size as before
    } else if (change == u"delete"_s) {
        // Deleting a file changes the folder without any file to backdate.
        QFile::remove(lib.common() + u"holy_holy_holy.txt"_s);
    } else if (change == u"add"_s) {
        // An added file, backdated but newer than the check.
        setAge(lib.song(u"new_song.txt"_s, {u"A New Song"_s, u"1. Sing"_s}), 1800);
    } else if (change == u"touch"_s) {
        setAge(lib.book->songIndexFile(), 1800);
    } else if (change == u"journal"_s) {
        // A leftover import journal alone is enough to force the full check.
        writeFile(lib.book->importJournalFile(), "new_song.txt");
    } else if (change == u"lyrics"_s) {
        // A newer lyrics.dta keeps the library unchanged but drops the song search.
        setAge(lib.book->lyricsFile(), 1800);
    }

    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(lib.book->libraryUnchanged(), trusted);
    QCOMPARE(lib.book->SongSearchCurrent(), searchKept);
    const QStringList loaded = loadedLibrary(lib);
    // The full check on the same folder finds the same library.
    QFile::remove(lib.book->fingerprintFile());
    lib.book = std::make_unique<modSongBook>(lib.folders, *lib.settings, lib.messages);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QVERIFY(!lib.book->libraryUnchanged());
    QCOMPARE(loadedLibrary(lib), loaded);
    // A file titled "It Is Good" has no index line and goes to the import, so the title and delete
    // rows end with two songs.
    QCOMPARE(lib.book->songCount(), change == u"title"_s || change == u"delete"_s ? 2 : 3);
}

void tst_SongLibrary::prefetchedLibrary_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("untouched") << QString() << true;
    QTest::newRow("a song file added after the prefetch") << u"add"_s << false;
    QTest::newRow("songV2.dta rewritten after the prefetch") << u"index"_s << false;
}

// The load that follows a prefetch gives the library the full check finds, and checks for itself when
// the folder or the library files changed in between.
void tst_SongLibrary::prefetchedLibrary()
{
    QFETCH(QString, change);
    QFETCH(bool, trusted);
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    ageLibrary(lib);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded); // the full check, kept

    lib.book = std::make_unique<modSongBook>(lib.folders, *lib.settings, lib.messages);
    // Starts reading the library on a helper thread ahead of load().
    lib.book->PrefetchLibrary();
    QTest::qSleep(200); // the helper thread has long read so small a library: the change comes after it
    if (change == u"add"_s) {
        setAge(lib.song(u"new_song.txt"_s, {u"A New Song"_s, u"1. Sing"_s}), 1800);
    } else if (change == u"index"_s) {
        QStringList lines = lib.indexLines();
        // The first book number changes from 12 to 13, so the index content differs.
        lines[0] = u"Amazing Grace\t[13,5,0,G]"_s;
        lib.index(lines);
        setAge(lib.book->songIndexFile(), 1800);
    }
    // The load takes the prefetched library only if nothing changed since it was read. Otherwise
    // it checks the library itself.
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(lib.book->libraryUnchanged(), trusted);
    const QStringList loaded = loadedLibrary(lib);

    QFile::remove(lib.book->fingerprintFile());
    lib.book = std::make_unique<modSongBook>(lib.folders, *lib.settings, lib.messages);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QCOMPARE(loadedLibrary(lib), loaded);
    QCOMPARE(lib.book->songCount(), 3); // an added file without an index line went to the import
    QVERIFY(lib.messages.shown.empty());
}

void tst_SongLibrary::readSongFile()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    // The song file is split into verse text and chorus text.
    const SongTexts texts = lib.book->readSong(1);
    QCOMPARE(texts.verseText, u"1. Amazing grace how sweet the sound\r\nThat saved a wretch like me"_s);
    QCOMPARE(texts.chorusText, u"Praise the Lord"_s);
    QFile::remove(lib.common() + u"it_is_well.txt"_s);
    try {
        // Reading a song whose file is gone throws FileNotFound.
        lib.book->readSong(3);
        QFAIL("missing file");
    } catch (const VersalumError& e) {
        QCOMPARE(e.number(), ErrorNumber::FileNotFound);
    }
}

void tst_SongLibrary::exportAll()
{
    SongLibraryFixture lib;
    lib.threeSongs();
    // A second file with It Is Well's title, under another name.
    lib.song(u"it-is-well.txt"_s, {u"It Is Well"_s, u"1. When peace"_s});
    lib.index({u"Amazing Grace\t[12,5,0,G]"_s, u"Holy Holy Holy\t[7,12,3,-]"_s, u"It Is Well\t[0,0,12,Bb]"_s});
    // With the original file gone, It Is Well can only be matched to it-is-well.txt.
    QFile::remove(lib.common() + u"it_is_well.txt"_s);
    QCOMPARE(lib.load(), modSongBook::LoadResult::Loaded);
    QTemporaryDir home;
    // The export creates the Songs folder and writes one file per song.
    lib.book->ExportAll(home.path() + u"/Songs"_s);
    QStringList files = QDir(home.path() + u"/Songs"_s).entryList(QDir::Files);
    files.sort();
    QCOMPARE(files, (QStringList {u"amazing_grace.txt"_s, u"holy_holy_holy.txt"_s, u"it.txt"_s}));
    QCOMPARE(readFile(home.path() + u"/Songs/it.txt"_s), QByteArray("It Is Well\r\n\r\n1. \r\nWhen peace\r\n\r\n"));
}

// Runs every slot under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_SongLibrary)
#include "tst_SongLibrary.moc"
