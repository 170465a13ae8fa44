/*
 * Turns operator commands into actions on the console panels through ConsoleActions and reports
 * each outcome as a CommandResult. An observer on the attached ProjectionDispatcher records the
 * song parts shown into a trail of up to 64 entries, all from one song. previous() walks back
 * along that trail. next() picks its action from the dispatcher's shown content, or from the
 * active panel when nothing is shown. While the service order's active callback returns true,
 * next() and previous() both step the service order instead. Text and slide display go through
 * callbacks set from outside; when they are unset, those commands return CannotNow.
 */
#include "console/OperatorCommands.h"

#include "information/InformationDisplay.h"
#include "projection/ProjectionDispatcher.h"
#include "songs/SongSelection.h"

using namespace Qt::StringLiterals;

namespace {
// Cap on the trail: when a push takes it past 64 entries, the oldest entry is erased from the
// front.
constexpr std::size_t MaxTrail = 64;

// Only a song verse or chorus that is really on the screen counts, and a blanked screen does not;
// both the trail and previous() use this test.
bool isSong(const ProjectionShown& shown)
{
    return !shown.blank && (shown.kind == ContentKind::SongVerse || shown.kind == ContentKind::SongChorus);
}
} // namespace

OperatorCommands::OperatorCommands(ConsoleActions& console, const SongSelection& songs, QObject* parent)
    : QObject(parent)
    , m_console(console)
    , m_songs(songs)
{
}

// Removes the observer, whose callback captures this, so the dispatcher is not left holding it.
OperatorCommands::~OperatorCommands()
{
    if (m_dispatcher)
        m_dispatcher->removeObserver(m_observer);
}

// Re-attaching first removes the observer from the earlier dispatcher, so only one dispatcher
// feeds the trail; the trail itself is kept.
void OperatorCommands::attachDispatcher(ProjectionDispatcher& dispatcher)
{
    if (m_dispatcher)
        m_dispatcher->removeObserver(m_observer);
    m_dispatcher = &dispatcher;
    // The id returned here is what removeObserver takes later.
    m_observer = dispatcher.addObserver([this](const ProjectionShown& shown) { projectionChanged(shown); });
}

void OperatorCommands::projectionChanged(const ProjectionShown& shown)
{
    if (!isSong(shown))
        return;
    // The song is read from the song selection at the time of the notification; the shown content
    // carries only the kind and the part number.
    const int song = m_songs.CurrentSong();
    const PartKind kind = shown.kind == ContentKind::SongVerse ? PartKind::Verse : PartKind::Chorus;
    // A part of a different song starts a fresh trail.
    if (!m_trail.empty() && m_trail.back().song != song)
        m_trail.clear();
    // Showing the same part again adds nothing: verse 1, verse 2, verse 2 leaves the trail as [V1,
    // V2].
    if (m_trail.empty() || m_trail.back().kind != kind || m_trail.back().number != shown.part)
        m_trail.push_back({song, kind, shown.part});
    if (m_trail.size() > MaxTrail)
        m_trail.erase(m_trail.begin());
}

CommandResult OperatorCommands::next()
{
    if (serviceOpen())
        return stepService(true);
    ContentKind kind = m_dispatcher ? m_dispatcher->shown().kind : ContentKind::Blank;
    // With no dispatcher or a blank screen, the active panel decides. The song panel takes the
    // song path and the scripture panel the verse step. Any other panel, such as the information
    // panel, skips the rotation.
    if (!m_dispatcher || m_dispatcher->shown().blank) {
        const Panel panel = m_console.activePanel();
        kind = panel == Panel::Song     ? ContentKind::SongVerse
            : panel == Panel::Scripture ? ContentKind::Scripture
                                        : ContentKind::RotationVerse;
    }
    switch (kind) {
    case ContentKind::SongVerse:
    case ContentKind::SongChorus:
        // A song with neither verses nor choruses means no song is chosen, so Cycle is not tried.
        if (m_songs.SongVerseCount() + m_songs.SongChorusCount() == 0)
            return CommandResult::cannot(u"No song is chosen on the console."_s);
        m_console.switchPanel(Panel::Song);
        return cycleSong();
    case ContentKind::Scripture: m_console.switchPanel(Panel::Scripture); return stepVerse(true);
    case ContentKind::CalendarEvent:
    // A calendar event and a rotation verse both come from the rotation, so both skip it.
    case ContentKind::RotationVerse: return skipRotation();
    default: return CommandResult::cannot(u"What is on the screen has no next part."_s);
    }
}

CommandResult OperatorCommands::previous()
{
    if (serviceOpen())
        return stepService(false);
    const ProjectionShown shown = m_dispatcher ? m_dispatcher->shown() : ProjectionShown {};
    if (!shown.blank && shown.kind == ContentKind::Scripture) {
        m_console.switchPanel(Panel::Scripture);
        return stepVerse(false);
    }
    if (isSong(shown)) {
        // This needs the current part at the back plus one before it. The back must also belong to
        // the song now selected, because the selection may have changed since the last
        // notification.
        if (m_trail.size() < 2 || m_trail.back().song != m_songs.CurrentSong())
            return CommandResult::cannot(u"No earlier part of this song was shown."_s);
        // Example: with [V1, C1, V2], V2 is popped, C1 is taken and popped too, leaving [V1].
        // showPart then projects C1, and the observer pushes it back when the dispatcher reports
        // it, giving [V1, C1].
        m_trail.pop_back();
        const ShownPart before = m_trail.back();
        m_trail.pop_back(); // showing it puts it back
        return showPart(before.kind, before.number);
    }
    return CommandResult::cannot(u"What is on the screen has no previous part."_s);
}

