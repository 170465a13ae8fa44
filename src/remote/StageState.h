#pragma once

#include "projection/ProjectionDispatcher.h"
#include "songs/Chords.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class InformationDisplay;
class ScriptureNavigation;
class SongSelection;
class modBible;

// One part as the stage shows it.
struct StagePart {
    QString label; // "V2", "C1", "John 3:16", ""
    QString title;
    QString text;
    // A song part's chords written above its words (chord row, words), in the key set on the console.
    std::vector<std::pair<QString, QString>> chords {};
    friend bool operator==(const StagePart&, const StagePart&) = default;
};

// What the stage view and the remote show: the part on the screen, the one that comes next, and the
// song's part buttons.
struct StageView {
    enum class Screen { Content, Blank, Black };
    Screen screen = Screen::Blank;
    ContentKind kind = ContentKind::Blank;
    StagePart current;
    QStringList songNumbers;
    std::optional<StagePart> next;
    QStringList songParts; // "V1".."V14", "C1".."C6" of the song on the console
    QString key; // the song's key as the chords are shown; "" without chords
    int capo = 0;

    QJsonObject toJson() const;
};

// What the console tells the stage screens alone, beside the projection: the service's start ("HH:MM", ""
// for none; the page counts down to it while it lies ahead today) and a message such as "wrap up".
struct StageNotes {
    static constexpr int MaxMessage = 200;
    QString serviceStart;
    QString message;

    // One line of at most MaxMessage characters; the page shows it as text, never as markup.
    static QString checkedMessage(const QString& text);
    QJsonObject toJson() const;
};

// Builds the stage view from what the dispatcher last showed and the panels' models. The models are
// optional: a missing one gives no "next" for its kind.
class StageState {
public:
    struct Models {
        const SongSelection* songs = nullptr;
        const ScriptureNavigation* scripture = nullptr;
        const modBible* bible = nullptr;
        InformationDisplay* information = nullptr; // not const: see nextRotationItem
    };
    explicit StageState(Models models)
        : m_models(models)
    {
    }

    // During a blank or black screen the view keeps the part last shown and what comes after it, with the
    // screen's state: musicians go on from there. So every change of the screen must pass through here.
    StageView view(const ProjectionShown& shown);
    // While a service order is being gone through, its next step is what comes next, whatever is shown now:
    // the function returns true when it decides, setting `next` (nullopt at the service's end).
    using ServiceNext = std::function<bool(std::optional<StagePart>& next)>;
    void setServiceNext(ServiceNext serviceNext) { m_serviceNext = std::move(serviceNext); }

private:
    std::optional<StagePart> nextSongPart() const;
    std::optional<StagePart> nextVerse() const;
    std::optional<StagePart> nextRotationItem(int shownPosition) const;
    QStringList songParts() const;
    // The chords of a part of the song, written above its words; none when the sheet lacks the part.
    static std::vector<std::pair<QString, QString>> chordsOf(const Chords::Sheet& sheet, const QString& label);

    Models m_models;
    ServiceNext m_serviceNext;
    std::optional<ProjectionShown> m_lastContent; // the last text the screen showed
};
