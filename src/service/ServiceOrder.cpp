/*
 * Holds the ordered list of items in a service, the position (item and part) of the step being
 * shown, and the text file form of the list. add, remove and move shift the position so that it
 * keeps pointing at the same item. resolve expands each item into its parts (song verses and
 * choruses, scripture verses, PDF pages, pictures) through a ServiceLookup, and nextStep and
 * previousStep walk those parts. Parts are filled in resolve, so it has to run after load or after
 * edits before stepping. load and save use one tab-separated line per item; kindNames, escape and
 * parseLine tie the two directions together.
 */
#include "service/ServiceOrder.h"

#include "base/ErrorReport.h"
#include "base/TextLines.h"
#include "projection/media/MediaSlides.h"
#include "songs/SongOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One row of the table that links each item kind to the word that starts its line in the file.
struct KindName {
    ServiceItem::Kind kind;
    const char16_t* name;
};
// The Pdf and Pictures names start with '#', which load otherwise treats as a comment. load passes
// those lines to parseLine when they start with MediaPrefix.
constexpr KindName kindNames[] = {
    {ServiceItem::Kind::Song, u"song"},
    {ServiceItem::Kind::Scripture, u"scripture"},
    {ServiceItem::Kind::Notice, u"notice"},
    {ServiceItem::Kind::Events, u"events"},
    {ServiceItem::Kind::Verses, u"verses"},
    {ServiceItem::Kind::Text, u"text"},
    {ServiceItem::Kind::Pdf, u"#+pdf"},
    {ServiceItem::Kind::Pictures, u"#+pictures"},
};

// A linear search of kindNames; a kind not in the table gives an empty name.
QString kindName(ServiceItem::Kind kind)
{
    for (const KindName& k : kindNames)
        if (k.kind == kind)
            return QString::fromUtf16(k.name);
    return {};
}

// A field may hold line breaks, tabs and backslashes; in the file they are \n, \t and \\, so a line stays a line.
QString escape(const QString& text)
{
    // For example, the title "A\B", a CR LF and then "x<TAB>y" is written as A\\B\nx\ty. A lone CR
    // or a lone LF is also written as \n.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\')
            out += u"\\\\"_s;
        else if (c == u'\t')
            out += u"\\t"_s;
        else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // CR LF is written as one \n
        else if (c == u'\n' || c == u'\r')
            out += u"\\n"_s;
        else
            out += c;
    }
    return out;
}

QString unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == u'n')
            out += u"\r\n"_s;
        else if (next == u't')
            out += u'\t';
        else
            out += next;
    }
    return out;
}

// The file is UTF-8; one saved by an older editor in the Windows character set still reads.
QString decodeFile(const QByteArray& bytes)
{
    // The stateless decoder reports an error on any invalid UTF-8 sequence. When it does, the
    // whole file is decoded again by TextLines::decode.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return TextLines::decode(bytes);
    // A leading byte order mark is dropped so the first line's kind name still matches.
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

} // namespace

// Only the Verse and Chorus part kinds map to song parts; every other kind gives nullopt.
std::optional<PartKind> ServicePart::songPart() const
{
    if (kind == Kind::Verse)
        return PartKind::Verse;
    if (kind == Kind::Chorus)
        return PartKind::Chorus;
    return std::nullopt;
}

// A scripture part shows "chapter:verse" only when resolve set a chapter, which it does for a
// range that crosses chapters. For example, 4 and 2 give "4:2", and a verse 16 with no chapter
// gives "16". Other non-song kinds give an empty label.
QString ServicePart::label() const
{
    if (const auto part = songPart())
        return partLabel(*part, number);
    if (kind == Kind::Scripture)
        return chapter > 0 ? u"%1:%2"_s.arg(chapter).arg(number) : QString::number(number);
    return {};
}

QString ScriptureRange::verse(int chapterNumber, int verseNumber) const
{
    return u"%1 %2:%3"_s.arg(book).arg(chapterNumber).arg(verseNumber);
}

