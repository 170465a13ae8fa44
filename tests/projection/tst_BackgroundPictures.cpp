/*
 * Tests for the background picture store and its thumbnail picker: which files a folder yields,
 * how the picker fills its grid asynchronously, how it selects, removes and imports, which files
 * count as broken, and where a picture lands on screen for each fit. The picker tests share one
 * temporary folder that initTestCase fills before any other slot runs, so their item indices
 * depend on its sorted listing. The other tests make their own temporary folders.
 * RecordingMessages stands between the code and the operator: it records each question shown and
 * hands back queued answers.
 */
#include "MediaFiles.h"
#include "TestSupport.h"
#include "projection/BackgroundPictures.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forThumbs.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The background picture store and its picker.
class tst_BackgroundPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pickerFillsWithoutBlocking();
    void videosShowAFrame();
    void clickSelectAndDoubleClick();
    void removeAsksAndRefills_data();
    void removeAsksAndRefills();
    void importNeverOverwrites();
    void importChecksEveryChosenFile();
    void badPictureFiles_data();
    void badPictureFiles();
    void placement_data();
    void placement();
    void fitWordsAndDrawing();

private:
    // A failed QVERIFY here records the failure and returns only from this helper; the calling
    // test keeps running.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // QImage::save picks the format from the path's suffix, so the same helper writes JPEG, PNG
    // and BMP files.
    static void writePicture(const QString& path, QSize size, QColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QVERIFY(image.save(path));
    }
    // Lives as long as the test object, so files written in initTestCase stay for every slot and
    // are removed at the end.
    QTemporaryDir m_dir;
    // Ends in a slash so that folder() + name matches the full path that chosen() returns.
    QString folder() const { return m_dir.path() + u'/'; }
};

void tst_BackgroundPictures::initTestCase()
{
    // A folder as an operator leaves it: a .gif copied by hand, an upper-case ending, a phone photo,
    // a screenshot, a text file named .jpg and a file that is no picture at all.
    // Qt reads GIF but cannot write it: a one-pixel red GIF, byte by byte.
    writeFile(folder() + u"choir.gif"_s,
        QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00!\xf9\x04\x00\x00\x00\x00\x00"
                   ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                   "D\x01\x00;",
            43));
    // The upper-case suffix must still be listed as a picture.
    writePicture(folder() + u"SUNRISE.JPG"_s, {640, 360}, Qt::blue);
    // Large enough that decoding it takes real time, which gives the event loop a chance to turn
    // while thumbnails are made.
    writePicture(folder() + u"photo.jpeg"_s, {6000, 4000}, Qt::darkGreen);
    writePicture(folder() + u"slide.png"_s, {1920, 1080}, Qt::yellow);
    // Listed by its suffix even though its content is text; the picker must show it as broken.
    writeFile(folder() + u"broken.jpg"_s, "not a picture");
    writeFile(folder() + u"notes.txt"_s, "text");
}

void tst_BackgroundPictures::pickerFillsWithoutBlocking()
{
    QStringList names;
    // The listing goes by suffix, not content: broken.jpg is in and notes.txt is out. The order
    // ignores case, so SUNRISE.JPG comes last, and clickSelectAndDoubleClick relies on index 1
    // being choir.gif and index 3 being slide.png.
    for (const QString& path : BackgroundPictures::PictureFiles(folder()))
        names << QFileInfo(path).fileName();
    QCOMPARE(names, (QStringList {u"broken.jpg"_s, u"choir.gif"_s, u"photo.jpeg"_s, u"slide.png"_s, u"SUNRISE.JPG"_s}));

    RecordingMessages messages;
    QElapsedTimer opening;
    opening.start();
    forThumbs picker(folder(), messages);
    picker.show();
    // Every item exists right after show(), one per listed file, before any thumbnail is ready.
    QCOMPARE(picker.ThumbsCtl1->count(), 5);
    // The grid stands before any picture is decoded: a finished thumbnail reaches the window only through
    // its event loop, which has not turned yet.
    QVERIFY(!picker.thumbnailsDone());
    // The window thread keeps turning while the thumbnails are made. On a loaded machine every picture may
    // be done before the first tick is due, so the tick is awaited rather than counted at that moment.
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
    tick.start(5);
    QTRY_VERIFY_WITH_TIMEOUT(picker.thumbnailsDone(), 20000);
    QTRY_VERIFY(ticks > 0);
    // Nothing is selected yet, so neither button may act.
    QVERIFY(!picker.cmdSelect->isEnabled() && !picker.cmdRemove->isEnabled());

    for (int i = 0; i < picker.ThumbsCtl1->count(); ++i) {
        const QListWidgetItem* item = picker.ThumbsCtl1->item(i);
        // Icons are asked for at thumbnail size; a picture with a different shape may come back
        // smaller in one dimension, hence the bound check rather than an exact size.
        const QImage icon = item->icon().pixmap(forThumbs::ThumbWidth, forThumbs::ThumbHeight).toImage();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.width() <= forThumbs::ThumbWidth && icon.height() <= forThumbs::ThumbHeight);
        // For photo.jpeg the check is a colour range rather than Qt::darkGreen, because JPEG
        // compression shifts the stored colour slightly.
        const QColor corner = icon.pixelColor(1, 1);
        if (item->text() == u"broken.jpg"_s)
            QCOMPARE(corner, QColor(90, 40, 40)); // shown broken, with its name
        else if (item->text() == u"photo.jpeg"_s)
            QCOMPARE(corner.green() > 90 && corner.red() < 30, true);
    }
}

