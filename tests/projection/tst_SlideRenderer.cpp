// PDF pages and pictures drawn for the projector: fitted whole with bars, never stretched; the pages of
// PDFs made here; damaged and missing files named; frames drawn ahead kept.
#include "MediaFiles.h"
#include "projection/media/MediaSlides.h"
#include "projection/media/widgets/SlideRenderer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_SlideRenderer : public QObject {
    Q_OBJECT
private slots:
    void letterBox_data();
    void letterBox();
    void pictureFittedNotStretched();
    void pdfPages_data();
    void pdfPages();
    void pageDrawnWhole();
    void drawnAheadIsKept();
};

// Content is scaled by the smaller of the width and height ratios, then centred on the screen.
void tst_SlideRenderer::letterBox_data()
{
    QTest::addColumn<QSize>("content");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("at");
    // The ratios are 1920/3000 = 0.64 and 1080/2000 = 0.54. Using 0.54 gives 1620 by 1080, and
    // (1920 - 1620) / 2 = 150.
    QTest::newRow("3:2 photo on 16:9") << QSize(3000, 2000) << QSize(1920, 1080) << QRect(150, 0, 1620, 1080);
    // 1080/842 ≈ 1.283 gives 595 × 1.283 ≈ 763 wide, centred at (1920 - 763) / 2, which truncates
    // to 578.
    QTest::newRow("A4 portrait on 16:9") << QSize(595, 842) << QSize(1920, 1080) << QRect(578, 0, 763, 1080);
    // The ratios are 0.256 and 0.768. Using 0.256 gives 1024 by 256, centred at y (768 - 256) / 2
    // = 256.
    QTest::newRow("wide banner on 4:3") << QSize(4000, 1000) << QSize(1024, 768) << QRect(0, 256, 1024, 256);
    // Small content is enlarged too: 160 by 90 grows twelvefold to fill the screen.
    QTest::newRow("small picture grows") << QSize(160, 90) << QSize(1920, 1080) << QRect(0, 0, 1920, 1080);
    // An empty size gives a null QRect, not a rectangle at the origin.
    QTest::newRow("nothing") << QSize() << QSize(1920, 1080) << QRect();
}

void tst_SlideRenderer::letterBox()
{
    QFETCH(QSize, content);
    QFETCH(QSize, screen);
    QFETCH(QRect, at);
    QCOMPARE(MediaSlides::letterBox(content, screen), at);
}

void tst_SlideRenderer::pictureFittedNotStretched()
{
    QTemporaryDir dir;
    const QString file = MediaFiles::writePicture(dir.filePath(u"photo.png"_s), {300, 200}, Qt::red);
    SlideRenderer renderer;
    // 300 by 200 fits at scale 5.4 as 1620 by 1080 from x 150, so columns 100 and 1820 lie in the
    // bars and columns 160 and 1760 inside the picture.
    const SlideRenderer::Frame frame = renderer.render({file, false, 0, 1}, {1920, 1080});
    QVERIFY2(frame.problem.isEmpty(), qPrintable(frame.problem));
    QCOMPARE(frame.image.size(), QSize(1920, 1080));
    QCOMPARE(frame.image.pixelColor(100, 540), QColor(Qt::black)); // the bar
    QCOMPARE(frame.image.pixelColor(160, 540), QColor(Qt::red));
    QCOMPARE(frame.image.pixelColor(1760, 540), QColor(Qt::red));
    QCOMPARE(frame.image.pixelColor(1820, 540), QColor(Qt::black));
    QCOMPARE(frame.image.pixelColor(960, 2), QColor(Qt::red)); // full height

    const QString text = dir.filePath(u"notes.png"_s);
    QFile bad(text);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // A file named .png that holds text gives a null image and a problem text starting with the
    // reader's message.
    const SlideRenderer::Frame broken = renderer.render({text, false, 0, 1}, {1920, 1080});
    QVERIFY(broken.image.isNull());
    QVERIFY2(broken.problem.startsWith(u"it is no picture this computer can read"_s), qPrintable(broken.problem));
    QCOMPARE(
        renderer.render({dir.filePath(u"gone.png"_s), false, 0, 1}, {1920, 1080}).problem, u"the file is not there"_s);
}

