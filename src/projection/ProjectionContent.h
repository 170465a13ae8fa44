#pragma once

#include <QString>
#include <optional>

// What the dispatcher puts on the screen for one content kind.
struct ProjectedText {
    QString title;
    QString text;
    int alignment = 0; // 0 left, 1 right, 2 centred
};

// Content kinds of ProjectionChange.
namespace ContentKind {
constexpr int Blank = -1;
constexpr int SongVerse = 0;
constexpr int SongChorus = 1;
constexpr int Scripture = 2;
constexpr int Message = 3;
constexpr int CalendarEvent = 4;
constexpr int RotationVerse = 5;
constexpr int Prayers = 6;
constexpr int DisplayText = 7;
constexpr int TestVerse = 8;
constexpr int LongTestVerse = 9;
} // namespace ContentKind

// A module that owns some content kinds gives the dispatcher their title and text.
// The dispatcher asks each registered source in turn; nullopt means "not one of my kinds".
// Register with ProjectionDispatcher::addSource. part is the verse or chorus number (kinds 0, 1), the
// rotation position (kinds 4, 5), else 0. A VersalumError thrown here is reported as an error of
// ProjectionChange and nothing changes on the screen.
class ContentSource {
public:
    virtual ~ContentSource() = default;
    virtual std::optional<ProjectedText> projectedText(int part, int kind) const = 0;
};
