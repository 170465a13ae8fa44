/*
 * Builds what the stage page shows and sends as JSON: the part on screen, the part that follows,
 * the song's part buttons and its chords in key. view() keeps the last screen that was not blank,
 * so a blanked or blacked screen still tells the musicians what was up. The next part comes from
 * the song cycle, the scripture navigation or the information rotation, chosen by content kind. A
 * service-step callback overrides that choice when it answers. Each model in m_models may be
 * absent, and each helper then returns nothing.
 */
#include "remote/StageState.h"

#include "information/InformationDisplay.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"
#include "songs/SongSelection.h"

#include <QJsonArray>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
QJsonObject partJson(const StagePart& part)
{
    QJsonObject json {{u"label"_s, part.label}, {u"title"_s, part.title}, {u"text"_s, part.text}};
    if (!part.chords.empty()) {
        // Each line becomes a [chords, words] pair; parts without chords leave out the key
        // altogether.
        QJsonArray rows;
        for (const auto& [chords, words] : part.chords)
            rows.append(QJsonArray {chords, words});
        json.insert(u"chords"_s, rows);
    }
    return json;
}

// The console's part buttons: verses 1 to 14, choruses 1 to 6.
constexpr int VerseButtons = 14;
constexpr int ChorusButtons = 6;

QString kindName(ContentKind kind)
{
    switch (kind) {
    case ContentKind::SongVerse:
    case ContentKind::SongChorus: return u"song"_s;
    case ContentKind::Scripture: return u"scripture"_s;
    case ContentKind::Message:
    case ContentKind::CalendarEvent:
    case ContentKind::RotationVerse:
    case ContentKind::Prayers: return u"information"_s;
    case ContentKind::DisplayText: return u"text"_s;
    case ContentKind::TestVerse:
    case ContentKind::LongTestVerse: return u"test"_s;
    case ContentKind::MediaSlide: return u"slide"_s;
    // Blank falls out of the switch and reports "none".
    case ContentKind::Blank: break;
    }
    return u"none"_s;
}
} // namespace

QJsonObject StageView::toJson() const
{
    // Indexed by the enum's value, so this order must match the order of StageView::Screen.
    static const QString screens[] = {u"content"_s, u"blank"_s, u"black"_s};
    QJsonObject json {
        {u"screen"_s, screens[int(screen)]},
        {u"kind"_s, kindName(kind)},
        {u"current"_s, partJson(current)},
        {u"songNumbers"_s, QJsonArray::fromStringList(songNumbers)},
        {u"songParts"_s, QJsonArray::fromStringList(songParts)},
    };
    // "next" is always present, as null when no part follows. "key" and "capo" appear only when a
    // chord sheet has set them.
    json.insert(u"next"_s, next ? QJsonValue(partJson(*next)) : QJsonValue(QJsonValue::Null));
    if (!key.isEmpty())
        json.insert(u"key"_s, key);
    if (capo > 0)
        json.insert(u"capo"_s, capo);
    return json;
}

QString StageNotes::checkedMessage(const QString& text)
{
    QString line = text.simplified();
    if (line.size() > MaxMessage)
        line = line.left(line.at(MaxMessage - 1).isHighSurrogate() ? MaxMessage - 1 : MaxMessage);
    return line;
}

QJsonObject StageNotes::toJson() const
{
    return {{u"serviceStart"_s, serviceStart}, {u"message"_s, checkedMessage(message)}};
}

StageView StageState::view(const ProjectionShown& screen)
{
    // Stored before the blank test below, so a blank screen keeps describing the last real
    // content.
    if (!screen.blank)
        m_lastContent = screen;
    StageView v;
    v.songParts = songParts();
    v.screen = !screen.blank ? StageView::Screen::Content
        : screen.black       ? StageView::Screen::Black
                             : StageView::Screen::Blank;
    // When nothing has been shown since the start, only the screen state and the part buttons go
    // out.
    if (screen.blank && !m_lastContent)
        return v; // nothing shown yet
    const ProjectionShown& shown = screen.blank ? *m_lastContent : screen;
    v.kind = shown.kind;
    v.current.title = shown.title;
    v.current.text = shown.text;
    v.songNumbers = shown.songNumbers;
    switch (shown.kind) {
    case ContentKind::SongVerse:
        v.current.label = partLabel(PartKind::Verse, shown.part);
        v.next = nextSongPart();
        break;
    case ContentKind::SongChorus:
        v.current.label = partLabel(PartKind::Chorus, shown.part);
        v.next = nextSongPart();
        break;
    case ContentKind::Scripture:
        v.current.label = shown.title;
        v.next = nextVerse();
        break;
    case ContentKind::CalendarEvent:
    case ContentKind::RotationVerse: v.next = nextRotationItem(shown.part); break;
    case ContentKind::MediaSlide: v.current.label = shown.title; break; // "Slide 3 of 12"
    default: break;
    }
    // The callback fills step and returns true when the service order has its own next item, and
    // that item replaces the kind-based choice above.
    if (std::optional<StagePart> step; m_serviceNext && m_serviceNext(step))
        v.next = std::move(step);
    const bool song = shown.kind == ContentKind::SongVerse || shown.kind == ContentKind::SongChorus;
    if (song && m_models.songs && !m_models.songs->chordSheet().empty()) {
        // Moved to the key once per change: the current and next parts read the same sheet.
        const Chords::Sheet inKey = m_models.songs->chordsInKey();
        v.current.chords = chordsOf(inKey, v.current.label);
        // The next part gets chords only when it belongs to the same song; a service step to
        // another song gets none.
        if (v.next && v.next->title == m_models.songs->song().title.trimmed())
            v.next->chords = chordsOf(inKey, v.next->label);
        v.key = inKey.key;
        v.capo = inKey.capo;
    }
    return v;
}

