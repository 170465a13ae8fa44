// The real program, killed at chosen moments of its first unpacking of the shipped songs and of an
// import, then started again: every song is there once, with its numbers and key. The song manager's
// rename and new-song save are killed the same way in a drill process (this test run again), and the
// program's next start must settle them. A restore killed part-way is finished or undone by the next start.
#include "TestSupport.h"
#include "backup/Snapshots.h"
#include "base/DataFolders.h"
#include "base/FileFaults.h"
#include "base/Progress.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "songs/SongManager.h"
#include "songs/SongRecord.h"
#include "songs/modSongBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int StartTimeoutMs = 120'000;

// One user's home: settings, run-time folder and documents, all temporary.
struct Home {
    QTemporaryDir dir;
    Home()
    {
        QDir().mkpath(path(u"run"_s));
        QFile::setPermissions(path(u"run"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Past the first-run settings dialog, which would wait for an operator.
        writeFile(path(u"config/Orvanel/Versalum.ini"_s), "[Computer Settings]\nFirst Run=False\n");
    }
    QString path(const QString& relative) const { return dir.path() + u'/' + relative; }
    QString data(const QString& relative) const { return path(u"docs/Orvanel/"_s + relative); }

    // Runs the program to the end of its start-up, or until the drill kills it. true: it was killed.
    mutable QByteArray lastOutput; // of the last run: its messages among it

    // The data folders as the program lays them out in this home.
    DataFolders folders() const
    {
        DataFolders f;
        f.SongBookFolder = data(u"Song Book V2/"_s);
        f.ProgramDataFolder = data(u"Versalum/"_s);
        f.CommonSongFolder = data(u"Common Song Files V2/"_s);
        return f;
    }

    // output: what it wrote, the messages it answered among it.
    bool run(const QString& killAt = {}, QByteArray* output = nullptr) const
    {
        return start(QStringLiteral(VERSALUM_EXECUTABLE), {u"FAST"_s}, killAt, {}, output);
    }
    // Runs the song manager's drill (`rename` or `new`) on this home, killed at the given write.
    bool drill(const QString& action, const QString& killAt) const
    {
        return start(QCoreApplication::applicationFilePath(), {}, killAt, action, nullptr);
    }

    bool start(const QString& executable, const QStringList& arguments, const QString& killAt,
        const QString& drillAction, QByteArray* output) const
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!drillAction.isEmpty())
            env.insert(u"VERSALUM_SONG_DRILL"_s, drillAction);
        env.insert(u"HOME"_s, dir.path());
        env.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, path(u"run"_s));
        env.insert(u"VERSALUM_DOCUMENTS"_s, path(u"docs"_s));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"VERSALUM_QUIT_AFTER_START"_s, u"1"_s);
        if (!killAt.isEmpty())
            env.insert(u"VERSALUM_KILL_AT_WRITE"_s, killAt);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(executable, arguments);
        if (!program.waitForStarted() || !program.waitForFinished(StartTimeoutMs)) {
            program.kill();
            program.waitForFinished();
            // A message box waiting for an answer is the usual reason.
            qWarning("the program did not finish its start-up:\n%s", program.readAll().right(4000).constData());
            return false;
        }
        lastOutput = program.readAll();
        if (output)
            *output = lastOutput;
        return program.exitStatus() == QProcess::CrashExit;
    }
};

// title -> "[n,n,n,key]" of the index lines of a songV2.dta.
QMultiHash<QString, QString> brackets(const QStringList& lines)
{
    QMultiHash<QString, QString> result;
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0)
            result.insert(line.left(tab), line.mid(line.indexOf(u'[')));
    }
    return result;
}

// Every expected song once in the index with its bracket part, once in the records with its numbers and key,
// and once among the song files.
void verifyLibrary(const Home& home, const QMultiHash<QString, QString>& expected)
{
    const QMultiHash<QString, QString> index = brackets(TextLines::read(home.data(u"Song Book V2/songV2.dta"_s)));
    const QByteArray records = readFile(home.data(u"Song Book V2/songdatabase.dta"_s));
    QHash<QString, int> recordCount;
    QHash<QString, QString> recordBracket;
    for (qsizetype at = 0; at + SongRecord::Size <= records.size(); at += SongRecord::Size) {
        const SongRecord r = SongRecord::fromBytes(records.constData() + at);
        ++recordCount[r.title()];
        const QString key = r.key().isEmpty() ? u"-"_s : r.key();
        recordBracket[r.title()]
            = u"[%1,%2,%3,%4]"_s.arg(r.BookNumber(1)).arg(r.BookNumber(2)).arg(r.BookNumber(3)).arg(key);
    }
    QHash<QString, int> fileCount;
    const QString common = home.data(u"Common Song Files V2/"_s);
    for (const QString& name : QDir(common).entryList({u"*.txt"_s}, QDir::Files)) {
        const QStringList lines = TextLines::read(common + name);
        if (!lines.isEmpty())
            ++fileCount[lines.first().trimmed()];
    }
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        const QString& title = it.key();
        QVERIFY2(
            index.count(title) == 1, qPrintable(title + u": index lines "_s + QString::number(index.count(title))));
        QCOMPARE(index.value(title), it.value());
        QVERIFY2(recordCount.value(title) == 1, qPrintable(title + u": records"_s));
        QString want = it.value();
        want.replace(u",]"_s, u",-]"_s);
        QCOMPARE(recordBracket.value(title), want);
        QVERIFY2(fileCount.value(title) == 1, qPrintable(title + u": files"_s));
    }
}

