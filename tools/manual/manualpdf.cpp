// Turns the operator's manual (Markdown with PNG pictures) into a PDF: a title page, a table of contents
// with page numbers, each chapter on a new page, numbered pages. Built and run by the build itself, so
// the manual needs nothing beyond Qt and the DejaVu fonts.
// Usage: versalum_manual_pdf <manual.md> <output.pdf>
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The page in the document's own units (1/96 inch): A4 with margins of 2 cm.
constexpr qreal PageWidth = 793.7;
constexpr qreal PageHeight = 1122.5;
constexpr qreal Margin = 75.6;
constexpr qreal FooterHeight = 30;
constexpr qreal TextWidth = PageWidth - 2 * Margin;

const QString BodyFont = u"DejaVu Serif"_s;
const QString HeadingFont = u"DejaVu Sans"_s;
const QString CodeFont = u"DejaVu Sans Mono"_s;

// Sizes of the heading levels in points.
constexpr qreal HeadingSizes[] = {0, 22, 15, 12.5, 11};

void setBlockLook(
    QTextDocument& doc, const QTextBlock& block, const QTextBlockFormat& blockFormat, const QTextCharFormat& charFormat)
{
    QTextCursor cursor(&doc);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(blockFormat);
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(charFormat);
}

QTextCharFormat headingFormat(qreal size, const QColor& color)
{
    QTextCharFormat cf;
    cf.setFontFamilies({HeadingFont});
    cf.setFontPointSize(size);
    cf.setFontWeight(QFont::Bold);
    cf.setForeground(color);
    return cf;
}

// The blocks of the document: the title page is the first heading and the paragraph after it, "Contents" the
// second heading, the chapters every further level-1 heading.
struct Layout {
    std::vector<QTextBlock> chapters;
    QTextTable* contents = nullptr;
};

Layout styleDocument(QTextDocument& doc)
{
    Layout layout;
    std::vector<QTextBlock> blocks;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        blocks.push_back(block);
    int firstLevel = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const QTextBlock& block = blocks[i];
        QTextBlockFormat bf = block.blockFormat();
        const int level = bf.headingLevel();
        if (level == 1 && ++firstLevel == 1) {
            // The title page; a margin at the top of a page is dropped, so a blank line of fixed height
            // moves the title down.
            QTextCursor spacer(&doc);
            spacer.setPosition(block.position());
            QTextBlockFormat space;
            space.setLineHeight(300, QTextBlockFormat::FixedHeight);
            spacer.insertBlock(bf);
            const QTextBlock title = spacer.block();
            spacer.movePosition(QTextCursor::PreviousBlock);
            spacer.setBlockFormat(space);
            bf.setAlignment(Qt::AlignHCenter);
            bf.setBottomMargin(24);
            setBlockLook(doc, title, bf, headingFormat(32, QColor(0x1f, 0x3a, 0x5f)));
            if (i + 1 < blocks.size()) {
                QTextBlockFormat sub = blocks[i + 1].blockFormat();
                sub.setAlignment(Qt::AlignHCenter);
                QTextCharFormat subFormat = headingFormat(14, QColor(0x44, 0x44, 0x44));
                subFormat.setFontWeight(QFont::Normal);
                setBlockLook(doc, blocks[i + 1], sub, subFormat);
                ++i;
            }
            continue;
        }
        if (level > 0) {
            bf.setTopMargin(level == 1 ? 0 : 14);
            bf.setBottomMargin(level == 1 ? 18 : 6);
            bf.setPageBreakPolicy(level == 1 ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
            setBlockLook(doc, block, bf,
                headingFormat(HeadingSizes[qBound(1, level, 4)],
                    level == 1 ? QColor(0x1f, 0x3a, 0x5f) : QColor(0x22, 0x22, 0x22)));
            if (level == 1 && firstLevel > 2)
                layout.chapters.push_back(block);
            continue;
        }
        if (bf.nonBreakableLines()) {
            QTextCharFormat code;
            code.setFontFamilies({CodeFont});
            code.setFontPointSize(9);
            bf.setBackground(QColor(0xf4, 0xf4, 0xf4));
            setBlockLook(doc, block, bf, code);
        } else if (!QTextCursor(block).currentTable()) {
            bf.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
            if (!block.textList())
                bf.setBottomMargin(6);
            QTextCursor(block).setBlockFormat(bf);
        }
    }
    // Pictures shrink to four fifths of the text width, never grow. Collected first: changing formats moves fragments.
    std::vector<std::pair<int, QTextImageFormat>> images;
    for (const QTextBlock& block : blocks)
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.emplace_back(it.fragment().position(), it.fragment().charFormat().toImageFormat());
    for (auto& [position, image] : images) {
        const QImage picture = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
        if (picture.isNull()) {
            std::fprintf(stderr, "picture missing: %s\n", qPrintable(image.name()));
            continue;
        }
        const qreal width = std::min<qreal>(picture.width(), TextWidth * 0.8);
        image.setWidth(width);
        image.setHeight(width * picture.height() / picture.width());
        QTextCursor cursor(&doc);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(image);
        // A picture in a paragraph of its own stands centred.
        if (cursor.block().length() == 2) {
            QTextBlockFormat centred = cursor.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            centred.setLineHeight(100, QTextBlockFormat::SingleHeight);
            centred.setTopMargin(6);
            centred.setBottomMargin(10);
            cursor.setBlockFormat(centred);
        }
    }
    // Tables: thin grey rules, the contents table without any.
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setCellPadding(4);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        format.setBorderBrush(QColor(0xaa, 0xaa, 0xaa));
        format.setBorder(layout.contents ? 0.6 : 0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        if (!layout.contents)
            layout.contents = table;
        table->setFormat(format);
    }
    return layout;
}

