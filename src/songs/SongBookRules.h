#pragma once

#include <QString>
#include <array>

// The hymnal window's rules for the three book names.
namespace SongBookRules {
inline const QString NoBook = QStringLiteral("No Book");

struct NameCheck {
    std::array<QString, 3> names; // trimmed and in title case
    QString message; // empty when the names can be saved
    int focus = -1; // the name box to correct
};
// Every name must be given, and no two may be equal unless they are "No Book".
NameCheck checkNames(const std::array<QString, 3>& typed);
} // namespace SongBookRules
