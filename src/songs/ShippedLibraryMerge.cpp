/*
 * Adds the shipped index's songs to the user's index without touching the user's own lines. Titles
 * are compared in upper case. newSongs skips titles the user has, titles the last merged shipped
 * index held (songs the user removed), and repeats within the shipped index. It also clears any
 * book number already taken in that book. run reads both index files and stops when the shipped
 * bytes equal the recorded ones. Otherwise it takes a snapshot, appends the new lines and then
 * records the shipped bytes. message turns the added titles into one capped notice.
 */
#include "songs/ShippedLibraryMerge.h"

#include "backup/SnapshotPort.h"
#include "base/DataFolders.h"
#include "base/TextLines.h"
#include "base/VbConvert.h"
#include "songs/SongRecord.h"

#include <QFileInfo>
#include <QSet>
#include <array>

using namespace Qt::StringLiterals;

namespace ShippedLibraryMerge {

namespace {

// The title part of an index line, or nothing for a line that is no song.
std::optional<QString> titleOf(const QString& line)
{
    const qsizetype tab = line.indexOf(u'\t');
    // A tab at position 0 leaves an empty title, so the line counts as no song, the same as a line
    // without a tab.
    if (tab <= 0)
        return std::nullopt;
    const QString title = VbConvert::rtrim(line.left(tab));
    // A title of spaces only is no song either.
    if (title.trimmed().isEmpty())
        return std::nullopt;
    return title;
}

// The three book numbers of an index line and the text after them (the key and the closing bracket);
// nothing when the line has no whole bracket part.
struct Bracket {
    std::array<int, 3> numbers {};
    QString rest;
};
// Only the first '[' counts, and three commas must follow it. For "Hymn\t[48,0,153,G]" the numbers
// are 48, 0 and 153, and rest is "G]", closing bracket included.
std::optional<Bracket> bracketOf(const QString& line)
{
    const qsizetype open = line.indexOf(u'[');
    if (open < 0)
        return std::nullopt;
    Bracket bracket;
    QString rest = line.mid(open + 1);
    for (int& number : bracket.numbers) {
        const qsizetype comma = rest.indexOf(u',');
        if (comma < 0)
            return std::nullopt;
        // Each number is clamped into -32768..32767, so an oversized field cannot overflow the
        // int.
        number = int(VbConvert::clampWhole(VbConvert::val(rest.left(comma)), -32768, 32767));
        rest = rest.mid(comma + 1);
    }
    bracket.rest = rest;
    return bracket;
}

QSet<QString> foldedTitles(const QStringList& lines)
{
    QSet<QString> titles;
    for (const QString& line : lines)
        if (const auto title = titleOf(line))
            titles.insert(title->toUpper());
    return titles;
}

} // namespace

Addition newSongs(const QStringList& user, const QStringList& shipped, const std::optional<QStringList>& lastMerged)
{
    // This set grows as songs are added, so a title repeated in the shipped index is added only
    // once.
    QSet<QString> have = foldedTitles(user);
    const QSet<QString> hadBefore = lastMerged ? foldedTitles(*lastMerged) : QSet<QString>();
    // The numbers each book already uses, gathered from the user's lines that have a title.
    std::array<QSet<int>, 3> taken;
    for (const QString& line : user) {
        if (!titleOf(line))
            continue;
        if (const auto bracket = bracketOf(line))
            for (int b = 0; b < 3; ++b)
                if (bracket->numbers[b] != 0)
                    taken[b].insert(bracket->numbers[b]);
    }

    Addition added;
    for (const QString& line : shipped) {
        const auto title = titleOf(line);
        if (!title)
            continue;
        const QString folded = title->toUpper();
        // A title the last merged index held but the user's index lacks was removed by the user,
        // so it is not brought back.
        if (have.contains(folded) || hadBefore.contains(folded))
            continue;
        have.insert(folded);
        // A shipped line without a whole bracket part still gets a bracket with all three numbers
        // 0.
        QString newLine = *title + u"\t[0,0,0,-]"_s;
        if (const auto bracket = bracketOf(line)) {
            std::array<int, 3> numbers = bracket->numbers;
            for (int b = 0; b < 3; ++b) {
                // If the user's book 1 holds 48, a shipped song numbered 48 there gets 0. A free
                // number goes to the first shipped song that claims it, and later claimants get 0.
                if (numbers[b] != 0 && taken[b].contains(numbers[b]))
                    numbers[b] = 0;
                else if (numbers[b] != 0)
                    taken[b].insert(numbers[b]);
            }
            // The rest (key and closing bracket) is copied as the shipped line had it.
            newLine = *title + u"\t["_s + QString::number(numbers[0]) + u',' + QString::number(numbers[1]) + u','
                + QString::number(numbers[2]) + u',' + bracket->rest;
        }
        added.lines << newLine;
        added.titles << StoredTitle::decode(*title);
    }
    return added;
}

QString recordFile(const DataFolders& folders)
{
    return folders.SongBookFolder + u"shipped"_s + DataFolders::DataVersion + u".dta"_s;
}

QStringList run(const DataFolders& folders, SnapshotPort* snapshots)
{
    const QString indexName = u"song"_s + DataFolders::DataVersion + u".dta"_s;
    const QString shippedFile = folders.ProgramFolder + indexName;
    const QString userFile = folders.SongBookFolder + indexName;
    // Without both index files there is nothing to merge into or from.
    if (!QFileInfo(shippedFile).isFile() || !QFileInfo(userFile).isFile())
        return {};
    const QByteArray shippedBytes = TextLines::readBytes(shippedFile);
    const QString record = recordFile(folders);
    std::optional<QStringList> lastMerged;
    if (QFileInfo(record).isFile()) {
        const QByteArray recorded = TextLines::readBytes(record);
        // The shipped index is the one already merged, so nothing has changed since the last
        // start.
        if (recorded == shippedBytes)
            return {};
        // Only with a record are removed songs known. On the first run every shipped title the
        // user lacks is added.
        lastMerged = TextLines::split(recorded);
    }

    const QByteArray userBytes = TextLines::readBytes(userFile);
    const Addition added = newSongs(TextLines::split(userBytes), TextLines::split(shippedBytes), lastMerged);
    // A snapshot is only taken when lines will actually change.
    if (!added.lines.isEmpty()) {
        snapshotBefore(snapshots, SnapshotAction::ShippedMerge,
            added.titles.size() == 1 ? u"1 hymn"_s : QString::number(added.titles.size()) + u" hymns"_s);
        QByteArray merged = userBytes;
        // A last line without its line end would otherwise run into the first new one.
        if (!merged.isEmpty() && !merged.endsWith('\n') && !merged.endsWith('\r'))
            merged += "\r\n";
        merged += TextLines::join(added.lines);
        TextLines::writeBytes(userFile, merged);
    }
    // Written after the index: a failure before it merges again at the next start, and adds nothing twice.
    TextLines::writeBytes(record, shippedBytes);
    return added.titles;
}

QString message(const QStringList& titles)
{
    // A box taller than the screen would hide its own OK button: a few names, then a count.
    constexpr qsizetype Listed = 10;
    // Ten names at most; for 25 titles, 10 are listed and "... and 15 more" follows.
    const qsizetype count = titles.size();
    QString text = count == 1
        ? u"1 new hymn from the program's update was added to your library:"_s
        : QString::number(count) + u" new hymns from the program's update were added to your library:"_s;
    for (qsizetype i = 0; i < count && i < Listed; ++i)
        text += u"\r\n"_s + titles[i];
    if (count > Listed)
        text += u"\r\n... and "_s + QString::number(count - Listed) + u" more"_s;
    return text;
}

} // namespace ShippedLibraryMerge
