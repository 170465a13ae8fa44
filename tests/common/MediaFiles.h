#pragma once

// Media the tests make for themselves: PDFs drawn with QPdfWriter and pictures of one colour.
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace MediaFiles {

// A PDF of `pages` A4 pages (portrait unless `landscape`), each with its number written large on it.
inline QString writePdf(const QString& path, int pages, bool landscape = false)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        QFont font = painter.font();
        font.setPixelSize(120);
        painter.setFont(font);
        painter.fillRect(QRect(40, 40, 200, 200), QColor(0, 0, 200));
        painter.drawText(QRect(0, 300, 595, 300), Qt::AlignCenter, QString::number(page));
    }
    painter.end();
    return path;
}

inline QString writePicture(const QString& path, const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path);
    return path;
}

} // namespace MediaFiles

#include <QProcess>
#include <QStandardPaths>

namespace MediaFiles {

// A few seconds of GStreamer's moving test picture, H.264 in MP4 (VP8 in WebM where no H.264 encoder is
// installed); "" when gst-launch-1.0 or both encoders are missing.
inline QString writeVideo(
    const QString& folder, int frames, const QSize& size = {320, 180}, const QString& pattern = QStringLiteral("ball"))
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty())
        return {};
    const QString caps = QStringLiteral("video/x-raw,width=%1,height=%2,framerate=30/1,format=I420")
                             .arg(size.width())
                             .arg(size.height());
    struct Way {
        const char* name;
        QStringList encode;
    };
    const Way ways[] = {
        {"loop.mp4",
            {QStringLiteral("openh264enc"), QStringLiteral("!"), QStringLiteral("h264parse"), QStringLiteral("!"),
                QStringLiteral("mp4mux")}},
        {"loop.webm", {QStringLiteral("vp8enc"), QStringLiteral("!"), QStringLiteral("webmmux")}},
    };
    for (const Way& way : ways) {
        const QString file = folder + u'/' + QString::fromLatin1(way.name);
        QStringList args {QStringLiteral("-q"), QStringLiteral("videotestsrc"),
            QStringLiteral("num-buffers=%1").arg(frames), QStringLiteral("pattern=") + pattern, QStringLiteral("!"),
            caps, QStringLiteral("!")};
        args << way.encode << QStringLiteral("!") << QStringLiteral("filesink")
             << QStringLiteral("location=%1").arg(file);
        QProcess run;
        run.start(gst, args);
        if (run.waitForFinished(60000) && run.exitCode() == 0 && QFileInfo(file).size() > 1000)
            return file;
    }
    return {};
}

} // namespace MediaFiles
