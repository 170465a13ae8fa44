/*
 * Routes every change of the projected screen. ProjectionChange asks the registered content
 * sources in order and takes the first one that owns the kind. It then lays that content out,
 * shows or hides the slide layer, fades the cover and tells the observers what is shown.
 * HideAllText, FadeAllToBlack and the console's blank and black buttons build on it and keep
 * ScreenBlank and BlackShowing in ProjectionState. The layout, cover and slide outputs may each be
 * null, and every step that needs a missing one is skipped.
 */
#include "projection/ProjectionDispatcher.h"

#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "projection/media/MediaSlides.h"

#include <algorithm>

using namespace Qt::StringLiterals;

const QString TestVerseSource::NormalVerse
    = u"The copy of the writing for a commandment to be given in every province was published unto all people, "
      "and that the Jews should be ready against that day to avenge themselves on their enemies."_s;
const QString TestVerseSource::LongVerse
    = u"Then were the king's scribes called at that time in the third month, that is, the month Sivan, on the "
      "three and twentieth day thereof; and it was written according to all that Mordecai commanded unto the Jews, "
      "and to the lieutenants, and the deputies and rulers of the provinces which are from India unto Ethiopia, an "
      "hundred twenty and seven provinces, unto every province according to the writing thereof, and unto every "
      "people after their language, and to the Jews according to their writing, and according to their language."_s;

std::optional<ProjectedText> TestVerseSource::projectedText(int, ContentKind kind) const
{
    if (kind == ContentKind::TestVerse)
        return ProjectedText {Title, NormalVerse, 0};
    if (kind == ContentKind::LongTestVerse)
        return ProjectedText {LongTitle, LongVerse, 0};
    return std::nullopt;
}

ProjectionDispatcher::ProjectionDispatcher(
    ScreenSettings& settings, ProjectionState& state, SettingsStore& store, UserMessages& messages)
    : m_settings(settings)
    , m_state(state)
    , m_store(store)
    , m_messages(messages)
{
    // The test verses are registered first and removeSource refuses to remove them, so they are
    // always asked before any other source.
    m_sources.push_back(&m_testVerses);
}