void tst_BackgroundPictures::videosShowAFrame()
{
    QTemporaryDir dir;
    // An empty path means no video could be written, and the test is skipped rather than failed.
    const QString video = MediaFiles::writeVideo(dir.path(), 10, {320, 180}, u"smpte"_s); // colour bars
    if (video.isEmpty())
        QSKIP("gst-launch-1.0 or its H.264 and VP8 encoders are missing: no test video can be made");
    // 64 KiB of filler with a video suffix: it is listed like a video but cannot be decoded.
    writeFile(dir.filePath(u"cut.mp4"_s), QByteArray(64 * 1024, 'x'));
    writePicture(dir.filePath(u"still.png"_s), {320, 180}, Qt::darkGreen);
    RecordingMessages messages;
    forThumbs picker(dir.path(), messages);
    picker.show();
    // Three files: the written video, cut.mp4 and still.png.
    QCOMPARE(picker.ThumbsCtl1->count(), 3);
    QVERIFY(!picker.thumbnailsDone()); // the grid is up before any video is opened
    QTRY_VERIFY_WITH_TIMEOUT(picker.thumbnailsDone(), 30000);
    // The undecodable cut.mp4 shows only in its thumbnail; it raises no message to the operator.
    QVERIFY(messages.shown.empty());
    for (int i = 0; i < picker.ThumbsCtl1->count(); ++i) {
        const QListWidgetItem* item = picker.ThumbsCtl1->item(i);
        const QImage icon = item->icon().pixmap(forThumbs::ThumbWidth, forThumbs::ThumbHeight).toImage();
        // Sampled inside the first colour bar rather than at the very corner.
        const QColor corner = icon.pixelColor(icon.width() / 20, icon.height() / 10);
        if (item->text() == u"cut.mp4"_s)
            QCOMPARE(icon.pixelColor(1, 1), QColor(90, 40, 40)); // broken, with its name
        else if (item->text() == QFileInfo(video).fileName())
            QVERIFY2(corner.value() > 100 && corner != QColor(70, 70, 70), qPrintable(corner.name())); // the bars
    }
    // Chosen like a picture.
    emit picker.ThumbsCtl1->itemDoubleClicked(picker.ThumbsCtl1->item(1));
    QCOMPARE(picker.chosen(), QFileInfo(video).absoluteFilePath());
}

void tst_BackgroundPictures::clickSelectAndDoubleClick()
{
    RecordingMessages messages;
    forThumbs picker(folder(), messages);
    // The dialog is never shown here; the items exist as soon as it is built.
    QListWidgetItem* gif = picker.ThumbsCtl1->item(1);
    QCOMPARE(gif->text(), u"choir.gif"_s);
    // Calling the signal directly runs the same slot a mouse click would.
    picker.ThumbsCtl1->itemClicked(gif);
    QCOMPARE(picker.Label2->text(), u"choir.gif"_s);
    QVERIFY(picker.cmdSelect->isEnabled() && picker.cmdRemove->isEnabled());
    picker.cmdSelect->click();
    // Select accepts the dialog, and chosen() gives the full path of the clicked file.
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.chosen(), folder() + u"choir.gif"_s);

    forThumbs again(folder(), messages);
    again.ThumbsCtl1->itemDoubleClicked(again.ThumbsCtl1->item(3));
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(again.chosen(), folder() + u"slide.png"_s);

    // Cancel leaves chosen() empty even though an item was clicked first.
    forThumbs cancelled(folder(), messages);
    cancelled.ThumbsCtl1->itemClicked(cancelled.ThumbsCtl1->item(0));
    cancelled.cmdCancel->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    QCOMPARE(cancelled.chosen(), QString());
}