// A Notice shows the first line of its text. A Text item shows its title's first line, or the
// body's first line when the title is blank. Pdf and Pictures items show only the file name, and
// Pictures reads "Picture:" when the path is a single picture.
QString ServiceItem::caption() const
{
    switch (kind) {
    case Kind::Song:
    case Kind::Scripture: return text;
    case Kind::Notice: {
        const QString first = text.section(u'\n', 0, 0).trimmed();
        return u"Notice: "_s + (first.isEmpty() ? u"(empty)"_s : first);
    }
    case Kind::Events: return u"Events rotation"_s;
    case Kind::Verses: return u"Verse rotation"_s;
    case Kind::Text: {
        const QString first = (text.trimmed().isEmpty() ? body : text).section(u'\n', 0, 0).trimmed();
        return u"Text: "_s + (first.isEmpty() ? u"(empty)"_s : first);
    }
    case Kind::Pdf: return u"PDF: "_s + QFileInfo(text).fileName();
    case Kind::Pictures:
        return (MediaSlides::isPicture(text) ? u"Picture: "_s : u"Pictures: "_s) + QFileInfo(text).fileName();
    }
    return text;
}

// An index out of range appends the item. The current item moves up by one when the new item goes
// at or before it. For example, with the current item at 2, inserting before 1 makes it 3. A
// position of -1 is left alone.
void ServiceOrder::add(ServiceItem item, int before)
{
    if (before < 0 || before > count())
        before = count();
    m_items.insert(m_items.begin() + before, std::move(item));
    if (m_position.item >= before)
        ++m_position.item;
}

// Removing the current item clears the position completely; removing an item before it shifts the
// index down by one.
void ServiceOrder::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    m_items.erase(m_items.begin() + index);
    if (m_position.item == index)
        m_position = {};
    else if (m_position.item > index)
        --m_position.item;
}

// The current index follows the items as they shift. With current 2, moving an item from 0 to 3
// makes current 1. Moving an item from 4 to 1 makes current 3. Moving the current item itself
// carries the index to its new place.
void ServiceOrder::move(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    ServiceItem moving = std::move(m_items[std::size_t(from)]);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(moving));
    int& current = m_position.item;
    if (current == from)
        current = to;
    else if (from < current && to >= current)
        --current;
    else if (from > current && to <= current && current >= 0)
        ++current;
}

// Only songs take a part order. An order that does not parse leaves the item unchanged. The stored
// text is rewritten by formatPartOrder. The current part is reset to -1 because the old part
// indexes no longer point at the same parts.
bool ServiceOrder::setPartOrder(int index, const QString& order)
{
    if (index < 0 || index >= count() || m_items[std::size_t(index)].kind != ServiceItem::Kind::Song)
        return false;
    const auto parts = parsePartOrder(order);
    if (!parts)
        return false;
    m_items[std::size_t(index)].partOrder = formatPartOrder(*parts);
    if (m_position.item == index)
        m_position.part = -1;
    return true;
}

void ServiceOrder::clear()
{
    m_items.clear();
    m_position = {};
}

// Song titles are matched trimmed and without regard to case. Items already spelled exactly as the
// new title are not counted. Returns the number of items changed, or 0 when either title is blank.
int ServiceOrder::renameSong(const QString& from, const QString& to)
{
    const QString old = from.trimmed();
    const QString title = to.trimmed();
    if (old.isEmpty() || title.isEmpty())
        return 0;
    int changed = 0;
    for (ServiceItem& item : m_items) {
        if (item.kind == ServiceItem::Kind::Song && item.text.trimmed().compare(old, Qt::CaseInsensitive) == 0
            && item.text != title) {
            item.text = title;
            ++changed;
        }
    }
    return changed;
}

