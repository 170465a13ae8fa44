/*
 * Builds the one summary an operator sees after an import batch, as lines joined by CR LF: the
 * added count, the replaced songs (named up to a limit, or only counted when no titles were kept),
 * the files waiting for the next start, and then, after a blank line, each failed file with its
 * reason, also capped.
 */
#include "songs/ImportReport.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// At most this many failed files are listed by name; the rest become one "... and n more." line.
constexpr int ListedFailures = 12;
constexpr int ListedReplaced = 8;
} // namespace

QString ImportReport::text() const
{
    const QString crLf = u"\r\n"_s;
    QString text = QString::number(added)
        + (added == 1 ? u" song has been added to the song book."_s : u" songs have been added to the song book."_s);
    // Each song whose text an import overwrote is named, so a short import over a long hymn does not pass
    // unseen; a long list is cut short.
    const int named = int(replacedTitles.size());
    // Some songs were replaced but none were named, so only their count is given.
    if (named == 0 && replaced > 0)
        text += crLf + QString::number(replaced)
            + (replaced == 1 ? u" song was replaced by the imported copy."_s
                             : u" songs were replaced by the imported copies."_s);
    const int shown = std::min(named, ListedReplaced);
    for (int i = 0; i < shown; ++i)
        text += crLf + replacedTitles[i] + u" was replaced by the imported copy."_s;
    // With 11 named and 11 replaced, 8 names are listed and "... and 3 more songs were replaced."
    // follows.
    if (named > 0 && replaced > shown)
        text += crLf + u"... and "_s + QString::number(replaced - shown)
            + (replaced - shown == 1 ? u" more song was replaced."_s : u" more songs were replaced."_s);
    if (waiting > 0)
        text += crLf + QString::number(waiting)
            + (waiting == 1 ? u" file could not be stored now and waits for the next start."_s
                            : u" files could not be stored now and wait for the next start."_s);
    if (failed.empty())
        return text;
    const int count = int(failed.size());
    // Two line ends leave a blank line between the counts and the list of failures.
    text += crLf + crLf + QString::number(count)
        + (count == 1 ? u" file could not be imported"_s : u" files could not be imported"_s)
        + (failedFolder.isEmpty()
                ? u":"_s
                : u" and "_s + (count == 1 ? u"was"_s : u"were"_s) + u" kept in \""_s + failedFolder + u"\":"_s);
    for (int i = 0; i < count && i < ListedFailures; ++i)
        text += crLf + failed[size_t(i)].file + u": "_s + failed[size_t(i)].reason;
    // With 15 failures, 12 are listed and "... and 3 more." closes the message.
    if (count > ListedFailures)
        text += crLf + u"... and "_s + QString::number(count - ListedFailures) + u" more."_s;
    return text;
}