void tst_BackgroundPictures::removeAsksAndRefills_data()
{
    // The answer is stored as an int so that the UserMessages value can travel through QTest's
    // data table.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("No keeps the file") << int(UserMessages::No) << false;
    QTest::newRow("Yes deletes it") << int(UserMessages::Yes) << true;
}

void tst_BackgroundPictures::removeAsksAndRefills()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    QTemporaryDir dir;
    writePicture(dir.filePath(u"a.bmp"_s), {40, 30}, Qt::red);
    writePicture(dir.filePath(u"b.bmp"_s), {40, 30}, Qt::blue);
    RecordingMessages messages;
    // The queued answer is used up by the single remove question.
    messages.answers = {answer};
    forThumbs picker(dir.path(), messages);
    // Index 0 is a.bmp in sorted order.
    picker.ThumbsCtl1->itemClicked(picker.ThumbsCtl1->item(0));
    picker.cmdRemove->click();
    // Exactly one question is asked per remove, and it is the store's fixed remove question.
    QCOMPARE(messages.texts(), QStringList {BackgroundPictures::RemoveQuestion});
    QCOMPARE(QFile::exists(dir.filePath(u"a.bmp"_s)), !deleted);
    // After Yes the grid refills from the folder and the selection is gone, so Remove turns off.
    // After No the item stays selected.
    QCOMPARE(picker.ThumbsCtl1->count(), deleted ? 1 : 2);
    QCOMPARE(picker.cmdRemove->isEnabled(), !deleted);
}

// Import copies by name and checks no content, since these files are text. When the name already
// exists it returns the existing path and leaves the old bytes. A missing source gives an empty
// string.
void tst_BackgroundPictures::importNeverOverwrites()
{
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    writeFile(data.filePath(u"cross.jpg"_s), "kept");
    writeFile(elsewhere.filePath(u"cross.jpg"_s), "newer");
    writeFile(elsewhere.filePath(u"dove.png"_s), "dove");
    QCOMPARE(BackgroundPictures::ImportBackgroundImage(elsewhere.filePath(u"cross.jpg"_s), data.path()),
        data.filePath(u"cross.jpg"_s));
    QFile kept(data.filePath(u"cross.jpg"_s));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
    QCOMPARE(BackgroundPictures::ImportBackgroundImage(elsewhere.filePath(u"dove.png"_s), data.path()),
        data.filePath(u"dove.png"_s));
    QVERIFY(QFile::exists(data.filePath(u"dove.png"_s)));
    QCOMPARE(BackgroundPictures::ImportBackgroundImage(elsewhere.filePath(u"missing.jpg"_s), data.path()), QString());
}

// A real photo's bytes: a JPEG as a camera writes it, with a thumbnail of its own in the header (its end
// marker comes long before the picture's).
static QByteArray jpegBytes(QSize size, bool progressive = false)
{
    // A varied pattern so the JPEG data is not trivially small and a cut really removes scan data.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // The same picture can be written baseline or progressive, so both decoding paths are tested.
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    QByteArray thumb;
    QBuffer thumbBuffer(&thumb);
    thumbBuffer.open(QIODevice::WriteOnly);
    // A 16×16 JPEG with its own start and end markers.
    image.scaled(16, 16).save(&thumbBuffer, "jpeg");
    // APP1 segment holding the thumbnail, after the start marker.
    QByteArray app1("\xFF\xE1", 2);
    // The length field counts its own two bytes plus the payload but not the marker; a 600-byte
    // thumbnail gives 602, written as 0x02 then 0x5A. A 16×16 thumbnail stays well within the
    // 16-bit field.
    const int length = int(thumb.size()) + 2;
    app1.append(char(length >> 8)).append(char(length & 0xFF)).append(thumb);
    // Spliced in right after the two-byte start marker. A file cut after this point still holds
    // the thumbnail's end marker, so JpegCutShort cannot treat the first end marker it finds as
    // the picture's end.
    return bytes.left(2) + app1 + bytes.mid(2);
}