QString programFolder()
{
    return QFileInfo(QStringLiteral(VERSALUM_EXECUTABLE)).absolutePath() + u'/';
}

// The drill process: the library of the home in the environment, loaded as the program loads it, then one
// change of the song manager, killed (SIGKILL) before the chosen write under the chosen folder.
int songDrill(const QString& action)
{
    DataFolders folders;
    folders.ProgramFolder = programFolder();
    folders.layOut();
    folders.SetFileNames();
    SettingsStore settings(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/drill.ini"_s);
    RecordingMessages messages;
    modSongBook book(folders, settings, messages);
    NoProgress none;
    if (book.ReadSongLibrary(none) != modSongBook::LoadResult::Loaded)
        return 2;
    const QString drill = qEnvironmentVariable("VERSALUM_KILL_AT_WRITE");
    const qsizetype colon = drill.indexOf(u':');
    const int at = drill.left(colon).toInt();
    const QString folder = drill.mid(colon + 1);
    auto count = std::make_shared<int>(0);
    FileFaults::setWriteRule([=](const QString& path) {
        if (path.startsWith(folder) && ++*count == at)
            std::raise(SIGKILL);
        return FileFaults::Fault::None;
    });
    SongManager manager(book, folders, messages);
    SongManager::SaveResult result;
    if (action == u"rename"_s) {
        int record = 0;
        for (int i = 1; i <= book.songCount() && record == 0; ++i)
            record = book.record(i).title() == u"Amazing Grace"_s ? i : 0;
        result
            = manager.Save(SongManager::Mode::Rename, record, u"Amazing Grace"_s, {u"Renamed Grace"_s, {}, {}, {}, {}});
    } else {
        result = manager.Save(SongManager::Mode::New, 0, {},
            {u"Kill Test Song"_s, {u"41"_s, {}, {}}, u"D"_s, u"1. One line\nand another"_s, {}});
    }
    return result.saved ? 0 : 3;
}

// The song files and the index: what a restore of the songs puts back.
QHash<QString, QByteArray> songState(const Home& home)
{
    QHash<QString, QByteArray> state;
    const QString common = home.data(u"Common Song Files V2/"_s);
    for (const QString& name : QDir(common).entryList({u"*.txt"_s}, QDir::Files))
        state.insert(name, readFile(common + name));
    state.insert(u"songV2.dta"_s, readFile(home.data(u"Song Book V2/songV2.dta"_s)));
    return state;
}

// Hidden staged files and the restore's journal anywhere in the documents.
QStringList restoreLeftovers(const Home& home)
{
    QStringList found;
    QDirIterator it(home.path(u"docs"_s), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u".restoring"_s) || path.endsWith(u"/"_s + Snapshots::JournalName))
            found << path;
    }
    return found;
}

// Runs the restore in a child process that kills itself just before its write number `at`, as the program
// would be killed there. true: it was killed.
bool restoreKilledAt(const Home& home, const QString& snapshot, int at)
{
    const DataFolders folders = home.folders();
    const pid_t child = ::fork();
    if (child == 0) {
        int writes = 0;
        FileFaults::setWriteRule([&](const QString&) {
            if (++writes == at)
                std::raise(SIGKILL);
            return FileFaults::Fault::None;
        });
        Snapshots store(folders);
        NoProgress none;
        store.restore(snapshot, none);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// How often a title is in the index, the records and among the song files.
std::array<int, 3> presence(const Home& home, const QString& title)
{
    std::array<int, 3> n {};
    n[0] = int(brackets(TextLines::read(home.data(u"Song Book V2/songV2.dta"_s))).count(title));
    const QByteArray records = readFile(home.data(u"Song Book V2/songdatabase.dta"_s));
    for (qsizetype at = 0; at + SongRecord::Size <= records.size(); at += SongRecord::Size)
        n[1] += SongRecord::fromBytes(records.constData() + at).title() == title;
    const QString common = home.data(u"Common Song Files V2/"_s);
    for (const QString& name : QDir(common).entryList({u"*.txt"_s}, QDir::Files)) {
        const QStringList lines = TextLines::read(common + name);
        n[2] += !lines.isEmpty() && lines.first().trimmed() == title;
    }
    return n;
}

} // namespace

class tst_KillRestart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void killedDuringFirstUnpack_data();
    void killedDuringFirstUnpack();
    void killedDuringImport_data();
    void killedDuringImport();
    void killedDuringSongManagerSave_data();
    void killedDuringSongManagerSave();
    void killedDuringRestore_data();
    void killedDuringRestore();

private:
    QMultiHash<QString, QString> m_shipped;
};

