/*
 * Supplies the projector's text for a song. The title is followed by the key when key display is
 * on, and the lines come from the chosen verse or chorus.
 */
#include "songs/SongContent.h"

#include "base/VbConvert.h"
#include "songs/SongRecord.h"

using namespace Qt::StringLiterals;

QString SongContent::projectedTitle(const QString& title, const QString& key, bool showKey)
{
    const QString trimmed = VbConvert::rtrim(title);
    // "Amazing Grace  " with key "G" and display on gives "Amazing Grace (Key: G)". With an empty
    // key only the trimmed title is returned.
    return showKey && !key.isEmpty() ? trimmed + u" (Key: "_s + key + u")"_s : trimmed;
}

std::optional<ProjectedText> SongContent::projectedText(int part, ContentKind kind) const
{
    // Only verses and choruses have projected text. A chorus passes 1 to parts.part and a verse
    // passes 0.
    if (kind != ContentKind::SongVerse && kind != ContentKind::SongChorus)
        return std::nullopt;
    return ProjectedText {projectedTitle(titleText, keyText, showKeyOnProjector),
        parts.part(kind == ContentKind::SongChorus ? 1 : 0, part), 0};
}
