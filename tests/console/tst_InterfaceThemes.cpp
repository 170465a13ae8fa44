/*
 * Tests the theme store (reading, saving, deleting and listing `.pal` files) and the choice of
 * button colours for the part on screen, using Qt Test. Each test reads from the source data
 * folder or writes into a `QTemporaryDir` that is removed at the end of its slot, so no slot
 * depends on another. Bad files, refused names and every shipped theme each run as data rows.
 * Every failure must come as a `VersalumError` whose text names the theme.
 */
#include "TestSupport.h"
#include "base/ErrorReport.h"
#include "console/InterfaceThemes.h"
#include "songs/SongPanelLogic.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace InterfaceColor;

class tst_InterfaceThemes : public QObject {
    Q_OBJECT
private slots:
    void shippedThemesRead();
    void saveWritesFileOrderAndReadsBack();
    void badFiles_data();
    void badFiles();
    void names_data();
    void names();
    void listSortedWithoutExtension();
    void currentPartStandsOut_data();
    void currentPartStandsOut();
};

void tst_InterfaceThemes::shippedThemesRead()
{
    const QString data = sourceDataFolder() + u'/';
    // Shipped names end in '$' and must come back in exactly this order.
    const QStringList names = InterfaceThemes::ReadAllThemes(data);
    QCOMPARE(names,
        QStringList({u"Dark Monochrome$"_s, u"Default Colors$"_s, u"Light Monochrome$"_s, u"Medium Monochrome$"_s,
            u"Windows$"_s}));
    // Each shipped theme is read once, so any file that fails to parse throws here and fails the
    // slot.
    for (const QString& name : names)
        InterfaceThemes::ReadTheme(data, name);
    // Line 1 is the form colour, line 2 the active colour; the last two lines are typing text, then background.
    const InterfaceColors dark = InterfaceThemes::ReadTheme(data, u"Dark Monochrome$"_s);
    QCOMPARE(dark[FormColor], 2105376);
    QCOMPARE(dark[ActiveColor], 4210752);
    QCOMPARE(dark[ActiveColorText], 16777215);
    QCOMPARE(dark[TypingColor], 16777215);
    QCOMPARE(dark[TypingBackgroundColor], 1315860);
    // The default theme holds the program's defaults.
    QCOMPARE(InterfaceThemes::ReadTheme(data, u"Default Colors$"_s).values, InterfaceColors().values);
}

void tst_InterfaceThemes::saveWritesFileOrderAndReadsBack()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    InterfaceColors colors;
    // Giving slot n the value 1000 + n makes every colour distinct, so the bytes show which slot
    // landed on which line.
    for (int n = 0; n < Count; ++n)
        colors[n] = 1000 + n;
    InterfaceThemes::SaveTheme(folder, u"Mine"_s, colors);
    const QByteArray bytes = readFile(folder + u"Mine.pal"_s);
    // The file is not in slot order: slots 4, 0, 5 and 1 open it, slots 24 and 23 close it, with
    // one value per CRLF-ended line and 25 in all.
    QVERIFY(bytes.startsWith("1004\r\n1000\r\n1005\r\n1001\r\n"));
    QVERIFY(bytes.endsWith("\r\n1024\r\n1023\r\n"));
    QCOMPARE(bytes.count("\r\n"), 25);
    // Reading back must undo that reordering slot for slot.
    QCOMPARE(InterfaceThemes::ReadTheme(folder, u"Mine"_s).values, colors.values);
    InterfaceThemes::DeleteTheme(folder, u"Mine"_s);
    QVERIFY(!QFile::exists(folder + u"Mine.pal"_s));
}

void tst_InterfaceThemes::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // a part of the message, or "" when the file reads
    QByteArray lines;
    // These 24 lines hold 0 to 23, one short of the 25 a theme needs; the rows below build on
    // them.
    for (int n = 0; n < 24; ++n)
        lines += QByteArray::number(n) + "\r\n";
    QTest::newRow("24 numbers") << lines << u"holds 24 colours where 25 are needed"_s;
    QTest::newRow("empty file") << QByteArray() << u"holds 0 colours"_s;
    // With "12" and "blue" in front there are 26 lines, so the error must come from the word, not
    // the count.
    QTest::newRow("a word") << QByteArray("12\r\nblue\r\n" + lines) << u"Line 2 of the theme \"Odd\" is not"_s;
    QTest::newRow("sign space, spaces and a lone CR, extra lines")
        << QByteArray(" 7 \r-1\r\n" + lines + "99\r\n") << QString();
    // "none" is a marker for writing no file at all.
    QTest::newRow("missing file") << QByteArray("none") << u"could not be read"_s;
}

void tst_InterfaceThemes::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    if (bytes != "none")
        writeFile(folder + u"Odd.pal"_s, bytes);
    try {
        const InterfaceColors colors = InterfaceThemes::ReadTheme(folder, u"Odd"_s);
        // Only the one readable row gets past this check, and its expected values are traced in
        // its row.
        QVERIFY2(message.isEmpty(), "a bad theme was read");
        QCOMPARE(colors[FormColor], 7);
        QCOMPARE(colors[ActiveColor], -1);
        QCOMPARE(colors[TypingBackgroundColor], 22);
    } catch (const VersalumError& error) {
        // The message must hold its expected fragment and the theme name, so the user knows which
        // file to repair.
        QVERIFY2(!message.isEmpty() && error.description().contains(message), qPrintable(error.description()));
        QVERIFY(error.description().contains(u"Odd"_s));
    }
}