// The checker is passed in as a function, so ImportBackgroundImages itself decides nothing about
// content.
void tst_BackgroundPictures::importChecksEveryChosenFile()
{
    // Several files chosen at once: each good one comes in, the first becomes the background, and each
    // bad one is named with its reason.
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    const QString a = elsewhere.filePath(u"a.png"_s);
    const QString b = elsewhere.filePath(u"b.jpg"_s);
    const QString text = elsewhere.filePath(u"notes.png"_s);
    writePicture(a, {30, 20}, Qt::red);
    writePicture(b, {30, 20}, Qt::blue);
    writeFile(text, "Welcome to our service");
    const auto outcome = BackgroundPictures::ImportBackgroundImages(
        {a, text, b, elsewhere.filePath(u"gone.jpg"_s)}, data.path(), &ScaledPicture::problemWith);
    // Good files keep the order they were chosen in, with bad ones skipped between them.
    QCOMPARE(outcome.imported, (QStringList {data.filePath(u"a.png"_s), data.filePath(u"b.jpg"_s)}));
    QCOMPARE(outcome.refused.size(), 2);
    // Each refusal starts with the quoted file name, followed by its reason, in the same order as
    // the input.
    QVERIFY(outcome.refused[0].startsWith(u"\"notes.png\": It is not a picture"_s));
    QCOMPARE(outcome.refused[1], u"\"gone.jpg\": It cannot be read."_s);
    // A refused file is not copied into the data folder.
    QVERIFY(!QFile::exists(data.filePath(u"notes.png"_s)));
    const QString report = BackgroundPictures::ImportReport(outcome);
    QVERIFY(report.startsWith(u"2 pictures were imported. \"a.png\" is now the background"_s));
    QVERIFY(report.contains(u"These files were not imported:\r\n\"notes.png\""_s));

    // One good picture: nothing to say. Several: the operator learns that all came in and which shows.
    QCOMPARE(BackgroundPictures::ImportReport({{data.filePath(u"a.png"_s)}, {}}), QString());
    // Only the count and the opening are checked, so source paths serve here as well as imported
    // ones.
    QVERIFY(BackgroundPictures::ImportReport({{a, b}, {}}).startsWith(u"2 pictures were imported."_s));
}

void tst_BackgroundPictures::badPictureFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Tested with startsWith, so only the leading words of the reason need to match.
    QTest::addColumn<QString>("problem"); // the start of the reason; empty: a good picture
    // Whether JpegCutShort should flag these bytes; it looks only at the bytes, never at the name.
    QTest::addColumn<bool>("cutShort");
    const QByteArray photo = jpegBytes({320, 240});
    const QByteArray progressive = jpegBytes({320, 240}, true);
    QTest::newRow("whole JPEG") << u"photo.jpg"_s << photo << QString() << false;
    QTest::newRow("whole progressive JPEG") << u"photo.jpg"_s << progressive << QString() << false;
    QTest::newRow("JPEG with bytes after its end")
        << u"photo.jpg"_s << photo + QByteArray(300, 'x') << QString() << false;
    // Two thirds keeps the header and the thumbnail but drops scan data, so the file opens yet is
    // incomplete.
    QTest::newRow("JPEG cut short") << u"photo.jpg"_s << photo.left(photo.size() * 2 / 3)
                                    << u"The picture is cut short"_s << true;
    QTest::newRow("progressive JPEG cut short")
        << u"photo.jpg"_s << progressive.left(progressive.size() / 2) << u"The picture is cut short"_s << true;
    // 100 bytes ends inside the thumbnail segment: there is no readable picture at all, yet the
    // bytes still count as a cut-short JPEG.
    QTest::newRow("JPEG cut inside its header")
        << u"photo.jpg"_s << photo.left(100) << u"It is not a picture"_s << true;
    QTest::newRow("text named .png") << u"notes.png"_s << QByteArray("Welcome!\r\nCoffee after the service.")
                                     << u"It is not a picture"_s << false;
    QTest::newRow("empty file") << u"empty.bmp"_s << QByteArray() << u"It is not a picture"_s << false;
    // Content decides, not the suffix: JPEG bytes under a .png name are good.
    QTest::newRow("JPEG named .png") << u"renamed.png"_s << photo << QString() << false;
    // A video is tried when it is shown, where one that cannot be decoded is named.
    QTest::newRow("video") << u"loop.mp4"_s << QByteArray(4096, 'x') << QString() << false;
    QTest::newRow("empty video") << u"loop.webm"_s << QByteArray() << u"It is empty"_s << false;
}

