/*
 * Checks TextLines against byte-level expectations. split treats CR LF or a lone CR as a line end,
 * keeps a lone LF inside a line and decodes bytes as Windows-1252. write followed by split must
 * reproduce the bytes exactly, and a failed write must leave the old file. append adds CR LF-ended
 * lines, and read of a missing file throws VersalumError number 53.
 */
#include "TestSupport.h"
#include "base/TextLines.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_TextLines : public QObject {
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void roundTripIsByteExact();
    void writeKeepsOldFileWhenItCannotWrite();
    void appendAddsAtTheEnd();
    void missingFileIsError53();
};

void tst_TextLines::split_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF ends a line") << QByteArray("a\r\nb\r\n") << QStringList {u"a"_s, u"b"_s};
    QTest::newRow("lone CR ends a line") << QByteArray("a\rb") << QStringList {u"a"_s, u"b"_s};
    // A lone LF is not a line end, so this input gives one line that holds the LF.
    QTest::newRow("lone LF stays inside") << QByteArray("a\nb\r\n") << QStringList {u"a\nb"_s};
    // The blank line between two CR LF pairs stays, and the last line counts even without a
    // terminator.
    QTest::newRow("blank lines are kept") << QByteArray("a\r\n\r\nb") << QStringList {u"a"_s, u""_s, u"b"_s};
    // Empty input gives no lines at all, not one empty line.
    QTest::newRow("empty file has no lines") << QByteArray() << QStringList {};
    QTest::newRow("0x93 is a left quote") << QByteArray("\x93hi\x94") << QStringList {u"\u201Chi\u201D"_s};
    QTest::newRow("0xE9 is e acute") << QByteArray("caf\xE9") << QStringList {u"caf\u00E9"_s};
}

void tst_TextLines::split()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(TextLines::split(bytes), lines);
}

void tst_TextLines::roundTripIsByteExact()
{
    QByteArray all;
    // Starting at 32 keeps CR and LF out, so they cannot split the first line.
    for (int b = 32; b < 256; ++b) {
        // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        all.append(char(b));
    }
    // The trailing CR LF matches what write puts after each line, so the file should equal these
    // bytes.
    const QByteArray bytes = all + "\r\nsecond line\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"round.txt"_s);
    TextLines::write(path, TextLines::split(bytes));
    QCOMPARE(readFile(path), bytes);
}

void tst_TextLines::writeKeepsOldFileWhenItCannotWrite()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir.filePath(u"keep.txt"_s), "old\r\n");
    // Without write permission on the folder, the write has to fail.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    bool threw = false;
    try {
        TextLines::write(path, {u"new"_s});
    } catch (const VersalumError&) {
        threw = true;
    }
    // Permissions come back before any check can return early, so QTemporaryDir can still remove
    // the folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Root ignores the folder's permissions, so a write that went through is skipped rather than
    // failed.
    if (!threw && geteuid() == 0)
        QSKIP("root may write into a read-only folder");
    QVERIFY(threw);
    QCOMPARE(readFile(path), QByteArray("old\r\n"));
}

void tst_TextLines::appendAddsAtTheEnd()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"log.txt"_s);
    TextLines::append(path, {u"one"_s});
    TextLines::append(path, {u"two"_s, u"three"_s});
    QCOMPARE(readFile(path), QByteArray("one\r\ntwo\r\nthree\r\n"));
}

void tst_TextLines::missingFileIsError53()
{
    try {
        TextLines::read(u"/nonexistent/versalum/file.txt"_s);
        // This is reached only when read does not throw.
        QFAIL("no error");
    } catch (const VersalumError& e) {
        QCOMPARE(e.number(), 53);
    }
}

QTEST_GUILESS_MAIN(tst_TextLines)
#include "tst_TextLines.moc"
