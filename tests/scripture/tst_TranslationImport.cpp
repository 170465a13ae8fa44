/*
 * Tests TranslationImport::read on OSIS, Zefania and USFM input, the last given either as a folder
 * of files or as a zip archive. The bytes it returns are parsed with Translation::parse, then
 * verses, header abbreviation and language are checked. Malformed input must fail with a message
 * naming the file and, where one applies, the line. Inputs are written into a QTemporaryDir, and
 * zips are built with libzip.
 */
#include "LoadedBible.h"
#include "scripture/Translation.h"
#include "scripture/TranslationImport.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

void putFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first, because the USFM folder case writes into a subfolder that
    // does not exist yet. A failed QVERIFY returns from this helper only, but the test is still
    // marked failed.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void writeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    int code = 0;
    // ZIP_TRUNCATE replaces an archive already at the path.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(archive);
    for (const auto& [name, bytes] : entries) {
        // libzip does not copy the buffer and, with freep 0, does not free it. The data is read at
        // zip_close, so the caller's byte arrays must live until this function returns.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        QVERIFY(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) >= 0);
    }
    QVERIFY(zip_close(archive) == 0);
}

// Covers a note that must be dropped, a milestone verse between sID and eID, text inside a w
// element, a missing Gen 1:3, and Tob and 1Macc books that expect nothing at book 2.
const QByteArray Osis = R"(<?xml version="1.0" encoding="UTF-8"?>
<osis xmlns="http://www.bibletechnologies.net/2003/OSIS/namespace">
<osisText osisIDWork="T" xml:lang="de"><header><work osisWork="T"><title>Test Bibel</title></work></header>
<div type="book" osisID="Gen"><chapter osisID="Gen.1">
<title>Die Schöpfung</title>
<verse osisID="Gen.1.1">Im Anfang<note>a note</note> schuf Gott</verse>
<verse sID="Gen.1.2" osisID="Gen.1.2"/>Und die Erde <w lemma="x">war</w> wüst<verse eID="Gen.1.2"/>
<verse osisID="Gen.1.4">Extra</verse>
</chapter><chapter osisID="Gen.2"><verse osisID="Gen.2.1">Zwei</verse></chapter></div>
<div type="book" osisID="Tob"><chapter osisID="Tob.1"><verse osisID="Tob.1.1">left out</verse></chapter></div>
<div type="book" osisID="1Macc"><chapter osisID="1Macc.1"><verse osisID="1Macc.1.1">left out</verse></chapter></div>
</osisText></osis>
)";

// Book numbers come from bnumber. Verse 2 is absent, and a NOTE element must be dropped.
const QByteArray Zefania = R"(<?xml version="1.0" encoding="utf-8"?>
<XMLBIBLE biblename="Zef Test">
<INFORMATION><title>Zefania Test</title><identifier>ZEF</identifier><language>fr</language><rights>Domaine public</rights></INFORMATION>
<BIBLEBOOK bnumber="1"><CHAPTER cnumber="1">
<VERS vnumber="1">Au commencement<NOTE>n</NOTE> Dieu</VERS>
<VERS vnumber="3">Trois</VERS>
</CHAPTER></BIBLEBOOK>
<BIBLEBOOK bnumber="66"><CHAPTER cnumber="1"><VERS vnumber="1">Apocalypse</VERS></CHAPTER>
<CHAPTER cnumber="2"><VERS vnumber="2">Deux</VERS></CHAPTER></BIBLEBOOK>
</XMLBIBLE>
)";

// Covers a \w word with an attribute, a footnote from \f to \f*, and a \q1 line that continues
// verse 2. Revelation has a "1-2" verse range.
const QByteArray UsfmGenesis = "\\id GEN Test\n\\h Genesis\n\\c 1\n\\p\n\\v 1 In the \\w "
                               "beginning|strong=\"H7225\"\\w* God\\f + \\fr 1:1 \\ft a "
                               "note\\f*\n\\v 2 And the earth\n\\q1 was formless\n\\c 2\n\\p \\v 1 Two one\n";
const QByteArray UsfmRevelation = "\\id REV\n\\c 1\n\\v 1 The revelation\n\\c 2\n\\v 1-2 Joined\n";

} // namespace

class tst_TranslationImport : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void errors_data();
    void errors();
};

void tst_TranslationImport::formats_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("abbreviation");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected"); // "b c v=text", "=" alone for a verse the import lacks
    // The expected abbreviation is the file's base name, and the language comes from xml:lang.
    QTest::newRow("osis") << u"osis"_s << u"input"_s << u"de"_s
                          << QStringList {u"1 1 1=Im Anfang schuf Gott"_s, u"1 1 2=Und die Erde war wüst"_s,
                                 u"1 1 3="_s, u"1 1 4=Extra"_s, u"1 2 1=Zwei"_s, u"2 1 1="_s};
    QTest::newRow("zefania") << u"zefania"_s << u"ZEF"_s << u"fr"_s
                             << QStringList {u"1 1 1=Au commencement Dieu"_s, u"1 1 2="_s, u"1 1 3=Trois"_s,
                                    u"66 1 1=Apocalypse"_s, u"66 2 2=Deux"_s};
    // The Revelation file's name starts with 67, yet its verses land at book 66. The "1-2" range
    // is stored at verse 1, and verse 2 is left empty.
    QTest::newRow("usfm folder") << u"folder"_s << u"usfm"_s << QString()
                                 << QStringList {u"1 1 1=In the beginning God"_s, u"1 1 2=And the earth was formless"_s,
                                        u"1 2 1=Two one"_s, u"66 1 1=The revelation"_s, u"66 2 1=Joined"_s,
                                        u"66 2 2="_s};
    QTest::newRow("usfm zip") << u"zip"_s << u"bible"_s << QString()
                              << QStringList {u"1 1 1=In the beginning God"_s, u"66 2 1=Joined"_s};
}