QStringList StageState::songParts() const
{
    QStringList parts;
    const SongSelection* songs = m_models.songs;
    if (!songs)
        return parts;
    // Capped at the console's buttons: a song with 16 verses and 2 choruses lists 14 verse labels,
    // then 2 chorus labels.
    for (int n = 1; n <= std::min(songs->SongVerseCount(), VerseButtons); ++n)
        parts.append(partLabel(PartKind::Verse, n));
    for (int n = 1; n <= std::min(songs->SongChorusCount(), ChorusButtons); ++n)
        parts.append(partLabel(PartKind::Chorus, n));
    return parts;
}

std::vector<std::pair<QString, QString>> StageState::chordsOf(const Chords::Sheet& sheet, const QString& label)
{
    std::vector<std::pair<QString, QString>> rows;
    // A label that has no part in the sheet yields no rows.
    if (const Chords::Part* part = sheet.part(label))
        for (const Chords::Line& line : part->lines)
            rows.push_back(Chords::above(line));
    return rows;
}

// What Cycle shows next.
std::optional<StagePart> StageState::nextSongPart() const
{
    const SongSelection* songs = m_models.songs;
    if (!songs)
        return std::nullopt;
    const auto next = songs->nextCyclePart();
    if (!next)
        return std::nullopt;
    return StagePart {
        partLabel(next->kind, next->number), songs->song().title.trimmed(), songs->partText(next->kind, next->number)};
}

// The verse after the one shown, in canonical order; the selected verse while it is not shown yet
// (the first Next shows it).
std::optional<StagePart> StageState::nextVerse() const
{
    const ScriptureNavigation* nav = m_models.scripture;
    const modBible* bible = m_models.bible;
    // With no book or verse chosen yet, there is nothing to announce.
    if (!nav || !bible || nav->CurrentBook <= 0 || nav->CurrentVerse <= 0)
        return std::nullopt;
    int book = nav->CurrentBook;
    int chapter = nav->CurrentChapter;
    int verse = nav->CurrentVerse;
    // In the chosen translation's numbering and text (with the second one under it), as the screen will show it.
    if (nav->ScriptureShown) {
        // Steps forward one verse. At a chapter's end it moves to verse 1 of the next chapter, and
        // at a book's end to chapter 1 of the next book. Past the last book there is no next
        // verse.
        if (verse < nav->verseCountOf(book, chapter)) {
            ++verse;
        } else if (chapter < nav->chapterCountOf(book)) {
            ++chapter, verse = 1;
        } else if (book < bible->bookCount()) {
            ++book, chapter = 1, verse = 1;
        } else {
            return std::nullopt;
        }
    }
    // Guards the BookRecords index and rejects a verse beyond what the chapter holds.
    if (book > modBible::MaxBooks || verse > nav->verseCountOf(book, chapter))
        return std::nullopt;
    const QString reference
        = bible->BookRecords[size_t(book)].Name + u' ' + QString::number(chapter) + u':' + QString::number(verse);
    QString text = nav->verseTextOf(book, chapter, verse);
    // The second translation follows after a blank line.
    if (!nav->secondTranslation().isEmpty())
        text += u"\r\n\r\n"_s + nav->secondTextOf(book, chapter, verse);
    return StagePart {reference, reference, text};
}

// The rotation's next step: after the last item, the first. The information module reads its title and text
// at the rotation position, so the position is moved there for the question and put back.
std::optional<StagePart> StageState::nextRotationItem(int shownPosition) const
{
    InformationDisplay* info = m_models.information;
    if (!info || info->rotation.RotationCount <= 0)
        return std::nullopt;
    RotationState& r = info->rotation;
    // Positions run from 1 to RotationCount. With 5 items, shown 3 gives 4 and shown 5 wraps to 1.
    // A negative shown position counts as 0 and gives 1.
    const int position = std::max(shownPosition, 0) % r.RotationCount + 1;
    const int kept = r.RotationPosition;
    r.RotationPosition = position;
    std::optional<ProjectedText> text;
    try {
        // A std::exception leaves text empty, and the saved position is restored below in both
        // cases.
        text = info->projectedText(position, r.RotationKind);
    } catch (const std::exception&) {
        // A rotation line the dispatcher cannot show either: nothing to announce.
    }
    r.RotationPosition = kept;
    if (!text)
        return std::nullopt;
    // The label stays empty because a rotation item has no part name.
    return StagePart {QString(), text->title, text->text};
}
