#pragma once

#include "projection/ProjectionContent.h"
#include "songs/SongText.h"

// The song verses and choruses as the dispatcher projects them. The song panel keeps this state
// current: the parts of the song shown, the selected title, the key box and the projector key option.
class SongContent : public ContentSource {
public:
    SongParts parts;
    QString titleText;
    QString keyText;
    bool showKeyOnProjector = false;

    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override;
    // The projected title: " (Key: ", the key and ")" appended when asked and the key box is not empty.
    static QString projectedTitle(const QString& title, const QString& key, bool showKey);
};