void ServiceOrder::resolve(const ServiceLookup& lookup)
{
    // Every field that resolve fills is reset first, so results from an earlier lookup never
    // survive a lookup that fails.
    for (ServiceItem& item : m_items) {
        item.missing = false;
        item.record = 0;
        item.parts.clear();
        item.pictures.clear();
        item.problem.clear();
        switch (item.kind) {
        case ServiceItem::Kind::Song: {
            // When there is no song callback, or the song has no positive record, the song is
            // marked missing and gets no parts.
            const auto song = lookup.song ? lookup.song(item.text) : std::nullopt;
            if (!song || song->record <= 0) {
                item.missing = true;
                break;
            }
            item.record = song->record;
            // Without a part order of its own, the song's stored order is used. If that gives
            // nothing, verses and choruses alternate as cycleOrder lays them out.
            if (item.partOrder.trimmed().isEmpty()) {
                for (const SongPartRef& part : SongOrder::parse(song->order, song->verses, song->choruses))
                    item.parts.push_back(
                        {part.kind == PartKind::Verse ? ServicePart::Kind::Verse : ServicePart::Kind::Chorus,
                            part.number});
                if (item.parts.empty())
                    item.parts = cycleOrder(song->verses, song->choruses);
                break;
            }
            // A part order that does not parse gives no parts. Parts numbered past the song's
            // counts are dropped; for example, "V1 V5" on a four-verse song keeps only V1.
            for (const ServicePart& part : parsePartOrder(item.partOrder).value_or(std::vector<ServicePart> {}))
                if (part.number <= (part.kind == ServicePart::Kind::Verse ? song->verses : song->choruses))
                    item.parts.push_back(part);
            break;
        }
        case ServiceItem::Kind::Scripture: {
            const auto range = parseRange(item.text);
            if (!range || !lookup.chapterVerses) {
                item.missing = true;
                break;
            }
            // A range into later chapters stops at the last chapter the Bible has.
            const bool overChapters = range->lastChapter > range->chapter;
            // For "John 3:36-4:2", with 36 verses in chapter 3, the parts are 3:36, 4:1 and 4:2.
            // The chapter is recorded only when the range crosses chapters.
            for (int chapter = range->chapter; chapter <= range->lastChapter; ++chapter) {
                const auto verses = lookup.chapterVerses(*range, chapter);
                // A chapter the lookup does not know ends the loop, so a range that reaches past
                // the Bible's last chapter keeps the verses found before that point.
                if (!verses || (chapter == range->chapter && range->firstVerse > *verses))
                    break; // a first verse the Bible lacks makes the whole range missing
                const int first = chapter == range->chapter ? range->firstVerse : 1;
                // The last verse is cut back to the chapter's length, so "John 3:16-99" stops at
                // the chapter's last verse.
                const int last = chapter == range->lastChapter ? std::min(range->lastVerse, *verses) : *verses;
                for (int v = first; v <= last; ++v)
                    item.parts.push_back({ServicePart::Kind::Scripture, v, overChapters ? chapter : 0});
            }
            // A scripture item is missing exactly when it produced no verses.
            item.missing = item.parts.empty();
            break;
        }
        case ServiceItem::Kind::Notice:
        case ServiceItem::Kind::Events:
        case ServiceItem::Kind::Verses:
        // These kinds always have one part, numbered 0.
        case ServiceItem::Kind::Text: item.parts.push_back({ServicePart::Kind::Single, 0}); break;
        case ServiceItem::Kind::Pdf: {
            const QFileInfo file(item.text);
            // A file that is not there, or a missing PDF reader, gives zero pages together with a
            // reason.
            const ServiceLookup::Pages pages = !file.isFile() ? ServiceLookup::Pages {0, u"the file is not there"_s}
                : lookup.pdfPages                             ? lookup.pdfPages(item.text)
                                                              : ServiceLookup::Pages {0, u"PDF files cannot be read"_s};
            for (int page = 1; page <= pages.count; ++page)
                item.parts.push_back({ServicePart::Kind::Page, page});
            // The reason is kept only when no page was found.
            item.problem = pages.count > 0 ? QString() : pages.problem;
            break;
        }
        case ServiceItem::Kind::Pictures: {
            const QFileInfo file(item.text);
            // A folder gives the pictures that MediaSlides finds in it; a single file is taken as
            // one picture.
            if (file.isDir())
                item.pictures = MediaSlides::picturesIn(item.text);
            else if (file.isFile())
                item.pictures << item.text;
            for (int n = 1; n <= int(item.pictures.size()); ++n)
                item.parts.push_back({ServicePart::Kind::Page, n});
            // A path that is there but yields no pictures gets the "no pictures" message. When the
            // path is not there at all, the "not there" message takes priority.
            item.problem = !file.exists() ? u"the file is not there"_s
                : item.pictures.isEmpty() ? u"the folder holds no pictures"_s
                                          : QString();
            break;
        }
        }
        // For the media kinds, missing means no parts; problem holds the reason.
        if (item.isMedia())
            item.missing = item.parts.empty();
    }
    // After the parts are rebuilt, a position past the end of the list is cleared. A part index
    // past the item's new part count goes back to -1, so the item stays chosen with nothing shown.
    // For example, part 5 of an item that now has four parts becomes -1.
    if (m_position.item >= count())
        m_position = {};
    else if (m_position.item >= 0 && m_position.part >= int(item(m_position.item).parts.size()))
        m_position.part = -1;
}