void tst_TranslationImport::formats()
{
    QFETCH(QString, kind);
    QFETCH(QString, abbreviation);
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    BibleFixture fixture;
    LoadedBible loaded(&fixture);
    QTemporaryDir dir;
    QString path;
    if (kind == u"osis"_s) {
        path = dir.filePath(u"input.xml"_s);
        putFile(path, Osis);
    } else if (kind == u"zefania"_s) {
        path = dir.filePath(u"zef.xml"_s);
        putFile(path, Zefania);
    } else if (kind == u"folder"_s) {
        path = dir.filePath(u"usfm"_s);
        putFile(path + u"/01-GEN.usfm"_s, UsfmGenesis);
        putFile(path + u"/67-REV.usfm"_s, UsfmRevelation);
        putFile(path + u"/00-FRT.usfm"_s, "\\id FRT\n\\mt Front matter\n");
    } else {
        path = dir.filePath(u"bible.zip"_s);
        writeZip(
            path, {{"bible/01-GEN.usfm", UsfmGenesis}, {"bible/67-REV.usfm", UsfmRevelation}, {"readme.txt", "x"}});
    }
    QString error;
    const std::optional<QByteArray> bytes = TranslationImport::read(path, *loaded.bible, {}, &error);
    QVERIFY2(bytes, qPrintable(error));
    Translation t;
    QVERIFY2(t.parse(*bytes, u"imported"_s, *loaded.bible, &error), qPrintable(error));
    QCOMPARE(t.header().abbreviation, abbreviation);
    QCOMPARE(t.header().language, language);
    for (const QString& row : expected) {
        // "1 1 2=Und die Erde war wüst" splits into place 1 1 2 and the text after the first '='.
        // An empty text expects no verse.
        const QStringList place = row.section(u'=', 0, 0).split(u' ');
        const QString text = row.section(u'=', 1);
        const QString found = t.verseText(place[0].toInt(), place[1].toInt(), place[2].toInt());
        QCOMPARE(found, text.isEmpty() ? QString() : text);
    }
}

void tst_TranslationImport::errors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Each message starts with the file name, then the line for parse errors. The test checks only
    // that start, so trailing detail may vary.
    QTest::newRow("bad xml") << u"bad.xml"_s << QByteArray("<osis>\n<verse osisID=\"Gen.1.1\">x</osis>\n")
                             << u"bad.xml, line 2: bad XML"_s;
    QTest::newRow("osis unknown book") << u"book.osis"_s
                                       << QByteArray("<osis>\n<verse osisID=\"Foo.1.1\">x</verse></osis>")
                                       << u"book.osis, line 2: unknown book \"Foo\""_s;
    QTest::newRow("zefania missing chapter")
        << u"zef.xml"_s
        << QByteArray("<XMLBIBLE>\n<BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\"/>\n<CHAPTER cnumber=\"3\"/>"
                      "</BIBLEBOOK></XMLBIBLE>")
        << u"zef.xml, line 3: book 1 chapter 2 is missing"_s;
    QTest::newRow("usfm unknown book") << u"x.usfm"_s << QByteArray("\\id XYZ\n\\c 1\n\\v 1 x\n")
                                       << u"x.usfm, line 1: unknown book \"XYZ\""_s;
    QTest::newRow("usfm missing chapter") << u"gen.usfm"_s << QByteArray("\\id GEN\n\\c 1\n\\v 1 a\n\\c 3\n\\v 1 b\n")
                                          << u"gen.usfm, line 4: GEN chapter 2 is missing"_s;
    QTest::newRow("usfm verse before chapter")
        << u"gen.usfm"_s << QByteArray("\\id GEN\n\\v 1 a\n") << u"gen.usfm, line 2: a verse before its chapter"_s;
    // The bytes are unused here: errors() builds the archive itself, with an entry named
    // "../outside.usfm".
    QTest::newRow("zip path outside") << u"evil.zip"_s << QByteArray()
                                      << u"evil.zip: the archive holds a path outside itself"_s;
    QTest::newRow("not a bible") << u"empty.xml"_s << QByteArray("<osis></osis>")
                                 << u"empty.xml: no verse of the 66 books was found"_s;
}

void tst_TranslationImport::errors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    BibleFixture fixture;
    LoadedBible loaded(&fixture);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Any .zip name gets the archive with an entry path outside itself, and every other name gets
    // the row's bytes.
    if (name.endsWith(u".zip"_s))
        writeZip(path, {{"GEN.usfm", UsfmGenesis}, {"../outside.usfm", UsfmRevelation}});
    else
        putFile(path, bytes);
    QString error;
    QVERIFY(!TranslationImport::read(path, *loaded.bible, {}, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_TranslationImport)
#include "tst_TranslationImport.moc"