CommandResult OperatorCommands::showPart(PartKind kind, int number)
{
    const int count = kind == PartKind::Verse ? m_songs.SongVerseCount() : m_songs.SongChorusCount();
    // Part numbers count from 1 for each kind on its own; chorus 3 of a song with 2 choruses is
    // refused.
    if (number < 1 || number > count)
        return CommandResult::cannot(u"The song has no %1."_s.arg(partLabel(kind, number)));
    if (m_console.activePanel() != Panel::Song)
        m_console.switchPanel(Panel::Song);
    return m_console.showSongPart(kind, number) ? CommandResult {}
                                                : CommandResult::cannot(u"The part buttons cannot act now."_s);
}

CommandResult OperatorCommands::showReference(const QString& reference)
{
    m_console.switchPanel(Panel::Scripture);
    // Phones and other programs write "John 3:16" or "1 Cor 13,4"; the box takes spaces between the parts.
    QString typed = reference.toLower();
    typed.replace(u':', u' ').replace(u',', u' ');
    const QString why = m_console.typeReference(typed.simplified());
    // The box's own reason is passed on as NotFound.
    if (!why.isEmpty())
        return CommandResult::notFound(why);
    // A reference can select a verse and still fail here when Show Verse cannot act; that case is
    // also reported as NotFound.
    if (!m_console.showSelectedVerse())
        return CommandResult::notFound(u"No verse was found for \"%1\"."_s.arg(reference));
    return {};
}

CommandResult OperatorCommands::blank()
{
    m_console.screenButton(0);
    return {};
}

CommandResult OperatorCommands::black()
{
    m_console.screenButton(1);
    return {};
}

CommandResult OperatorCommands::cycleSong()
{
    return m_console.cycleSong() ? CommandResult {} : CommandResult::cannot(u"Cycle cannot act now."_s);
}

CommandResult OperatorCommands::stepVerse(bool forward)
{
    return m_console.stepVerse(forward)
        ? CommandResult {}
        : CommandResult::cannot(forward ? u"There is no next verse now."_s : u"There is no previous verse now."_s);
}

CommandResult OperatorCommands::showSelectedVerse()
{
    return m_console.showSelectedVerse() ? CommandResult {} : CommandResult::cannot(u"No verse is selected."_s);
}

CommandResult OperatorCommands::skipRotation()
{
    return m_console.skipRotation() ? CommandResult {} : CommandResult::cannot(u"The rotation is not running."_s);
}

void OperatorCommands::chooseSong(const QString& title, int record)
{
    m_console.switchPanel(Panel::Song);
    // A record of 0 or less means the record is unknown, so the song is always chosen by title. A
    // known record that is already current is left alone, which keeps its selection.
    if (record <= 0 || m_songs.CurrentSong() != record)
        m_console.chooseSong(title);
}

CommandResult OperatorCommands::chooseReference(const QString& reference)
{
    m_console.switchPanel(Panel::Scripture);
    return m_console.selectReference(reference)
        ? CommandResult {}
        : CommandResult::notFound(u"No verse was found for \"%1\"."_s.arg(reference));
}

void OperatorCommands::chooseInformation(int kind, const std::optional<QString>& message)
{
    m_console.switchPanel(Panel::Information);
    m_console.chooseInformation(kind, message);
}

CommandResult OperatorCommands::showInformation(int kind)
{
    return m_console.showInformation(kind) ? CommandResult {}
                                           : CommandResult::cannot(u"There is nothing of that kind to show."_s);
}

CommandResult OperatorCommands::showMessage(const QString& text)
{
    // Puts the text in the message box first, then presses the message kind's show button; only
    // the show's result is returned.
    chooseInformation(InformationDisplay::MessageKind, text);
    return showInformation(InformationDisplay::MessageKind);
}

CommandResult OperatorCommands::showText(const QString& title, const QString& body)
{
    // The Display Text window's callback is optional; without it this command cannot act.
    if (!m_showText)
        return CommandResult::cannot(u"Display Text is not available."_s);
    m_showText(title, body);
    return {};
}

CommandResult OperatorCommands::showSlide(const SlideRef& slide)
{
    if (!m_showSlide)
        return CommandResult::cannot(u"PDF pages and pictures cannot be shown now."_s);
    // The slide callback's false becomes NotFound and names the slide's file.
    return m_showSlide(slide) ? CommandResult {}
                              : CommandResult::notFound(u"\"%1\" cannot be shown."_s.arg(slide.file));
}

CommandResult OperatorCommands::stepService(bool forward)
{
    // Checks again on its own because this is public and can be called outside next() and
    // previous().
    if (!serviceOpen())
        return CommandResult::cannot(u"The service order is not open."_s);
    if (forward)
        return m_service.next() ? CommandResult {} : CommandResult::cannot(u"The service order is at its end."_s);
    return m_service.previous() ? CommandResult {} : CommandResult::cannot(u"The service order is at its beginning."_s);
}