void ServiceOrder::setCurrent(int index)
{
    // An index out of range clears the position; in every case no part is shown yet.
    m_position = {index >= 0 && index < count() ? index : -1, -1};
}

std::optional<ServicePosition> ServiceOrder::nextStep() const
{
    const int current = m_position.item;
    // A part of -1 means nothing has been shown yet, so the next step is part 0 of the same item.
    // Items with no parts are skipped.
    if (current >= 0 && m_position.part + 1 < int(item(current).parts.size()))
        return ServicePosition {current, m_position.part + 1};
    // A chosen item whose first part is not shown yet starts there; otherwise the next item with parts.
    for (int i = current < 0 ? 0 : current + 1; i < count(); ++i)
        if (!item(i).parts.empty())
            return ServicePosition {i, 0};
    return std::nullopt;
}

std::optional<ServicePosition> ServiceOrder::previousStep() const
{
    const int current = m_position.item;
    // previousStep never goes back past the first part of the first item that has parts.
    if (current < 0)
        return std::nullopt; // nothing shown yet: there is nothing before
    // When the part is 0 or -1, the step goes to the last part of the nearest earlier item that
    // has parts.
    if (m_position.part > 0)
        return ServicePosition {current, m_position.part - 1};
    for (int i = current - 1; i >= 0; --i)
        if (!item(i).parts.empty())
            return ServicePosition {i, int(item(i).parts.size()) - 1};
    return std::nullopt;
}

// ---------------------------------------------------------------- the file

QString ServiceOrder::formatLine(const ServiceItem& item)
{
    // Events and Verses are written as the kind name alone. Media items add their path. Text adds
    // a title and a body. A song adds its part order as it is, and scripture adds its translation
    // when one is set. Each field that may hold tabs or line breaks goes through escape.
    QString line = kindName(item.kind);
    if (item.kind == ServiceItem::Kind::Events || item.kind == ServiceItem::Kind::Verses)
        return line;
    if (item.isMedia())
        return line + u'\t' + escape(item.text);
    line += u'\t' + escape(item.text);
    if (item.kind == ServiceItem::Kind::Text)
        return line + u'\t' + escape(item.body);
    if (item.kind == ServiceItem::Kind::Song && !item.partOrder.isEmpty())
        line += u'\t' + item.partOrder;
    if (item.kind == ServiceItem::Kind::Scripture && !item.translation.isEmpty())
        line += u'\t' + escape(item.translation);
    return line;
}

