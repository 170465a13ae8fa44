#include "TestSupport.h"
#include "projection/BackgroundPictures.h"
#include "projection/widgets/forThumbs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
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
    void clickSelectAndDoubleClick();
    void removeAsksAndRefills_data();
    void removeAsksAndRefills();
    void importNeverOverwrites();

private:
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static void writePicture(const QString& path, QSize size, QColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QVERIFY(image.save(path));
    }
    QTemporaryDir m_dir;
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
    writePicture(folder() + u"SUNRISE.JPG"_s, {640, 360}, Qt::blue);
    writePicture(folder() + u"photo.jpeg"_s, {6000, 4000}, Qt::darkGreen);
    writePicture(folder() + u"slide.png"_s, {1920, 1080}, Qt::yellow);
    writeFile(folder() + u"broken.jpg"_s, "not a picture");
    writeFile(folder() + u"notes.txt"_s, "text");
}

void tst_BackgroundPictures::pickerFillsWithoutBlocking()
{
    QStringList names;
    for (const QString& path : BackgroundPictures::PictureFiles(folder()))
        names << QFileInfo(path).fileName();
    QCOMPARE(names, (QStringList {u"broken.jpg"_s, u"choir.gif"_s, u"photo.jpeg"_s, u"slide.png"_s, u"SUNRISE.JPG"_s}));

    RecordingMessages messages;
    QElapsedTimer opening;
    opening.start();
    forThumbs picker(folder(), messages);
    picker.show();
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
    QVERIFY(!picker.cmdSelect->isEnabled() && !picker.cmdRemove->isEnabled());

    for (int i = 0; i < picker.ThumbsCtl1->count(); ++i) {
        const QListWidgetItem* item = picker.ThumbsCtl1->item(i);
        const QImage icon = item->icon().pixmap(forThumbs::ThumbWidth, forThumbs::ThumbHeight).toImage();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.width() <= forThumbs::ThumbWidth && icon.height() <= forThumbs::ThumbHeight);
        const QColor corner = icon.pixelColor(1, 1);
        if (item->text() == u"broken.jpg"_s)
            QCOMPARE(corner, QColor(90, 40, 40)); // shown broken, with its name
        else if (item->text() == u"photo.jpeg"_s)
            QCOMPARE(corner.green() > 90 && corner.red() < 30, true);
    }
}

void tst_BackgroundPictures::clickSelectAndDoubleClick()
{
    RecordingMessages messages;
    forThumbs picker(folder(), messages);
    QListWidgetItem* gif = picker.ThumbsCtl1->item(1);
    QCOMPARE(gif->text(), u"choir.gif"_s);
    picker.ThumbsCtl1->itemClicked(gif);
    QCOMPARE(picker.Label2->text(), u"choir.gif"_s);
    QVERIFY(picker.cmdSelect->isEnabled() && picker.cmdRemove->isEnabled());
    picker.cmdSelect->click();
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.chosen(), folder() + u"choir.gif"_s);

    forThumbs again(folder(), messages);
    again.ThumbsCtl1->itemDoubleClicked(again.ThumbsCtl1->item(3));
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(again.chosen(), folder() + u"slide.png"_s);

    forThumbs cancelled(folder(), messages);
    cancelled.ThumbsCtl1->itemClicked(cancelled.ThumbsCtl1->item(0));
    cancelled.cmdCancel->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    QCOMPARE(cancelled.chosen(), QString());
}

void tst_BackgroundPictures::removeAsksAndRefills_data()
{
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
    messages.answers = {answer};
    forThumbs picker(dir.path(), messages);
    picker.ThumbsCtl1->itemClicked(picker.ThumbsCtl1->item(0));
    picker.cmdRemove->click();
    QCOMPARE(messages.texts(), QStringList {BackgroundPictures::RemoveQuestion});
    QCOMPARE(QFile::exists(dir.filePath(u"a.bmp"_s)), !deleted);
    QCOMPARE(picker.ThumbsCtl1->count(), deleted ? 1 : 2);
    QCOMPARE(picker.cmdRemove->isEnabled(), !deleted);
}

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

QTEST_MAIN(tst_BackgroundPictures)
#include "tst_BackgroundPictures.moc"