void tst_InterfaceThemes::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << u"Easter Morning"_s << true;
    QTest::newRow("shipped mark") << u"Default Colors$"_s << true;
    QTest::newRow("dots inside") << u"v1.2"_s << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << u"   "_s << false;
    QTest::newRow("parent") << u".."_s << false;
    QTest::newRow("up and out") << u"../../.config/x"_s << false;
    QTest::newRow("absolute") << u"/tmp/x"_s << false;
    QTest::newRow("backslash") << u"a\\b"_s << false;
    QTest::newRow("line break") << u"a\nb"_s << false;
}

void tst_InterfaceThemes::names()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // Valid names stop here; only refused names are tried against the disk.
    QCOMPARE(InterfaceThemes::isValidName(name), valid);
    if (valid)
        return;
    // Nothing is written anywhere for a refused name.
    QTemporaryDir dir;
    // Themes go into a data subfolder, so a name that climbs a level would leave something beside
    // it, which the final listing catches.
    QDir(dir.path()).mkpath(u"data"_s);
    QVERIFY_THROWS_EXCEPTION(
        VersalumError, InterfaceThemes::SaveTheme(dir.path() + u"/data/"_s, name, InterfaceColors()));
    QVERIFY_THROWS_EXCEPTION(VersalumError, InterfaceThemes::DeleteTheme(dir.path() + u"/data/"_s, name));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {u"data"_s});
}

void tst_InterfaceThemes::listSortedWithoutExtension()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // Only `.pal` files count, and "beta.v2.pal" shows that only the final extension is dropped.
    for (const QString& file : {u"zeta.pal"_s, u"Alpha.pal"_s, u"beta.v2.pal"_s, u"verses.vrs"_s, u"notes.txt"_s})
        writeFile(folder + file, "0\r\n");
    QCOMPARE(InterfaceThemes::ReadAllThemes(folder), QStringList({u"Alpha"_s, u"beta.v2"_s, u"zeta"_s}));
    // A folder that does not exist gives an empty list, not an error.
    QCOMPARE(InterfaceThemes::ReadAllThemes(folder + u"missing/"_s), QStringList());
}

void tst_InterfaceThemes::currentPartStandsOut_data()
{
    QTest::addColumn<QString>("theme");
    const QString data = sourceDataFolder() + u'/';
    // One row per shipped theme, so a newly shipped file is checked without editing this test.
    for (const QString& name : InterfaceThemes::ReadAllThemes(data))
        QTest::newRow(qPrintable(name)) << name;
}

// The part on the screen is the button the operator must find at a glance: in every shipped theme its
// number reads well on its fill, and its fill stands out from the panel more than the other buttons'.
void tst_InterfaceThemes::currentPartStandsOut()
{
    QFETCH(QString, theme);
    const InterfaceColors c = InterfaceThemes::ReadTheme(sourceDataFolder() + u'/', theme);
    // The button rows sit on the active colour, so that colour is the background each fill is
    // measured against.
    const int panel = c[ActiveColor];
    const ButtonColors normal {c[ButtonBackgroundColor], c[ButtonTextColor]};
    const ButtonColors active {c[ActiveButton], c[ActiveButtonText]};
    const ButtonColors shown {c[InactiveButton], c[InactiveButtonText]};
    // The theme's normal, active and inactive pairs go in, and `partButtonColors` decides which
    // pair marks the current part.
    const PartButtonColors looks = partButtonColors(panel, normal, active, shown);
    const double current = contrastRatio(looks.current.back, panel);
    // The current number must reach a ratio of at least 4.5 on its fill, and the fill at least 3.0
    // on the panel.
    QVERIFY2(contrastRatio(looks.current.text, looks.current.back) >= 4.5,
        qPrintable(u"text on the fill: %1"_s.arg(contrastRatio(looks.current.text, looks.current.back))));
    QVERIFY2(current >= 3.0, qPrintable(u"fill on the panel: %1"_s.arg(current)));
    // The current fill must beat both the shown and the normal fills against the panel, or it
    // would not be the one that stands out.
    QVERIFY2(current > contrastRatio(looks.shown.back, panel),
        qPrintable(u"current %1, shown %2"_s.arg(current).arg(contrastRatio(looks.shown.back, panel))));
    QVERIFY2(current > contrastRatio(looks.normal.back, panel),
        qPrintable(u"current %1, normal %2"_s.arg(current).arg(contrastRatio(looks.normal.back, panel))));
    // The other looks are the theme's own.
    QCOMPARE(looks.normal, normal);
    QCOMPARE(looks.shown, shown);
    // A theme whose own pair already stands out and reads well keeps it.
    const PartButtonColors strong = partButtonColors(vbRgb(255, 255, 255), {vbRgb(240, 240, 240), 0},
        {vbRgb(0, 0, 128), vbRgb(255, 255, 0)}, {vbRgb(200, 200, 200), 0});
    QCOMPARE(strong.current, (ButtonColors {vbRgb(0, 0, 128), vbRgb(255, 255, 0)}));
}

// `QTEST_GUILESS_MAIN` runs the slots without creating a GUI application.
QTEST_GUILESS_MAIN(tst_InterfaceThemes)
#include "tst_InterfaceThemes.moc"
