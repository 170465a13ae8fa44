/*
 * Tests the file helpers of modFileOps and the data folder layout of DataFolders, each case
 * working in a fresh QTemporaryDir and using writeFile and readFile from TestSupport. setTime sets
 * a file's modification time to an exact value, so the copy helpers' age comparisons can be driven
 * case by case. Each data-driven slot has a _data function that builds rows, and the slot fetches
 * each row's values by column name, so the names and types in addColumn must match the QFETCH
 * calls.
 */
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/modFileOps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace modFileOps;

namespace {
// The file is opened for read and write because QFileDevice::setFileTime works only on an open
// file; a failed QVERIFY here returns from this helper and marks the running test as failed.
void setTime(const QString& path, const QDateTime& time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}
} // namespace

class tst_FileOps : public QObject {
    Q_OBJECT
private slots:
    void addLastSlash_data();
    void addLastSlash();
    void createDirectoryStruct();
    void fileExists();
    void copyNewer_data();
    void copyNewer();
    void copyIfFileNotExists();
    void copyIfMissing();
    void killFileExists();
    void dataFoldersAreLaidOut();
};

void tst_FileOps::addLastSlash_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // AddLastSlash appends a slash only when the path lacks one, and an empty path becomes the
    // root.
    QTest::newRow("root unchanged") << u"/"_s << u"/"_s;
    QTest::newRow("folder gains slash") << u"/srv/Songs"_s << u"/srv/Songs/"_s;
    QTest::newRow("empty becomes slash") << u""_s << u"/"_s;
}

void tst_FileOps::addLastSlash()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(AddLastSlash(path), expected);
}

void tst_FileOps::createDirectoryStruct()
{
    QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    CreateDirectoryStruct(base + u"a/b/c/"_s);
    // A trailing slash still yields all three levels from one call.
    QVERIFY(QFileInfo(base + u"a/b/c"_s).isDir());
    // An empty name between two slashes walks onto the same folder.
    CreateDirectoryStruct(base + u"a//New"_s);
    QVERIFY(QFileInfo(base + u"a/New"_s).isDir());
    // A network form never creates the server or share: with "//" the first two names are skipped.
    // Here the "server/share" part is the temp folder itself written after a second slash.
    CreateDirectoryStruct(u"/"_s + dir.path() + u"/x/y"_s);
    // For example, with a temp folder of /tmp/q the call received //tmp/q/x/y: tmp and q stand as
    // server and share, and only x and y are created beneath the existing folder.
    QVERIFY(QFileInfo(base + u"x/y"_s).isDir());
    // A file in the way cannot become a folder.
    writeFile(base + u"file"_s, "x");
    // The helper reports the failure by throwing VersalumError rather than by a return value.
    QVERIFY_THROWS_EXCEPTION(VersalumError, CreateDirectoryStruct(base + u"file/sub"_s));
}

void tst_FileOps::fileExists()
{
    QTemporaryDir dir;
    const QString base = dir.path() + u'/';
    writeFile(base + u"song.txt"_s, "x");
    writeFile(base + u".hidden.txt"_s, "x");
    QVERIFY(File_Exists(base + u"song.txt"_s));
    QVERIFY(!File_Exists(base + u"missing.txt"_s));
    QVERIFY(!File_Exists(dir.path())); // a folder is not a file
    QVERIFY(FileExist(dir.path())); // but it exists
    // File_Exists also takes a wildcard pattern, and Files_Exist matches names starting with a
    // dot; an empty pattern matches nothing.
    QVERIFY(File_Exists(base + u"*.txt"_s));
    QVERIFY(Files_Exist(base + u".hid*"_s));
    QVERIFY(!Files_Exist(base + u"*.dta"_s));
    QVERIFY(!Files_Exist(u""_s));
}

void tst_FileOps::copyNewer_data()
{
    QTest::addColumn<int>("sourceAge"); // seconds before now; -1: no source
    QTest::addColumn<int>("targetAge"); // -1: no target
    QTest::addColumn<bool>("copy");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("targetReplaced");
    // CopyNewerFiles gives the same result whether copy is true or false; copy only decides
    // whether the target is overwritten.
    QTest::newRow("missing source") << -1 << 10 << true << int(SourceMissing) << false;
    QTest::newRow("missing target is copied") << 10 << -1 << true << int(TargetWasMissing) << true;
    QTest::newRow("missing target, report only") << 10 << -1 << false << int(TargetWasMissing) << false;
    QTest::newRow("older source left alone") << 100 << 10 << true << int(TargetNotOlder) << false;
    // Equal times count as not older, so a source is copied over an existing target only when it
    // is strictly newer.
    QTest::newRow("same age left alone") << 10 << 10 << true << int(TargetNotOlder) << false;
    QTest::newRow("newer source replaces") << 10 << 100 << true << int(TargetWasOlder) << true;
    QTest::newRow("newer source, report only") << 10 << 100 << false << int(TargetWasOlder) << false;
}