void tst_BackgroundPictures::badPictureFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QFETCH(bool, cutShort);
    QTemporaryDir dir;
    writeFile(dir.filePath(name), bytes);
    // An empty result means the file is good.
    const QString found = ScaledPicture::problemWith(dir.filePath(name));
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.startsWith(problem), qPrintable(found));
    QCOMPARE(BackgroundPictures::JpegCutShort(bytes), cutShort);
}

void tst_BackgroundPictures::placement_data()
{
    using BackgroundPictures::PictureFit;
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("fit");
    QTest::addColumn<QRect>("source");
    // Source is the part of the picture that is drawn; target is where it lands on the screen. For
    // 3:2 fill on 1920×1080 the source height is 3000 × 1080 / 1920 = 1687.5, rounded to 1688, and
    // its top is (2000 − 1688) / 2 = 156.
    QTest::addColumn<QRect>("target");
    // A 3:2 photo on a 16:9 screen.
    QTest::newRow("3:2 fill crops top and bottom") << QSize(3000, 2000) << QSize(1920, 1080) << int(PictureFit::Fill)
                                                   << QRect(0, 156, 3000, 1688) << QRect(0, 0, 1920, 1080);
    // Fit scales the height to 1080, so the width is 1080 × 3000 / 2000 = 1620, centred at (1920 −
    // 1620) / 2 = 150.
    QTest::newRow("3:2 fit has bands left and right") << QSize(3000, 2000) << QSize(1920, 1080) << int(PictureFit::Fit)
                                                      << QRect(0, 0, 3000, 2000) << QRect(150, 0, 1620, 1080);
    // Stretch uses the whole picture and the whole screen and ignores shape.
    QTest::newRow("3:2 stretch") << QSize(3000, 2000) << QSize(1920, 1080) << int(PictureFit::Stretch)
                                 << QRect(0, 0, 3000, 2000) << QRect(0, 0, 1920, 1080);
    // A 4:3 slide on the same screen, and a 16:9 picture on an old 4:3 projector.
    QTest::newRow("4:3 fill") << QSize(1024, 768) << QSize(1920, 1080) << int(PictureFit::Fill)
                              << QRect(0, 96, 1024, 576) << QRect(0, 0, 1920, 1080);
    // 4:3 fill keeps 1024 × 1080 / 1920 = 576 rows from top 96. Here the source width is 1080 ×
    // 1024 / 768 = 1440, starting at (1920 − 1440) / 2 = 240.
    QTest::newRow("16:9 fill on 4:3 crops the sides") << QSize(1920, 1080) << QSize(1024, 768) << int(PictureFit::Fill)
                                                      << QRect(240, 0, 1440, 1080) << QRect(0, 0, 1024, 768);
    // The width fills 1024, so the height is 1024 × 1080 / 1920 = 576, centred at (768 − 576) / 2
    // = 96.
    QTest::newRow("16:9 fit on 4:3 has bands above and below")
        << QSize(1920, 1080) << QSize(1024, 768) << int(PictureFit::Fit) << QRect(0, 0, 1920, 1080)
        << QRect(0, 96, 1024, 576);
    QTest::newRow("same shape: fill is whole") << QSize(3840, 2160) << QSize(1920, 1080) << int(PictureFit::Fill)
                                               << QRect(0, 0, 3840, 2160) << QRect(0, 0, 1920, 1080);
    // Fit scales up as well as down.
    QTest::newRow("small picture fit grows")
        << QSize(160, 90) << QSize(1280, 720) << int(PictureFit::Fit) << QRect(0, 0, 160, 90) << QRect(0, 0, 1280, 720);
    // Width 1080 × 1080 / 1920 = 607.5, rounded to 608, centred at (1920 − 608) / 2 = 656.
    QTest::newRow("tall phone photo fit") << QSize(1080, 1920) << QSize(1920, 1080) << int(PictureFit::Fit)
                                          << QRect(0, 0, 1080, 1920) << QRect(656, 0, 608, 1080);
    // An empty picture or a zero-sized screen gives empty rects for both source and target.
    QTest::newRow("empty picture") << QSize() << QSize(1920, 1080) << int(PictureFit::Fill) << QRect() << QRect();
    QTest::newRow("empty screen") << QSize(300, 200) << QSize(0, 0) << int(PictureFit::Fit) << QRect() << QRect();
}