void tst_KillRestart::initTestCase()
{
    m_shipped = brackets(TextLines::read(programFolder() + u"songV2.dta"_s));
    QVERIFY(m_shipped.size() > 10);
}

void tst_KillRestart::killedDuringFirstUnpack_data()
{
    // The count of writes into the song folder before the kill: the archive's copy is the first.
    QTest::addColumn<int>("write");
    QTest::newRow("before the archive is copied") << 1;
    QTest::newRow("before the first song") << 2;
    QTest::newRow("after 9 songs") << 11;
    QTest::newRow("after 40 songs") << 42;
}

void tst_KillRestart::killedDuringFirstUnpack()
{
    QFETCH(int, write);
    Home home;
    QVERIFY(home.run(u"%1:%2"_s.arg(write).arg(home.data(u"Common Song Files V2/"_s))));
    QVERIFY(!home.run());
    verifyLibrary(home, m_shipped);
    // A further start changes nothing.
    const QByteArray index = readFile(home.data(u"Song Book V2/songV2.dta"_s));
    QVERIFY(!home.run());
    QCOMPARE(readFile(home.data(u"Song Book V2/songV2.dta"_s)), index);
}

void tst_KillRestart::killedDuringImport_data()
{
    // The count of writes into the data folders before the kill: the song files come first, then the library.
    QTest::addColumn<int>("write");
    for (const int write : {1, 2, 10, 20, 21, 22, 23, 24, 25})
        QTest::addRow("at write %d", write) << write;
}

void tst_KillRestart::killedDuringImport()
{
    QFETCH(int, write);
    Home home;
    QVERIFY(!home.run());
    QMultiHash<QString, QString> expected = m_shipped;
    for (int i = 1; i <= 20; ++i) {
        const QString title = u"Imported Song %1"_s.arg(i);
        const QString bracket = u"[%1,%2,0,%3]"_s.arg(500 + i).arg(i % 3 ? 0 : 600 + i).arg(i % 2 ? u"G"_s : u"Eb"_s);
        TextLines::write(home.data(u"Song Book V2/New/import%1.txt"_s.arg(i)),
            {title, bracket, u"1. first line of song %1"_s.arg(i), u"second line"_s});
        expected.insert(title, bracket);
    }
    const bool killed = home.run(u"%1:%2"_s.arg(write).arg(home.path(u"docs/"_s)));
    QVERIFY(!home.run());
    verifyLibrary(home, expected);
    QVERIFY2(killed || write > 20, "the drill did not reach its moment");
}

void tst_KillRestart::killedDuringSongManagerSave_data()
{
    // The count of writes into the data folders before the kill, through every write of the change.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("write");
    for (int write = 1; write <= 5; ++write)
        QTest::addRow("rename, at write %d", write) << u"rename"_s << write;
    for (int write = 1; write <= 6; ++write)
        QTest::addRow("new song, at write %d", write) << u"new"_s << write;
}

// Killed anywhere in a rename, exactly one of the two titles is in the library and on disk after the next
// start, with the hymn's numbers and key; killed anywhere in a new song's save, the next start raises no
// alarm about it, and the song is there once with its numbers or not at all.
void tst_KillRestart::killedDuringSongManagerSave()
{
    QFETCH(QString, action);
    QFETCH(int, write);
    Home home;
    QVERIFY(!home.run());
    const bool killed = home.drill(action, u"%1:%2"_s.arg(write).arg(home.path(u"docs/"_s)));
    QByteArray output;
    QVERIFY(!home.run({}, &output));
    QVERIFY2(!output.contains("not on the hard drive"), output.constData());
    QMultiHash<QString, QString> expected = m_shipped;
    const std::array<int, 3> once {1, 1, 1}, none {0, 0, 0};
    if (action == u"rename"_s) {
        const QString bracket = expected.value(u"Amazing Grace"_s);
        expected.remove(u"Amazing Grace"_s);
        const bool renamed = presence(home, u"Renamed Grace"_s) == once;
        QVERIFY(presence(home, renamed ? u"Amazing Grace"_s : u"Renamed Grace"_s) == none);
        expected.insert(renamed ? u"Renamed Grace"_s : u"Amazing Grace"_s, bracket);
        QVERIFY2(killed || write > 4, "the drill did not reach its moment");
    } else {
        const std::array<int, 3> n = presence(home, u"Kill Test Song"_s);
        QVERIFY(n == once || n == none);
        if (n == once)
            expected.insert(u"Kill Test Song"_s, u"[41,0,0,D]"_s);
        QVERIFY2(killed || write > 5, "the drill did not reach its moment");
    }
    verifyLibrary(home, expected);
}