void tst_FileOps::copyNewer()
{
    QFETCH(int, sourceAge);
    QFETCH(int, targetAge);
    QFETCH(bool, copy);
    QFETCH(int, result);
    QFETCH(bool, targetReplaced);
    QTemporaryDir dir;
    const QString source = dir.filePath(u"source.txt"_s), target = dir.filePath(u"target.txt"_s);
    const QDateTime now = QDateTime::currentDateTime();
    // A negative age leaves that file absent; both ages are measured back from the one shared now.
    if (sourceAge >= 0) {
        writeFile(source, "new");
        setTime(source, now.addSecs(-sourceAge));
    }
    if (targetAge >= 0) {
        writeFile(target, "old");
        setTime(target, now.addSecs(-targetAge));
    }
    QCOMPARE(CopyNewerFiles(source, target, copy), result);
    // The target holds "new" only if it was copied from the source, since an existing target
    // starts as "old".
    QCOMPARE(readFile(target) == "new", targetReplaced);
}

void tst_FileOps::copyIfFileNotExists()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"tips.txt"_s), target = dir.filePath(u"copy/tips.txt"_s);
    QDir().mkpath(dir.filePath(u"copy"_s));
    // The return codes are -1 when the source is missing, -2 for an empty target path, and 0 after
    // a copy.
    QCOMPARE(Copy_If_File_Not_Exists(source, target), -1);
    writeFile(source, "tips");
    QCOMPARE(Copy_If_File_Not_Exists(source, u""_s), -2);
    QCOMPARE(Copy_If_File_Not_Exists(source, target), 0);
    QCOMPARE(readFile(target), QByteArray("tips"));
    // Written within the same second: equally old, so not copied again and not "missing".
    writeFile(source, "changed");
    const QDateTime whole = QDateTime(QDate(2026, 5, 3), QTime(10, 0, 0));
    setTime(target, whole);
    // The target is set to 10:00:00.000 and the source to 10:00:00.400; within the same second
    // they count as equally old, so the source is not copied.
    setTime(source, whole.addMSecs(400));
    QVERIFY(Copy_If_File_Not_Exists(source, target) != -1);
    QCOMPARE(readFile(target), QByteArray("tips"));
    // A newer default replaces the copy.
    setTime(source, QFileInfo(target).lastModified().addSecs(5));
    QVERIFY(Copy_If_File_Not_Exists(source, target) != -1);
    QCOMPARE(readFile(target), QByteArray("changed"));
}

void tst_FileOps::copyIfMissing()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"book.dta"_s), target = dir.filePath(u"data/book.dta"_s);
    QDir().mkpath(dir.filePath(u"data"_s));
    QCOMPARE(Copy_If_Missing(source, target), -1);
    writeFile(source, "Church Hymnal\r\n");
    QCOMPARE(Copy_If_Missing(source, u""_s), -2);
    QCOMPARE(Copy_If_Missing(source, target), 0);
    QCOMPARE(readFile(target), QByteArray("Church Hymnal\r\n"));
    // The operator's copy stays even when the program's is a day newer, as after a package upgrade.
    writeFile(target, "Our Hymnal\r\n");
    // Copy_If_Missing returns 1 when the target already exists and leaves it untouched, even
    // though the target here is dated a day back and the source was just written.
    setTime(target, QDateTime::currentDateTime().addDays(-1));
    writeFile(source, "New Hymnal\r\n");
    QCOMPARE(Copy_If_Missing(source, target), 1);
    QCOMPARE(readFile(target), QByteArray("Our Hymnal\r\n"));
}

void tst_FileOps::killFileExists()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"gone.txt"_s);
    // Kill_File_Exists returns false when there is nothing to delete and true once it has deleted
    // the file.
    QVERIFY(!Kill_File_Exists(path));
    writeFile(path, "x");
    QVERIFY(Kill_File_Exists(path));
    QVERIFY(!QFile::exists(path));
}

void tst_FileOps::dataFoldersAreLaidOut()
{
    TempDocuments documents;
    DataFolders folders;
    folders.ProgramFolder = u"/opt/versalum/"_s;
    // Between them, layOut and SetFileNames set the paths under documents.path(), create the
    // folders checked below and fill FileNames.
    folders.layOut();
    folders.SetFileNames();
    QCOMPARE(folders.SongBookFolder, documents.path() + u"Orvanel/Song Book V2/"_s);
    QCOMPARE(folders.ProgramDataFolder, documents.path() + u"Orvanel/Versalum/"_s);
    QCOMPARE(folders.CommonSongFolder, documents.path() + u"Orvanel/Common Song Files V2/"_s);
    QCOMPARE(folders.BibleFolder, documents.path() + u"Orvanel/Common Bible Files/"_s);
    for (const char* sub : {"Orvanel/Song Book V2/New", "Orvanel/Versalum/Song Usage", "Orvanel/Common Song Files V2",
             "Orvanel/Common Bible Files"})
        QVERIFY2(QFileInfo(documents.path() + QLatin1String(sub)).isDir(), sub);
    QCOMPARE(folders.FileNames[5], u"filesV2"_s);
    QCOMPARE(folders.FileNames[11], u"songV2.dta"_s);
    // Entry 0 of FileNames is left empty.
    QVERIFY(folders.FileNames[0].isEmpty());
}

// The GUI-less main runs the slots without a widget application.
QTEST_GUILESS_MAIN(tst_FileOps)
#include "tst_FileOps.moc"
