/*
 * Reads a song's own order of parts from its notes and tracks where Cycle stands in it. orderText
 * finds the order line, parse turns its words into verse and chorus references the song really
 * has, and fromNotes chains the two. Cursor keeps the index of the entry last shown: next reads
 * the following entry and wraps to the start, and shown moves the index to match whatever part was
 * put on the screen.
 */
#include "songs/SongOrder.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace SongOrder {

QString orderText(const QString& notes)
{
    // The order line may open the notes or follow a CR or LF and may carry a "0." prefix. Only the
    // rest of that line is captured, and the first such line wins.
    static const QRegularExpression line(
        u"(?:^|[\\r\\n])\\s*(?:0\\.\\s*)?song\\s+order\\s*:([^\\r\\n]*)"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = line.match(notes);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

std::vector<SongPartRef> parse(const QString& order, int verseCount, int chorusCount)
{
    static const QRegularExpression word(
        u"^(v|verse|c|chorus|refrain|r)\\s*(\\d{0,2})$"_s, QRegularExpression::CaseInsensitiveOption);
    std::vector<SongPartRef> parts;
    QString text = order;
    // Commas and semicolons count as spaces, so "V1,C1;V2" gives three words.
    text.replace(u',', u' ').replace(u';', u' ');
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    for (qsizetype w = 0; w < words.size(); ++w) {
        QString token = words[w];
        // "Verse 2", "Chorus 1" written as two words
        if (w + 1 < words.size() && !token.back().isDigit() && words[w + 1].size() <= 2 && words[w + 1][0].isDigit())
            token += words[++w];
        // A word that names no part, such as "Bridge", is skipped and the words after it are still
        // read.
        const QRegularExpressionMatch m = word.match(token);
        if (!m.hasMatch())
            continue;
        // Without digits the word means part 1, so "C" gives chorus 1 and "V12" gives verse 12.
        const int number = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        // Only a leading "v" means a verse, so "c", "chorus", "r" and "refrain" all give a chorus.
        const PartKind kind = m.captured(1).at(0).toLower() == u'v' ? PartKind::Verse : PartKind::Chorus;
        const int count = kind == PartKind::Verse ? verseCount : chorusCount;
        // A part the song lacks is dropped. For example, "V5" on a song with four verses is left
        // out.
        if (number >= 1 && number <= count)
            parts.push_back({kind, number});
    }
    return parts;
}

std::vector<SongPartRef> fromNotes(const QString& notes, int verseCount, int chorusCount)
{
    const QString text = orderText(notes);
    return text.isEmpty() ? std::vector<SongPartRef> {} : parse(text, verseCount, chorusCount);
}

SongPartRef Cursor::next() const
{
    const int size = int(m_order.size());
    // The order must not be empty here. From position -1 this reads entry 0.
    return m_order[std::size_t(m_position + 1 >= size ? 0 : m_position + 1)];
}

void Cursor::shown(const SongPartRef& part)
{
    const int size = int(m_order.size());
    if (size == 0)
        return;
    // Cycle's own step first, so a chorus sung twice in a row moves on.
    if (next() == part) {
        m_position = m_position + 1 >= size ? 0 : m_position + 1;
        return;
    }
    // The part at the current place, shown again by its button, keeps the place.
    if (m_position >= 0 && m_order[std::size_t(m_position)] == part)
        return;
    // Searches forward from the place and wraps around. Take order V1 C1 V2 C1 at position 0 with
    // V2 shown: the next entry is C1, step 1 finds C1 at index 1, and step 2 finds V2 at index 2,
    // so the position becomes 2.
    for (int step = 1; step <= size; ++step) {
        const int at = (m_position + step) % size;
        if (m_order[std::size_t(at)] == part) {
            m_position = at;
            return;
        }
    }
}

} // namespace SongOrder