void ProjectionDispatcher::addSource(const ContentSource* source)
{
    // Null pointers and sources already registered are ignored, so each source is asked at most
    // once.
    if (source && std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void ProjectionDispatcher::removeSource(const ContentSource* source)
{
    if (source != &m_testVerses)
        std::erase(m_sources, source);
}

void ProjectionDispatcher::setOutputs(ProjectionLayout* layout, CoverOutput* cover)
{
    m_layout = layout;
    m_cover = cover;
}

ProjectedText ProjectionDispatcher::contentFor(int part, ContentKind kind) const
{
    // Blank returns empty content without asking any source.
    if (kind == ContentKind::Blank)
        return {};
    for (const ContentSource* source : m_sources) {
        // The first source that answers wins. The SongVerse lookup made for the test verses
        // recurses only once, since SongVerse is not a test kind.
        if (auto content = source->projectedText(part, kind)) {
            // The projector settings' test lays its sample out beside the numbers of the song on the panel, where
            // the operator sees their colours and places.
            if (kind == ContentKind::TestVerse || kind == ContentKind::LongTestVerse)
                content->songNumbers = contentFor(0, ContentKind::SongVerse).songNumbers;
            return *content;
        }
    }
    return {};
}

void ProjectionDispatcher::ProjectionChange(int part, ContentKind kind)
{
    // line marks the stage for the error report; an exception leaves m_shown as it was and tells
    // no observer.
    int line = 10;
    try {
        ProjectedText content = contentFor(part, kind);
        line = 20;
        if (m_layout) {
            if (kind == ContentKind::Blank || kind == ContentKind::MediaSlide) {
                m_layout->ClearScreen(); // a slide covers the screen: no text over it
            } else {
                // Each titled change puts the background picture back as AutoLoadImage says,
                // undoing FadeAllToBlack's hiding of it.
                m_layout->picture.imageVisible = m_settings.AutoLoadImage;
                m_layout->UpdateText(
                    content.title, content.text, content.alignment, content.songNumbers, content.columns);
            }
        }
        if (m_slides)
            m_slides->setSlideVisible(kind == ContentKind::MediaSlide);
        line = 30;
        // Only part -1 with Blank, which the Blank Screen button sends, fades as a change to blank
        // (how 1); every other change fades with how 0.
        if (m_cover)
            m_cover->FadeScreens(part == -1 && kind == ContentKind::Blank ? 1 : 0);
        line = 40;
        m_state.ScreenBlank = false;
        ProjectionShown shown {kind, part, content.title, content.text, {}, kind == ContentKind::Blank, false};
        if (m_layout && kind != ContentKind::Blank) {
            // Only visible boxes whose caption is not blank are listed, and each caption is
            // trimmed.
            for (const ProjectionLabel& box : m_layout->picture.lblSong)
                if (box.visible && !box.caption.trimmed().isEmpty())
                    shown.songNumbers.append(box.caption.trimmed());
        }
        shown.black = shown.blank && m_state.BlackShowing;
        m_shown = std::move(shown);
        notifyShown();
    } catch (const std::exception& error) {
        m_messages.report(u"ProjectionChange"_s, u"modMain"_s, error, line);
    }
}

void ProjectionDispatcher::HideAllText()
{
    try {
        if (m_layout)
            m_layout->HideAllLabels();
        if (m_slides)
            m_slides->setSlideVisible(false);
        m_state.ScreenBlank = true;
        m_shown = ProjectionShown {};
        // The empty state takes black from BlackShowing, so hiding the text over a black screen
        // still reports the screen as black.
        m_shown.black = m_state.BlackShowing;
        notifyShown();
    } catch (const std::exception&) {
        // Ends silently.
    }
}

int ProjectionDispatcher::addObserver(Observer observer)
{
    // Ids start at 1 and only grow, so no id is handed out twice; removing an unknown id does
    // nothing.
    const int id = m_nextObserverId++;
    m_observers.emplace_back(id, std::move(observer));
    return id;
}

void ProjectionDispatcher::removeObserver(int id)
{
    std::erase_if(m_observers, [id](const auto& entry) { return entry.first == id; });
}

void ProjectionDispatcher::notifyShown()
{
    // A copy: an observer may remove itself.
    const auto observers = m_observers;
    for (const auto& entry : observers)
        entry.second(m_shown);
}

void ProjectionDispatcher::FadeAllToBlack()
{
    try {
        // Only the first call while black is not showing does the work; later calls just mark the
        // screen blank and notify again.
        if (!m_state.BlackShowing) {
            // BlackShowing is set before HideAllText, so the state that call reports is already
            // black.
            m_state.BlackShowing = true;
            // The screen is saved before the text is hidden and the background turned black, ahead
            // of the fade to black (how 1) and SetBlank.
            if (m_cover)
                m_cover->SaveCurrentScreen();
            HideAllText();
            if (m_layout) {
                m_layout->picture.imageVisible = false;
                m_layout->picture.backColor = 0;
            }
            if (m_cover) {
                m_cover->FadeScreens(1);
                m_cover->SetBlank();
            }
            // Undo any temporary value the settings dialog set; an absent key means the picture is wanted.
            m_settings.AutoLoadImage = Settings::AutoLoadImage.read(m_store);
        }
        m_state.ScreenBlank = true;
        m_shown.blank = m_shown.black = true;
        notifyShown();
    } catch (const std::exception&) {
        // Ends silently, leaving ScreenBlank as it was.
    }
}

void ProjectionDispatcher::cmdBack_Click(int index)
{
    try {
        const ProjectionHooks& hooks = m_state.hooks;
        // With no blackScreenOption hook the black option counts as on; when the option is off,
        // Black Screen acts as Blank Screen.
        const bool blackOption = !hooks.blackScreenOption || hooks.blackScreenOption();
        if (index == 1 && !blackOption) {
            cmdBack_Click(0);
            return;
        }
        if (m_state.rotationRunning() && hooks.stopRotation)
            hooks.stopRotation();
        // Any index other than 0 goes to black.
        if (index == 0) {
            // A blank over a black screen stays black, and the background still returns with the next
            // titled content: BlackShowing is kept for that.
            ProjectionChange(-1, ContentKind::Blank);
            // ProjectionChange leaves ScreenBlank false, so HideAllText follows to hide the labels
            // and set it true.
            HideAllText();
        } else {
            FadeAllToBlack();
        }
        const Panel panel = m_state.activePanel();
        if (panel == Panel::Song && hooks.resetSongButtons)
            hooks.resetSongButtons();
        if (m_cover)
            m_cover->repaintProjection();
        if (hooks.moveFocusAfterBlank)
            hooks.moveFocusAfterBlank(panel);
    } catch (const std::exception&) {
        // The screen buttons ignore errors.
    }
}