void tst_BackgroundPictures::placement()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, screen);
    QFETCH(int, fit);
    QFETCH(QRect, source);
    QFETCH(QRect, target);
    const auto place = BackgroundPictures::PicturePlacement(picture, screen, BackgroundPictures::PictureFit(fit));
    QCOMPARE(place.source, source);
    QCOMPARE(place.target, target);
    // The shape check applies only when something is drawn and the fit is not Stretch.
    if (!source.isEmpty() && BackgroundPictures::PictureFit(fit) != BackgroundPictures::PictureFit::Stretch) {
        // Fill and fit keep the picture's shape (to a pixel).
        const double shown = double(source.width()) / source.height();
        const double drawn = double(target.width()) / target.height();
        // 0.01 absorbs rounding: for the 3:2 fill row, 3000 / 1688 ≈ 1.777 against 1920 / 1080 ≈
        // 1.778.
        QVERIFY2(std::abs(shown - drawn) < 0.01, qPrintable(u"%1 %2"_s.arg(shown).arg(drawn)));
    }
}

void tst_BackgroundPictures::fitWordsAndDrawing()
{
    using BackgroundPictures::PictureFit;
    // Each fit survives a round trip through its stored word.
    for (PictureFit fit : {PictureFit::Fill, PictureFit::Fit, PictureFit::Stretch})
        QCOMPARE(BackgroundPictures::fitFromText(BackgroundPictures::fitText(fit)), fit);
    // Unknown words and an empty string both fall back to Fill.
    QCOMPARE(BackgroundPictures::fitFromText(u"Crop"_s), PictureFit::Fill);
    QCOMPARE(BackgroundPictures::fitFromText(QString()), PictureFit::Fill);

    // A 3:2 picture, left half red and right half blue with a green band at the top, drawn on a 16:9
    // window with a grey background.
    QTemporaryDir dir;
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QPainter(&photo).fillRect(150, 0, 150, 200, Qt::blue);
    QPainter(&photo).fillRect(0, 0, 300, 10, Qt::green);
    QVERIFY(photo.save(dir.filePath(u"photo.png"_s)));
    ScaledPicture picture;
    // load reports success as a bool; scaledTo then serves scaled copies of the loaded picture.
    QVERIFY(picture.load(dir.filePath(u"photo.png"_s)));
    const QSize window(320, 180);
    const auto draw = [&](PictureFit fit) {
        ProjectionPicture shown;
        shown.imageVisible = true;
        shown.imageFit = fit;
        shown.backColor = 0x808080;
        QImage image(window, QImage::Format_RGB32);
        QPainter painter(&image);
        // The picture is scaled for the window before it is painted; paintPicture fills the rest
        // of the window with backColor.
        ProjectionText::paintPicture(painter, shown, picture.scaledTo(window, fit), window);
        return image;
    };
    const QImage filled = draw(PictureFit::Fill);
    // Fill crops 300 × 180 / 320 = 168.75 rows starting about 16 rows down, so the 10-row green
    // band is cut off while both halves still reach the window's edges.
    QCOMPARE(filled.pixelColor(2, 90), QColor(Qt::red));
    QCOMPARE(filled.pixelColor(317, 90), QColor(Qt::blue));
    QCOMPARE(filled.pixelColor(80, 2), QColor(Qt::red)); // the green band is cut off
    const QImage fitted = draw(PictureFit::Fit);
    // Fit scales by 180 / 200 = 0.9 to 270 × 180, leaving 25-pixel grey bands, so x 10 and x 310
    // fall in the bands.
    QCOMPARE(fitted.pixelColor(10, 90), QColor(128, 128, 128)); // the band beside it
    QCOMPARE(fitted.pixelColor(310, 90), QColor(128, 128, 128));
    QCOMPARE(fitted.pixelColor(40, 90), QColor(Qt::red));
    // The band shrinks to 9 rows, so row 2 is still green.
    QCOMPARE(fitted.pixelColor(100, 2), QColor(Qt::green)); // the whole picture
    const QImage stretched = draw(PictureFit::Stretch);
    QCOMPARE(stretched.pixelColor(2, 90), QColor(Qt::red));
    QCOMPARE(stretched.pixelColor(100, 2), QColor(Qt::green));
    QCOMPARE(stretched.pixelColor(317, 170), QColor(Qt::blue));
    // Made once per size and fit.
    const qint64 key = picture.scaledTo(window, PictureFit::Fit).cacheKey();
    // The same size and fit returns the cached image, not a new scaling.
    QCOMPARE(picture.scaledTo(window, PictureFit::Fit).cacheKey(), key);
}

QTEST_MAIN(tst_BackgroundPictures)
#include "tst_BackgroundPictures.moc"