void tst_SlideRenderer::pdfPages_data()
{
    QTest::addColumn<QByteArray>("content"); // "" : a PDF made here with `pages` pages
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("problem");
    QTest::newRow("one page") << QByteArray() << 1 << QString();
    QTest::newRow("200 pages") << QByteArray() << 200 << QString();
    QTest::newRow("no PDF") << QByteArray("Hello, this is text.") << 0 << u"it is damaged or is no PDF"_s;
    QTest::newRow("cut short") << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog") << 0
                               << u"it is damaged or is no PDF"_s;
    QTest::newRow("empty file") << QByteArray("") << -1 << u"it is damaged or is no PDF"_s;
}

void tst_SlideRenderer::pdfPages()
{
    QFETCH(QByteArray, content);
    QFETCH(int, pages);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"slides.pdf"_s);
    // Rows with pages above 0 get a generated PDF; the others have their raw bytes written, so the
    // -1 row gets an empty file.
    if (pages > 0) {
        MediaFiles::writePdf(file, pages);
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    SlideRenderer renderer;
    const SlideRenderer::Pages found = renderer.pdfPages(file);
    // std::max turns the empty-file row's -1 into an expected count of 0.
    QCOMPARE(found.count, std::max(pages, 0));
    QCOMPARE(found.problem, problem);
    // This asks for the last page, or page 0 when there are none, so bad files must fail at render
    // with the same text as pdfPages.
    const SlideRenderer::Frame frame = renderer.render({file, true, std::max(pages, 1) - 1, found.count}, {640, 360});
    QCOMPARE(frame.image.isNull(), pages <= 0);
    QCOMPARE(frame.problem, problem);
    QCOMPARE(renderer.pdfPages(dir.filePath(u"gone.pdf"_s)).problem, u"the file is not there"_s);
}

void tst_SlideRenderer::pageDrawnWhole()
{
    QTemporaryDir dir;
    const QString file = MediaFiles::writePdf(dir.filePath(u"a4.pdf"_s), 3);
    SlideRenderer renderer;
    const QImage frame = renderer.render({file, true, 1, 3}, {1920, 1080}).image;
    QCOMPARE(frame.size(), QSize(1920, 1080));
    // An A4 page standing in the middle: bars left and right, the paper white, its blue square in its corner.
    const QRect page = MediaSlides::letterBox({595, 842}, {1920, 1080});
    QCOMPARE(frame.pixelColor(page.left() - 5, 540), QColor(Qt::black));
    QCOMPARE(frame.pixelColor(page.right() + 5, 540), QColor(Qt::black));
    QCOMPARE(frame.pixelColor(page.left() + 5, page.bottom() - 5), QColor(Qt::white));
    // The scale is 1080/842 ≈ 1.283, so 140 page points fall about 179 pixels into the page.
    const double scale = page.height() / 842.0;
    const QColor square = frame.pixelColor(page.left() + int(140 * scale), page.top() + int(140 * scale));
    QVERIFY2(square.blue() > 150 && square.red() < 60, qPrintable(square.name()));
    // Page indexes count from 0, but the message counts from 1, so index 3 of a 3-page file
    // reports page 4.
    QVERIFY(renderer.render({file, true, 3, 3}, {1920, 1080}).problem.contains(u"no page 4"_s));
}

void tst_SlideRenderer::drawnAheadIsKept()
{
    QTemporaryDir dir;
    const QString file = MediaFiles::writePdf(dir.filePath(u"talk.pdf"_s), 12);
    SlideRenderer renderer;
    const SlideRef next {file, true, 4, 12};
    QVERIFY(!renderer.isReady(next, {1920, 1080}));
    // prepare draws the frame ahead, and isReady is keyed by page and size together.
    renderer.prepare(next, {1920, 1080});
    QVERIFY(renderer.isReady(next, {1920, 1080}));
    QVERIFY(!renderer.isReady(next, {1280, 720})); // another projector size is drawn again
    const QImage first = renderer.render(next, {1920, 1080}).image;
    // An equal cacheKey means render handed back the prepared image instead of drawing again.
    QCOMPARE(renderer.render(next, {1920, 1080}).image.cacheKey(), first.cacheKey()); // the same frame, not drawn
    // The file read again (replaced by a new copy) drops the frames drawn from the old one.
    QCOMPARE(renderer.pdfPages(file).count, 12);
    QVERIFY(!renderer.isReady(next, {1920, 1080}));
}

QTEST_MAIN(tst_SlideRenderer)
#include "tst_SlideRenderer.moc"
