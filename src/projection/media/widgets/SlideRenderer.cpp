/*
 * Turns a slide reference and a frame size into a letter-boxed RGB32 frame, using two small
 * caches. One holds up to six finished frames, oldest dropped first. The other holds up to three
 * opened PDF documents keyed by file name, with any load problem stored beside each. render looks
 * in the frame cache before calling draw, and draw gets its PDF through document, so stepping
 * through pages parses the file once. pdfPages drops both caches for a file before reading it.
 */
#include "projection/media/widgets/SlideRenderer.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPdfDocument>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The current, next and previous pages of two items at most: 1080p frames are 8 MB each.
constexpr std::size_t KeptFrames = 6;
// When a fourth document is needed, the map's first entry is erased, which is the smallest file
// name and not the least recently used.
constexpr std::size_t OpenDocuments = 3;

// An empty result means the document can be used. Format errors, unknown errors and any value not
// listed here all fall through to the damaged-or-not-PDF wording.
QString pdfProblem(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::None:
    case QPdfDocument::Error::DataNotYetAvailable: return {};
    case QPdfDocument::Error::FileNotFound: return u"the file is not there"_s;
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return u"it is protected by a password; save a copy without the password and add that"_s;
    case QPdfDocument::Error::InvalidFileFormat:
    case QPdfDocument::Error::Unknown: break;
    }
    return u"it is damaged or is no PDF"_s;
}

} // namespace

SlideRenderer::SlideRenderer() = default;
SlideRenderer::~SlideRenderer() = default;

// A failed load is stored as well, so a broken file is not parsed again for each page until
// pdfPages or eviction removes it.
QPdfDocument* SlideRenderer::document(const QString& file, QString& problem)
{
    auto found = m_documents.find(file);
    if (found == m_documents.end()) {
        if (m_documents.size() >= OpenDocuments)
            m_documents.erase(m_documents.begin());
        Document opened {std::make_unique<QPdfDocument>(), {}};
        opened.problem = pdfProblem(opened.pdf->load(file));
        // A file that loads without error but has no pages is refused here, so draw never looks up
        // a page of an empty document.
        if (opened.problem.isEmpty() && opened.pdf->pageCount() < 1)
            opened.problem = u"it has no pages"_s;
        found = m_documents.emplace(file, std::move(opened)).first;
    }
    problem = found->second.problem;
    return problem.isEmpty() ? found->second.pdf.get() : nullptr;
}

SlideRenderer::Pages SlideRenderer::pdfPages(const QString& file)
{
    // Read again: the file may have been replaced since it was last opened.
    m_documents.erase(file);
    // Frames drawn from the old contents go with the document, whatever their page or size.
    std::erase_if(m_kept, [&file](const Kept& kept) { return kept.slide.file == file; });
    QString problem;
    QPdfDocument* pdf = document(file, problem);
    return pdf ? Pages {pdf->pageCount(), {}} : Pages {0, problem};
}

bool SlideRenderer::isReady(const SlideRef& slide, const QSize& size) const
{
    return std::any_of(
        m_kept.begin(), m_kept.end(), [&](const Kept& kept) { return kept.slide == slide && kept.size == size; });
}

// A hit returns the kept QImage, which is implicitly shared. Only successful draws are kept, so a
// failing slide is drawn again each time and reports its problem afresh.
SlideRenderer::Frame SlideRenderer::render(const SlideRef& slide, const QSize& size)
{
    for (const Kept& kept : m_kept)
        if (kept.slide == slide && kept.size == size)
            return {kept.image, {}};
    Frame frame = draw(slide, size);
    if (!frame.image.isNull()) {
        // Once six frames are kept, the oldest is dropped, whichever slide it belongs to.
        if (m_kept.size() >= KeptFrames)
            m_kept.pop_front();
        m_kept.push_back({slide, size, frame.image});
    }
    return frame;
}

void SlideRenderer::prepare(const SlideRef& slide, const QSize& size)
{
    if (!slide.file.isEmpty() && !isReady(slide, size))
        render(slide, size);
}

SlideRenderer::Frame SlideRenderer::draw(const SlideRef& slide, const QSize& size)
{
    if (size.isEmpty())
        return {{}, u"the projection has no size"_s};
    QImage content;
    if (slide.pdf) {
        QString problem;
        QPdfDocument* pdf = document(slide.file, problem);
        if (!pdf)
            return {{}, problem};
        // Pages count from 0, but the message counts from 1, so asking for index 4 of a four-page
        // file reads "no page 5".
        if (slide.page < 0 || slide.page >= pdf->pageCount())
            return {{}, u"it has no page %1"_s.arg(slide.page + 1)};
        const QSize pageSize = pdf->pagePointSize(slide.page).toSize();
        // The page is rendered straight at its fitted size, so no later rescale blurs it. A page
        // that reports no size is fitted as if it had the frame's shape.
        const QRect at = MediaSlides::letterBox(pageSize.isEmpty() ? size : pageSize, size);
        content = pdf->render(slide.page, at.size());
        if (content.isNull())
            return {{}, u"its page %1 cannot be drawn"_s.arg(slide.page + 1)};
    } else {
        if (!QFileInfo::exists(slide.file))
            return {{}, u"the file is not there"_s};
        QImageReader reader(slide.file);
        reader.setAutoTransform(true); // a phone's photo stands as it was taken
        const QSize original = reader.size(); // as stored: the turn comes after the scaling
        if (original.isValid())
            reader.setScaledSize(MediaSlides::letterBox(original, size).size()); // a 24-megapixel photo decoded small
        if (!reader.read(&content))
            return {{}, u"it is no picture this computer can read (%1)"_s.arg(reader.errorString())};
    }
    // The frame is always the full requested size. It is filled black first, so only the
    // letter-box rectangle is covered by content.
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    const QRect at = MediaSlides::letterBox(content.size(), size);
    if (slide.pdf)
        painter.fillRect(at, Qt::white); // a page without a background of its own is paper
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(at, content);
    return {frame, {}};
}
