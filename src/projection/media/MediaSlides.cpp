/*
 * Helpers for media slides: file kinds judged by extension, the picture files of a folder in
 * reading order, and the centred letterbox rectangle of a picture. SlideSource gives the
 * dispatcher a title and a text for the slide on the screen.
 */
#include "projection/media/MediaSlides.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace MediaSlides {

QString label(int page, int pages)
{
    return u"Slide %1 of %2"_s.arg(page).arg(pages);
}

bool isPicture(const QString& file)
{
    static const QStringList kinds {u"jpg"_s, u"jpeg"_s, u"png"_s, u"gif"_s, u"bmp"_s, u"webp"_s};
    return kinds.contains(QFileInfo(file).suffix().toLower());
}

bool isPdf(const QString& file)
{
    return QFileInfo(file).suffix().compare(u"pdf"_s, Qt::CaseInsensitive) == 0;
}

bool isVideo(const QString& file)
{
    static const QStringList kinds {u"mp4"_s, u"m4v"_s, u"mkv"_s, u"webm"_s, u"mov"_s, u"avi"_s, u"ogv"_s};
    return kinds.contains(QFileInfo(file).suffix().toLower());
}

namespace {

// Names compared as a person reads them: runs of digits by their value ("2" before "10"), letters without
// regard to case. (QCollator's numeric mode is missing where Qt is built without ICU.)
bool readsBefore(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Leading zeros aside, a longer run is a larger number.
            QStringView x = QStringView(a).mid(i, ei - i);
            QStringView y = QStringView(b).mid(j, ej - j);
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            // Example: "2.jpg" against "10.jpg" compares the runs 2 and 10; the shorter run wins,
            // so 2 comes first. Runs of equal length compare digit by digit.
            if (x.size() != y.size())
                return x.size() < y.size();
            if (const int c = x.compare(y); c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a.at(i).toCaseFolded();
        const QChar cb = b.at(j).toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    // When one name runs out first in this order, the shorter goes first. Names alike apart from
    // case or leading zeros fall through to the plain comparison, so they still get a fixed order
    // ("007" before "7").
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;
}

} // namespace

QStringList picturesIn(const QString& folder)
{
    const QDir dir(folder);
    QStringList names;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Readable))
        if (isPicture(name))
            names << name;
    // Names are sorted before the folder is joined on, so the folder path plays no part in the
    // order. A missing or empty folder gives an empty list.
    std::sort(names.begin(), names.end(), readsBefore);
    QStringList files;
    for (const QString& name : names)
        files << dir.filePath(name);
    return files;
}

QRect letterBox(const QSize& content, const QSize& screen)
{
    if (content.isEmpty() || screen.isEmpty())
        return {};
    // Example: 800×600 on a 1920×1080 screen scales to 1440×1080 and stands at 240,0. An empty
    // size on either side gives an empty rectangle.
    const QSize fitted = content.scaled(screen, Qt::KeepAspectRatio);
    return {QPoint((screen.width() - fitted.width()) / 2, (screen.height() - fitted.height()) / 2), fitted};
}

} // namespace MediaSlides

std::optional<ProjectedText> SlideSource::projectedText(int, ContentKind kind) const
{
    if (kind != ContentKind::MediaSlide)
        return std::nullopt;
    // SlideRef counts pages from 0, hence the +1. The part number is ignored.
    return ProjectedText {MediaSlides::label(m_slide.page + 1, m_slide.pages), QFileInfo(m_slide.file).fileName()};
}
