// The real program, killed at chosen moments of its first unpacking of the shipped songs and of an
// import, then started again: every song is there once, with its numbers and key.
#include "TestSupport.h"
#include "base/TextLines.h"
#include "songs/SongRecord.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
    bool run(const QString& killAt = {}) const
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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
        program.start(QStringLiteral(VERSALUM_EXECUTABLE), {u"FAST"_s});
        if (!program.waitForStarted() || !program.waitForFinished(StartTimeoutMs)) {
            program.kill();
            program.waitForFinished();
            // A message box waiting for an answer is the usual reason.
            qWarning("the program did not finish its start-up:\n%s", program.readAll().right(4000).constData());
            return false;
        }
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

} // namespace

class tst_KillRestart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void killedDuringFirstUnpack_data();
    void killedDuringFirstUnpack();
    void killedDuringImport_data();
    void killedDuringImport();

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

QTEST_GUILESS_MAIN(tst_KillRestart)
#include "tst_KillRestart.moc"