std::optional<ServiceItem> ServiceOrder::parseLine(const QString& line)
{
    // split always returns at least one field, even for an empty line, so fields.at(0) is always
    // safe to read.
    const QStringList fields = line.split(u'\t');
    ServiceItem item;
    bool known = false;
    // The kind is recognized by comparing the trimmed first field with each name in kindNames.
    for (const KindName& k : kindNames)
        if (fields.at(0).trimmed() == QString::fromUtf16(k.name)) {
            item.kind = k.kind;
            known = true;
        }
    if (!known)
        return std::nullopt;
    switch (item.kind) {
    case ServiceItem::Kind::Events:
    // Events and Verses must have nothing after the kind name.
    case ServiceItem::Kind::Verses: return fields.size() == 1 ? std::optional(item) : std::nullopt;
    case ServiceItem::Kind::Notice:
        // A Notice needs exactly one text field, and that field must not be empty.
        if (fields.size() != 2 || fields.at(1).isEmpty())
            return std::nullopt;
        item.text = unescape(fields.at(1));
        return item;
    case ServiceItem::Kind::Text:
        // A title, a body or both, as Display Text takes them.
        if (fields.size() != 2 && fields.size() != 3)
            return std::nullopt;
        item.text = unescape(fields.at(1));
        item.body = fields.size() == 3 ? unescape(fields.at(2)) : QString();
        if (item.text.trimmed().isEmpty() && item.body.trimmed().isEmpty())
            return std::nullopt;
        return item;
    case ServiceItem::Kind::Scripture:
        // The reference, then optionally the translation it is read in.
        if ((fields.size() != 2 && fields.size() != 3) || !parseRange(fields.at(1)))
            return std::nullopt;
        // The reference is stored trimmed and is not unescaped.
        item.text = fields.at(1).trimmed();
        item.translation = fields.size() == 3 ? unescape(fields.at(2)).trimmed() : QString();
        return item;
    case ServiceItem::Kind::Pdf:
    case ServiceItem::Kind::Pictures:
        if (fields.size() != 2 || unescape(fields.at(1)).trimmed().isEmpty())
            return std::nullopt;
        item.text = unescape(fields.at(1));
        return item;
    case ServiceItem::Kind::Song: {
        // A song needs a title that is not blank. An optional third field must parse as a part
        // order and is stored in the form formatPartOrder writes.
        if (fields.size() < 2 || fields.size() > 3 || unescape(fields.at(1)).trimmed().isEmpty())
            return std::nullopt;
        item.text = unescape(fields.at(1)).trimmed();
        if (fields.size() == 3) {
            const auto parts = parsePartOrder(fields.at(2));
            if (!parts)
                return std::nullopt;
            item.partOrder = formatPartOrder(*parts);
        }
        return item;
    }
    }
    return std::nullopt;
}

void ServiceOrder::load(const QString& path, UserMessages& messages)
{
    // Lines are split on LF and a trailing CR is removed from each one, so files with CR LF and
    // files with only LF both read.
    const QStringList lines = decodeFile(TextLines::readBytes(path)).split(u'\n');
    std::vector<ServiceItem> items;
    QStringList skipped;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const bool media = line.startsWith(MediaPrefix);
        // A line that starts with '#' but not with MediaPrefix is a comment and is skipped.
        if (line.startsWith(u'#') && !media)
            continue;
        if (auto item = parseLine(line))
            items.push_back(std::move(*item));
        else if (!media || line.startsWith(u"#+pdf"_s) || line.startsWith(u"#+pictures"_s))
            skipped << QString::number(n + 1); // another "#+" kind, from a later program, is a comment here
    }
    // The loaded items replace the whole list and the position is cleared, even when some lines
    // were skipped.
    m_items = std::move(items);
    m_position = {};
    if (!skipped.isEmpty())
        messages.show(UserMessages::Icon::Exclamation,
            u"Some lines of the service order \"%1\" could not be read and were left out (line %2)."_s.arg(
                QFileInfo(path).fileName(), skipped.join(u", "_s)));
}

void ServiceOrder::save(const QString& path) const
{
    // The header comes first. Every line ends in CR LF, and the text is written as UTF-8.
    QString text = Header + u"\r\n"_s;
    for (const ServiceItem& item : m_items)
        text += formatLine(item) + u"\r\n"_s;
    TextLines::writeBytes(path, text.toUtf8());
}

std::optional<std::vector<ServicePart>> ServiceOrder::parsePartOrder(const QString& order)
{
    // Each word is V or C, in either case, followed by at most two digits; no digits means 1. For
    // example, "v c2 V10" gives V1, C2 and V10, while "V0", "V123" and "X1" make the whole order
    // fail. An empty order gives an empty list, not nullopt.
    static const QRegularExpression word(u"^([VvCc])(\\d{0,2})$"_s);
    std::vector<ServicePart> parts;
    for (const QString& token : order.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = word.match(token);
        if (!m.hasMatch())
            return std::nullopt;
        const int number = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        if (number < 1)
            return std::nullopt;
        parts.push_back(
            {partKindOf(m.captured(1).at(0)) == PartKind::Verse ? ServicePart::Kind::Verse : ServicePart::Kind::Chorus,
                number});
    }
    return parts;
}