// The title page and the contents in Markdown, in front of the manual; the page numbers are filled in later.
QString frontMatter(const QString& title, const QString& subtitle, const QStringList& chapters)
{
    QString text = u"# "_s + title + u"\n\n"_s + subtitle + u"\n\n# Contents\n\n| Chapter | Page |\n|:---|---:|\n"_s;
    for (int i = 0; i < chapters.size(); ++i)
        text += u"| "_s + QString::number(i + 1) + u". "_s + chapters[i] + u" | 00 |\n"_s;
    return text + u"\n"_s;
}

// A table that would run over the end of a page starts on the next one: split tables lose the text after
// them when drawn page by page, and a short table reads better whole.
void keepTablesWhole(QTextDocument& doc)
{
    const qreal page = doc.pageSize().height();
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        const QRectF rect = doc.documentLayout()->frameBoundingRect(table);
        if (rect.height() < page && int(rect.top() / page) != int((rect.bottom() - 1) / page)) {
            QTextTableFormat format = table->format();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(format);
        }
    }
}

// A section heading at the foot of a page goes over to the next page with the text it heads.
void keepHeadingsWithText(QTextDocument& doc)
{
    const qreal page = doc.pageSize().height();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() < 2 || !block.next().isValid())
            continue;
        const QTextBlock next = block.next();
        QTextTable* table = QTextCursor(next).currentTable();
        // A line pushed over a page break moves inside its block: the first line's place counts.
        qreal afterTop = table ? layout->frameBoundingRect(table).top() : layout->blockBoundingRect(next).top();
        if (!table && next.layout() && next.layout()->lineCount() > 0)
            afterTop += next.layout()->lineAt(0).position().y();
        const QRectF heading = layout->blockBoundingRect(block);
        if (int(heading.top() / page) != int((afterTop + 1) / page)) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.setBlockFormat(format);
        }
    }
}

int pageOf(QTextDocument& doc, const QTextBlock& block)
{
    const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
    return int(rect.top() / doc.pageSize().height()) + 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: versalum_manual_pdf <manual.md> <output.pdf>\n");
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QString markdown = QString::fromUtf8(source.readAll());
    // The first line "% Title | Subtitle" is the title page.
    QString title = u"Manual"_s, subtitle;
    if (markdown.startsWith(u'%')) {
        const qsizetype end = markdown.indexOf(u'\n');
        const QStringList parts = markdown.mid(1, end - 1).split(u'|');
        title = parts.value(0).trimmed();
        subtitle = parts.value(1).trimmed();
        markdown = markdown.mid(end + 1);
    }

    QStringList chapterTitles;
    for (const QString& line : markdown.split(u'\n'))
        if (line.startsWith(u"# "_s))
            chapterTitles << line.mid(2).trimmed();
    if (chapterTitles.isEmpty()) {
        std::fprintf(stderr, "%s has no chapters\n", qPrintable(args[1]));
        return 1;
    }

    QTextDocument doc;
    doc.setBaseUrl(QUrl::fromLocalFile(QFileInfo(args[1]).absolutePath() + u'/'));
    QFont body(BodyFont);
    body.setPointSizeF(10.5);
    doc.setDefaultFont(body);
    doc.setMarkdown(frontMatter(title, subtitle, chapterTitles) + markdown, QTextDocument::MarkdownDialectGitHub);
    doc.setPageSize(QSizeF(PageWidth - 2 * Margin, PageHeight - 2 * Margin - FooterHeight));
    doc.setDocumentMargin(0);
    const Layout layout = styleDocument(doc);
    if (!layout.contents || layout.chapters.size() != size_t(chapterTitles.size())) {
        std::fprintf(stderr, "%s: the contents do not match the chapters\n", qPrintable(args[1]));
        return 1;
    }
    keepTablesWhole(doc);
    keepHeadingsWithText(doc);
    for (size_t i = 0; i < layout.chapters.size(); ++i) {
        QTextCursor c = layout.contents->cellAt(int(i) + 1, 1).firstCursorPosition();
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        c.insertText(QString::number(pageOf(doc, layout.chapters[i])));
    }

    QPdfWriter writer(args[2]);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    writer.setTitle(title);
    writer.setCreator(u"Versalum"_s);
    QPainter painter(&writer);
    if (!painter.isActive()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    const qreal scale = writer.resolution() / 96.0;
    const QSizeF page = doc.pageSize();
    const int pages = doc.pageCount();
    QFont footer(HeadingFont);
    footer.setPointSizeF(8.5);
    for (int n = 0; n < pages; ++n) {
        if (n > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(Margin, Margin - n * page.height());
        doc.drawContents(&painter, QRectF(0, n * page.height(), page.width(), page.height()));
        painter.restore();
        if (n == 0)
            continue; // the title page carries no number
        // The footer in the writer's own units, so its font keeps its point size.
        painter.setFont(footer);
        painter.setPen(QPen(QColor(0x66, 0x66, 0x66), scale * 0.6));
        const QRectF foot(Margin * scale, (PageHeight - Margin - FooterHeight / 2) * scale,
            (PageWidth - 2 * Margin) * scale, FooterHeight * scale);
        painter.drawLine(foot.topLeft(), foot.topRight());
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QString::number(n + 1));
    }
    return painter.end() ? 0 : 1;
}
