#pragma once

#include "projection/ProjectionContent.h"

#include <QStringList>
#include <functional>
#include <vector>

class ProjectionLayout;
class ScreenSettings;
class SlideOutput;
class SettingsStore;
class UserMessages;
struct ProjectionState;

// The cover window as the dispatcher drives it; the widgets implement it, tests fake it.
class CoverOutput {
public:
    virtual ~CoverOutput() = default;
    // Fades from the cover's picture to the projection's (how 1: a change to blank or black), then copies
    // the projection's picture to the cover.
    virtual void FadeScreens(int how) = 0;
    virtual void SaveCurrentScreen() = 0;
    virtual void SetBlank() = 0;
    // Redraws the projection window now.
    virtual void repaintProjection() = 0;
};

// The test verses of the projector settings: kinds 8 and 9.
class TestVerseSource : public ContentSource {
public:
    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override;
    static inline const QString Title = QStringLiteral("Esther 8:13");
    // The long verse is Esther 8:9, and says so.
    static inline const QString LongTitle = QStringLiteral("Esther 8:9");
    static const QString NormalVerse;
    static const QString LongVerse;
};

// What the audience sees now, for whatever follows the projection from elsewhere (the stage view).
struct ProjectionShown {
    ContentKind kind = ContentKind::Blank;
    int part = 0;
    QString title; // as projected: typographic quotes, the key when shown
    QString text;
    QStringList songNumbers; // the song-number boxes shown beside the title
    bool blank = true; // no text on the screen
    bool black = false; // background removed too
};

// Every change of what the audience sees goes through ProjectionChange; the modules that own content kinds
// register a ContentSource, the console sets the hooks in ProjectionState.
class ProjectionDispatcher {
public:
    ProjectionDispatcher(
        ScreenSettings& settings, ProjectionState& state, SettingsStore& store, UserMessages& messages);

    // Sources are asked in the order they were added; the test verses are always there.
    void addSource(const ContentSource* source);
    void removeSource(const ContentSource* source);

    // The projection window's layout and the cover while they are loaded (null when unloaded).
    void setOutputs(ProjectionLayout* layout, CoverOutput* cover);
    // The layer that shows a PDF page or a picture: shown for kind 10, hidden by every other change.
    void setSlideOutput(SlideOutput* slides) { m_slides = slides; }

    // Title, text and alignment of a kind; kind −1 and unknown kinds give empty text.
    ProjectedText contentFor(int part, ContentKind kind) const;

    void ProjectionChange(int part, ContentKind kind);
    void HideAllText();
    void FadeAllToBlack();
    // The console's "Blank Screen" (0) and "Black Screen" (1) buttons.
    void cmdBack_Click(int index);

    // Told after every change of the screen, on the thread that changed it. Returns an id for removeObserver.
    using Observer = std::function<void(const ProjectionShown&)>;
    int addObserver(Observer observer);
    void removeObserver(int id);
    const ProjectionShown& shown() const { return m_shown; }

private:
    void notifyShown();

    ScreenSettings& m_settings;
    ProjectionState& m_state;
    SettingsStore& m_store;
    UserMessages& m_messages;
    TestVerseSource m_testVerses;
    std::vector<const ContentSource*> m_sources;
    ProjectionLayout* m_layout = nullptr;
    CoverOutput* m_cover = nullptr;
    SlideOutput* m_slides = nullptr;
    ProjectionShown m_shown;
    std::vector<std::pair<int, Observer>> m_observers;
    int m_nextObserverId = 1;
};