QString ServiceOrder::formatPartOrder(const std::vector<ServicePart>& parts)
{
    QStringList words;
    // Each part is written as its label, with single spaces between the labels.
    for (const ServicePart& part : parts)
        words << part.label();
    return words.join(u' ');
}

// Verses go in order, each followed by a chorus that cycles through the choruses. For example, 3
// verses and 2 choruses give V1 C1 V2 C2 V3 C1. With no verses, the choruses are listed in order;
// with neither, the list is empty.
std::vector<ServicePart> ServiceOrder::cycleOrder(int verses, int choruses)
{
    std::vector<ServicePart> parts;
    if (verses == 0) {
        for (int c = 1; c <= choruses; ++c)
            parts.push_back({ServicePart::Kind::Chorus, c});
        return parts;
    }
    for (int v = 1; v <= verses; ++v) {
        parts.push_back({ServicePart::Kind::Verse, v});
        if (choruses > 0)
            parts.push_back({ServicePart::Kind::Chorus, (v - 1) % choruses + 1});
    }
    return parts;
}

std::optional<ScriptureRange> ServiceOrder::parseRange(const QString& reference)
{
    // "John 3:16", "1 Cor 13 4-7", "Song of Solomon 2:1-3", "John 3:36-4:2": a book, a chapter, a verse and
    // maybe an end: a last verse, or a chapter and a verse.
    static const QRegularExpression form(
        u"^(.*?\\D)\\s*(\\d+)\\s*[:. ,]\\s*(\\d+)(?:\\s*[-\u2013]\\s*(\\d+)(?:\\s*[:.]\\s*(\\d+))?)?$"_s);
    // For "1 Cor 13 4-7", the lazy book group has to end in a non-digit, so the book is "1 Cor",
    // the chapter 13 and the verses 4 to 7. For "John 3:36-4:2", group 4 holds the last chapter
    // and group 5 the last verse.
    const QRegularExpressionMatch m = form.match(reference.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    ScriptureRange range;
    range.book = m.captured(1).trimmed();
    range.chapter = m.captured(2).toInt();
    range.firstVerse = m.captured(3).toInt();
    range.lastChapter = range.chapter;
    range.lastVerse = range.firstVerse;
    if (!m.captured(5).isEmpty()) {
        range.lastChapter = m.captured(4).toInt();
        range.lastVerse = m.captured(5).toInt();
    } else if (!m.captured(4).isEmpty()) {
        range.lastVerse = m.captured(4).toInt();
    }
    // A range that runs backwards, such as "John 3:16-10", is rejected.
    const bool backwards = range.lastChapter < range.chapter
        || (range.lastChapter == range.chapter && range.lastVerse < range.firstVerse);
    if (range.book.isEmpty() || range.chapter < 1 || range.firstVerse < 1 || range.lastVerse < 1 || backwards)
        return std::nullopt;
    // start holds the range's first verse written as "book chapter:verse", for example "John
    // 3:16".
    range.start = range.verse(range.chapter, range.firstVerse);
    return range;
}

QString servicesFolder(const QString& programDataFolder)
{
    // A separator is added only when one is missing. An empty data folder gives a relative path
    // that starts with the folder name.
    QString folder = programDataFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + ServiceOrder::FolderName + u'/';
}

QString newServiceFile(const QString& folder, const QString& date)
{
    const QDir dir(folder);
    QString name = u"Service %1"_s.arg(date) + ServiceOrder::FileExtension;
    // The first name that is free wins. For example, when "Service <date>" is taken, the next try
    // is "Service <date> (2)", then "(3)", and so on.
    for (int n = 2; dir.exists(name); ++n)
        name = u"Service %1 (%2)"_s.arg(date).arg(n) + ServiceOrder::FileExtension;
    return dir.filePath(name);
}