void tst_KillRestart::killedDuringRestore_data()
{
    // Where the kill falls among the restore's writes: each file staged beside its target, the journal, each
    // staged file renamed into place, then the imported songs the snapshot did not hold removed.
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("restored"); // after the restart: the snapshot's songs, or those of before
    QTest::newRow("one file staged") << u"stage:2"_s << false;
    QTest::newRow("half the files staged") << u"stage:half"_s << false;
    QTest::newRow("last file staged") << u"stage:last"_s << false;
    QTest::newRow("journal") << u"journal"_s << false;
    QTest::newRow("first rename") << u"rename:1"_s << true;
    QTest::newRow("half the renames") << u"rename:half"_s << true;
    QTest::newRow("last rename") << u"rename:last"_s << true;
    QTest::newRow("first removal") << u"remove:1"_s << true;
    QTest::newRow("last removal") << u"remove:last"_s << true;
}

void tst_KillRestart::killedDuringRestore()
{
    QFETCH(QString, moment);
    QFETCH(bool, restored);
    Home home;
    QVERIFY(!home.run());
    // The snapshot of the shipped library, then three songs imported since.
    int snapshotFiles = int(QDir(home.data(u"Common Song Files V2/"_s)).entryList({u"*.txt"_s}, QDir::Files).size());
    for (const QString& file : {u"Song Book V2/songV2.dta"_s, u"Song Book V2/songdatabase.dta"_s,
             u"Song Book V2/book.dta"_s, u"Versalum/favorites.txt"_s, u"Versalum/favorites.bak"_s})
        snapshotFiles += QFileInfo::exists(home.data(file)) ? 1 : 0;
    const DataFolders folders = home.folders(); // the store keeps a reference
    Snapshots store(folders);
    const Snapshots::Result taken = store.take(SnapshotAction::SongDelete, u"the test's"_s);
    QCOMPARE(taken.outcome, Snapshots::Outcome::Written);
    const QHash<QString, QByteArray> snapshot = songState(home);
    QMultiHash<QString, QString> imported = m_shipped;
    for (int i = 1; i <= 3; ++i) {
        const QString bracket = u"[%1,0,0,G]"_s.arg(700 + i);
        TextLines::write(home.data(u"Song Book V2/New/import%1.txt"_s.arg(i)),
            {u"Restore Test %1"_s.arg(i), bracket, u"1. a verse"_s});
        imported.insert(u"Restore Test %1"_s.arg(i), bracket);
    }
    QVERIFY(!home.run());
    const QHash<QString, QByteArray> before = songState(home);
    QCOMPARE(before.size(), snapshot.size() + 3);

    // Writes of the restore: every file of the snapshot staged, the journal, the renames, three removals.
    const int files = snapshotFiles;
    const QString kind = moment.section(u':', 0, 0);
    const QString which = moment.section(u':', 1);
    const int within = which == u"half"_s ? files / 2
        : which == u"last"_s              ? (kind == u"remove"_s ? 3 : files)
                                          : which.toInt();
    const int at = kind == u"stage"_s ? within
        : kind == u"journal"_s        ? files + 1
        : kind == u"rename"_s         ? files + 1 + within
                                      : 2 * files + 1 + within;
    QVERIFY(restoreKilledAt(home, taken.fileName, at));
    QVERIFY(!home.run());

    QVERIFY2(restoreLeftovers(home).isEmpty(), qPrintable(restoreLeftovers(home).join(u'\n')));
    const QHash<QString, QByteArray> after = songState(home);
    QCOMPARE(after.size(), restored ? snapshot.size() : before.size());
    QVERIFY(after == (restored ? snapshot : before));
    verifyLibrary(home, restored ? m_shipped : imported);
    QVERIFY2(home.lastOutput.contains(restored ? "The restore has now been finished" : "The restore was undone"),
        home.lastOutput.right(2000).constData());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString drill = qEnvironmentVariable("VERSALUM_SONG_DRILL");
    if (!drill.isEmpty())
        return songDrill(drill);
    tst_KillRestart test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_KillRestart.moc"
