#pragma once

#include <QChar>
#include <QString>
#include <optional>

// A song's part: a verse (1..14 on the song panel) or a chorus (1..6).
enum class PartKind { Verse, Chorus };

// The letter of a part in labels ("V3", "C1"): the service order's files, the remote's commands, the stage.
constexpr char16_t partLetter(PartKind kind)
{
    return kind == PartKind::Verse ? u'V' : u'C';
}

// The kind a label's letter names, in either case; nullopt for any other letter.
inline std::optional<PartKind> partKindOf(QChar letter)
{
    const QChar upper = letter.toUpper();
    if (upper == u'V')
        return PartKind::Verse;
    if (upper == u'C')
        return PartKind::Chorus;
    return std::nullopt;
}

inline QString partLabel(PartKind kind, int number)
{
    return QChar(partLetter(kind)) + QString::number(number);
}
