/*
 * Keeps the background pictures in the data folder: it lists them, imports chosen files, words the
 * import report, checks JPEG data for a missing end and works out how a picture covers the screen.
 * An import runs ImportBackgroundImages, which checks each file with the caller's problemOf,
 * copies it with ImportBackgroundImage and collects the results in an ImportOutcome that
 * ImportReport turns into the operator's message. The fit mode is stored as text through fitText
 * and fitFromText, and PicturePlacement turns a fit mode into source and target rectangles.
 */
#include "projection/BackgroundPictures.h"

#include "base/modFileOps.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace BackgroundPictures {

QStringList PictureFiles(const QString& folder)
{
    // Videos too: one chosen here loops behind the text as a motion background.
    const QStringList patterns {u"*.jpg"_s, u"*.gif"_s, u"*.bmp"_s, u"*.jpeg"_s, u"*.png"_s, u"*.mp4"_s, u"*.m4v"_s,
        u"*.mkv"_s, u"*.webm"_s, u"*.mov"_s, u"*.avi"_s, u"*.ogv"_s};
    // Only readable files are listed, not folders, sorted by name regardless of letter case.
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QFileInfo& info : dir.entryInfoList())
        files << info.absoluteFilePath();
    return files;
}

QString ImportFilter()
{
    // Each ending is listed in lower and upper case, so a dialog that matches the case exactly
    // still shows both spellings.
    return u"Pictures and videos (*.bmp *.jpg *.jpeg *.png *.gif *.mp4 *.m4v *.mkv *.webm *.mov *.avi *.ogv *.BMP "
           u"*.JPG "
           u"*.JPEG *.PNG *.GIF *.MP4 *.M4V *.MKV *.WEBM *.MOV *.AVI *.OGV)"_s;
}

QString ImportBackgroundImage(const QString& chosen, const QString& dataFolder, QString* reason)
{
    const QFileInfo source(chosen);
    // isFile is false for a path that is missing or a folder.
    if (!source.isFile()) {
        if (reason)
            *reason = u"The file is not there."_s;
        return {};
    }
    // Only the file name is kept, so chosen files from different folders with the same name all
    // lead to the same place in the data folder.
    const QString target = QDir(dataFolder).filePath(source.fileName());
    if (QFileInfo::exists(target))
        return target;
    // On failure the copy routine may fill reason; the caller supplies a fallback for when it does
    // not.
    return modFileOps::replaceFile(chosen, target, reason) ? target : QString();
}

ImportOutcome ImportBackgroundImages(
    const QStringList& chosen, const QString& dataFolder, const std::function<QString(const QString& path)>& problemOf)
{
    ImportOutcome outcome;
    for (const QString& file : chosen) {
        const QString name = QFileInfo(file).fileName();
        // Without a checker, every file is sent to the copy step.
        QString problem = problemOf ? problemOf(file) : QString();
        if (problem.isEmpty()) {
            const QString stored = ImportBackgroundImage(file, dataFolder, &problem);
            if (!stored.isEmpty()) {
                // Two chosen files with the same name, such as a/x.jpg and b/x.jpg, both give
                // data/x.jpg, which is listed only once.
                if (!outcome.imported.contains(stored))
                    outcome.imported << stored;
                continue;
            }
            if (problem.isEmpty())
                problem = u"It could not be copied into the picture folder."_s;
        }
        // Each refused line names the file and its reason, for example "x.jpg": The file is not
        // there.
        outcome.refused << u"\"%1\": %2"_s.arg(name, problem);
    }
    return outcome;
}

QString ImportReport(const ImportOutcome& outcome)
{
    const qsizetype count = outcome.imported.size();
    QString report;
    // A single import with nothing refused gets no report. Two imported, or one imported with a
    // refusal, start with the count. Zero imported with refusals gives only the refused part.
    if (count > 1 || (count == 1 && !outcome.refused.isEmpty())) {
        report = count == 1 ? u"1 picture was imported."_s : u"%1 pictures were imported."_s.arg(count);
        // The text names the first imported file, the first of the chosen order.
        report += u" \"%1\" is now the background; Select Image chooses another."_s.arg(
            QFileInfo(outcome.imported.front()).fileName());
    }
    if (!outcome.refused.isEmpty()) {
        if (!report.isEmpty())
            report += u"\r\n\r\n"_s;
        report += outcome.refused.size() == 1 ? u"This file was not imported:"_s : u"These files were not imported:"_s;
        for (const QString& line : outcome.refused)
            report += u"\r\n"_s + line;
    }
    return report;
}

