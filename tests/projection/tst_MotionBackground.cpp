// The motion background on videos made here with GStreamer's test source: it loops, pauses without decoding,
// stands behind the projection's text, and a file that cannot be played is named and leaves the plain
// background.
#include "MediaFiles.h"
#include "TestSupport.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "projection/media/widgets/MotionBackground.h"
#include "projection/widgets/forCover.h"
#include "projection/widgets/forProjection.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class tst_MotionBackground : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loopsAndPauses();
    void undecodableFileNamed();
    void behindTheTextAndPausedWhileHidden();
    void wordsFadeOverTheLiveVideo();

private:
    QTemporaryDir m_dir;
    QString m_video;
};

void tst_MotionBackground::initTestCase()
{
    m_video = MediaFiles::writeVideo(m_dir.path(), 20); // two thirds of a second
    if (m_video.isEmpty())
        QSKIP("gst-launch-1.0 or its H.264 and VP8 encoders are missing: no test video can be made");
}

void tst_MotionBackground::loopsAndPauses()
{
    MotionBackground motion;
    QStringList failures;
    motion.failed = [&](const QString&, const QString& reason) { failures << reason; };
    motion.setActive(true);
    motion.load(m_video);
    // 20 frames, then from the start again: more frames than the file holds.
    QTRY_VERIFY_WITH_TIMEOUT(motion.framesShown() > 30, 15000);
    QVERIFY(failures.isEmpty());
    QVERIFY(!motion.frame({640, 360}).isNull());
    QCOMPARE(motion.frame({640, 360}).size(), QSize(640, 360));

    motion.setActive(false);
    QTRY_VERIFY(!motion.isPlaying());
    QTest::qWait(100);
    const int paused = motion.framesShown();
    QTest::qWait(400);
    QCOMPARE(motion.framesShown(), paused); // nothing decoded while paused
    motion.setActive(true);
    QTRY_VERIFY_WITH_TIMEOUT(motion.framesShown() > paused + 5, 10000);
}

void tst_MotionBackground::undecodableFileNamed()
{
    const QString bad = writeFile(m_dir.filePath(u"broken.mp4"_s), QByteArray(64 * 1024, 'x'));
    MotionBackground motion;
    QStringList failures;
    motion.failed = [&](const QString& file, const QString&) { failures << QFileInfo(file).fileName(); };
    motion.setActive(true);
    motion.load(bad);
    QTRY_COMPARE_WITH_TIMEOUT(failures, QStringList {u"broken.mp4"_s}, 15000);
    QVERIFY(!motion.isLoaded());
    QVERIFY(motion.frame({640, 360}).isNull());
}

void tst_MotionBackground::behindTheTextAndPausedWhileHidden()
{
    ScreenSettings settings;
    settings.ComputerScreen = {0, 0, 1280, 800};
    settings.ProjectorScreen = {1280, 0, 640, 360};
    ProjectionState state;
    RecordingMessages messages;
    forProjection projection(settings, state, messages);
    QVERIFY(projection.loadPicture(m_video));
    projection.layout().picture.imageVisible = true;
    projection.show();
    QVERIFY(projection.motion());
    QTRY_VERIFY_WITH_TIMEOUT(projection.motion()->isPlaying(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!projection.backgroundFrame(projection.size()).isNull(), 10000);
    // The test pattern's ball on its black ground: the frame is no plain colour.
    const QImage shown = projection.renderPicture();
    QVERIFY(shown.pixelColor(5, 5) != QColor(Qt::white));

    // The projector unplugged: the window is hidden, the video pauses where it is.
    projection.hide();
    QTRY_VERIFY(!projection.motion()->isPlaying());
    projection.show();
    projection.repaint();
    QTRY_VERIFY_WITH_TIMEOUT(projection.motion()->isPlaying(), 10000);
    // Black: no picture, no decoding.
    projection.layout().picture.imageVisible = false;
    projection.repaint();
    QTRY_VERIFY(!projection.motion()->isPlaying());

    // A still picture chosen again stops the video.
    QVERIFY(projection.loadPicture(QString()));
    QVERIFY(!projection.motion()->isLoaded());
    QVERIFY(messages.shown.empty());
}

void tst_MotionBackground::wordsFadeOverTheLiveVideo()
{
    ScreenSettings settings;
    settings.ComputerScreen = {0, 0, 1280, 800};
    settings.ProjectorScreen = {1280, 0, 640, 360};
    settings.UseTransition = true;
    settings.FadeSteps = 10;
    settings.FadeInterval = 4; // a second in all
    ProjectionState state;
    RecordingMessages messages;
    forProjection projection(settings, state, messages);
    QVERIFY(projection.loadPicture(m_video));
    projection.layout().picture.imageVisible = true;
    projection.show();
    QString title = u"Amazing grace"_s;
    QString text = u"How sweet the sound"_s;
    projection.UpdateText(title, text, 0);
    projection.cover()->SaveCurrentScreen();
    QTRY_VERIFY_WITH_TIMEOUT(projection.motion()->framesShown() > 2, 10000);
    const QImage before = projection.textLayer();

    title = u"Verse 2"_s;
    text = u"Through many dangers, toils and snares"_s;
    projection.UpdateText(title, text, 0);
    forCover& cover = *projection.cover();
    cover.FadeScreens(0);
    // Only the words fade: the cover with its still copy of the video stays away, the old words are a layer.
    QVERIFY(cover.fading());
    QVERIFY(!cover.isVisible());
    QVERIFY(cover.fadingTextLayer());
    QCOMPARE(*cover.fadingTextLayer(), before);
    QVERIFY(projection.textLayer() != before);
    // The video goes on playing through the fade.
    const int frames = projection.motion()->framesShown();
    QTRY_VERIFY_WITH_TIMEOUT(projection.motion()->framesShown() > frames + 5, 5000);
    QVERIFY(cover.fading());
    QTRY_VERIFY_WITH_TIMEOUT(!cover.fading(), 5000);
    QVERIFY(!cover.fadingTextLayer());
    QCOMPARE(cover.picture().lblTitle[0].caption, u"Verse 2"_s);

    // To black the whole picture fades, the video's frame with it.
    projection.layout().picture.imageVisible = false;
    projection.layout().HideAllLabels();
    cover.FadeScreens(1);
    QVERIFY(cover.fading() && cover.isVisible() && !cover.fadingTextLayer());
    cover.finishFade();
    QVERIFY(!cover.fading() && !cover.isVisible());
}

QTEST_MAIN(tst_MotionBackground)
#include "tst_MotionBackground.moc"
