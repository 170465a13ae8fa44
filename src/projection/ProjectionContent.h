#pragma once

#include <QString>
#include <array>
#include <optional>

// The console's panels, in Ctrl+Tab order, with their classic numbers; the projection lays text out by the
// panel it comes from.
enum class Panel : int { Song = 0, Scripture = 1, Information = 2 };
constexpr int PanelCount = 3;

// What the dispatcher puts on the screen for one content kind.
struct ProjectedText {
    QString title;
    QString text;
    int alignment = 0; // 0 left, 1 right, 2 centred
    // A song's numbers in books 1..3 ("---" where it has none), for the boxes beside its title; empty for
    // every other kind.
    std::array<QString, 3> songNumbers {};
    // Two translations of a verse, each headed by its abbreviation, for the side-by-side layout; text holds
    // them one above the other for the stacked one. Empty for every other content.
    std::array<QString, 2> columns {};
};

// Content kinds of ProjectionChange, with their classic numbers.
enum class ContentKind : int {
    Blank = -1,
    SongVerse = 0,
    SongChorus = 1,
    Scripture = 2,
    Message = 3,
    CalendarEvent = 4,
    RotationVerse = 5,
    Prayers = 6,
    DisplayText = 7,
    TestVerse = 8,
    LongTestVerse = 9,
    MediaSlide = 10, // a PDF page or a picture, shown whole in place of the text
};

// A module that owns some content kinds gives the dispatcher their title and text.
// The dispatcher asks each registered source in turn; nullopt means "not one of my kinds".
// Register with ProjectionDispatcher::addSource. part is the verse or chorus number (kinds 0, 1), the
// rotation position (kinds 4, 5), else 0. A VersalumError thrown here is reported as an error of
// ProjectionChange and nothing changes on the screen.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    virtual std::optional<ProjectedText> projectedText(int part, ContentKind kind) const = 0;
};