bool JpegCutShort(const QByteArray& bytes)
{
    // The bytes are read as unsigned so that comparisons with 0xFF and the marker codes work.
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const qsizetype size = bytes.size();
    // A file that does not start with the JPEG start marker FF D8 is not judged and counts as not
    // cut short.
    if (size < 2 || byte(0) != 0xFF || byte(1) != 0xD8)
        return false; // no JPEG
    qsizetype at = 2;
    bool scanData = false; // inside the compressed data that follows a scan header
    while (at < size) {
        if (scanData) {
            // Compressed data: a 0xFF is followed by 0 (a data byte), a restart marker, more 0xFF (fill) or
            // the next marker.
            if (byte(at) != 0xFF) {
                ++at;
                continue;
            }
            // A 0xFF as the very last byte leaves a marker without its second byte.
            if (at + 1 >= size)
                return true;
            const unsigned char next = byte(at + 1);
            // Stuffed zeros and restart markers are skipped as two bytes. A fill 0xFF advances
            // only one, so the next 0xFF is checked again: FF FF D9 advances once, then sees FF D9
            // as a marker.
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                at += next == 0xFF ? 1 : 2;
                continue;
            }
            // Any other marker ends the scan data; parsing goes on at the same byte as a normal
            // marker.
            scanData = false;
        }
        if (byte(at) != 0xFF)
            return true; // no marker where one must stand: damaged
        while (at < size && byte(at) == 0xFF)
            ++at; // fill bytes
        if (at >= size)
            return true;
        const unsigned char marker = byte(at++);
        if (marker == 0xD9)
            return false; // the end marker: whole (anything after it is no concern of the picture)
        // The start marker, the restart markers and 0x01 stand alone in JPEG, with no length field
        // after them.
        if ((marker >= 0xD0 && marker <= 0xD8) || marker == 0x01)
            continue; // markers without a length
        if (at + 2 > size)
            return true;
        // The big-endian length counts its own two bytes: 00 10 gives 16, so the segment ends 16
        // bytes on. A length below 2, or one running past the end, means the data stops early.
        const qsizetype length = (qsizetype(byte(at)) << 8) | byte(at + 1);
        if (length < 2 || at + length > size)
            return true;
        at += length;
        // The start-of-scan segment is followed by compressed data, which the loop then walks byte
        // by byte.
        scanData = marker == 0xDA;
    }
    // Running out of bytes without meeting the end marker means the file is cut short.
    return true;
}

QString fitText(PictureFit fit)
{
    // Fill leaves the switch and uses the shared return, which also covers values outside the
    // enum.
    switch (fit) {
    case PictureFit::Fit: return u"Fit"_s;
    case PictureFit::Stretch: return u"Stretch"_s;
    case PictureFit::Fill: break;
    }
    return u"Fill"_s;
}

PictureFit fitFromText(const QString& text)
{
    // Surrounding spaces and letter case do not matter: " fit " reads as Fit.
    const QString word = text.trimmed();
    if (word.compare(u"Fit"_s, Qt::CaseInsensitive) == 0)
        return PictureFit::Fit;
    if (word.compare(u"Stretch"_s, Qt::CaseInsensitive) == 0)
        return PictureFit::Stretch;
    return PictureFit::Fill;
}

Placement PicturePlacement(QSize picture, QSize screen, PictureFit fit)
{
    // A size with zero or negative width or height gives an empty placement, which also rules out
    // division by zero below.
    if (picture.isEmpty() || screen.isEmpty())
        return {};
    const QRect whole(QPoint(0, 0), picture);
    const QRect everywhere(QPoint(0, 0), screen);
    // The scale factors that match each side: a 800x600 picture on a 1920x1080 screen gives 2.4
    // across and 1.8 down.
    const double across = double(screen.width()) / picture.width();
    const double down = double(screen.height()) / picture.height();
    switch (fit) {
    case PictureFit::Stretch: return {whole, everywhere};
    case PictureFit::Fit: {
        // The smaller factor keeps the whole picture on the screen. With 1.8 the picture becomes
        // 1440x1080, centred at x 240, y 0. The clamps keep rounding from reaching 0 or passing
        // the screen.
        const double scale = std::min(across, down);
        const int width = std::clamp(int(std::lround(picture.width() * scale)), 1, screen.width());
        const int height = std::clamp(int(std::lround(picture.height() * scale)), 1, screen.height());
        return {whole, QRect((screen.width() - width) / 2, (screen.height() - height) / 2, width, height)};
    }
    case PictureFit::Fill: {
        // The larger factor covers the screen. With 2.4 the visible part is 800x450 of the
        // picture, taken from its middle: QRect(0, 75, 800, 450) drawn over the whole screen.
        const double scale = std::max(across, down);
        const int width = std::clamp(int(std::lround(screen.width() / scale)), 1, picture.width());
        const int height = std::clamp(int(std::lround(screen.height() / scale)), 1, picture.height());
        return {QRect((picture.width() - width) / 2, (picture.height() - height) / 2, width, height), everywhere};
    }
    }
    // Reached only for a value outside the enum; such a picture is stretched.
    return {whole, everywhere};
}

} // namespace BackgroundPictures
