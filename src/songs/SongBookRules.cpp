/*
 * Checks the hymnal window's three book names in two passes. First each name is trimmed and
 * title-cased, and the first blank one stops the check with its box as focus. Then the pairs 1–2,
 * 1–3 and 2–3 are compared in that order. Only the first equal pair is reported, and "No Book" may
 * repeat.
 */
#include "songs/SongBookRules.h"

#include "base/VbConvert.h"
#include "songs/SongText.h"

using namespace Qt::StringLiterals;

namespace SongBookRules {

NameCheck checkNames(const std::array<QString, 3>& typed)
{
    NameCheck check;
    for (int i = 0; i < 3; ++i) {
        check.names[i] = titleCase(VbConvert::trim(typed[i]));
        if (check.names[i].isEmpty()) {
            check.message = u"Please do not leave song book #"_s + QString::number(i + 1)
                + u" blank. If there is no name for this book, enter the name 'No Book'."_s;
            check.focus = i;
            return check;
        }
    }
    const auto& n = check.names;
    const auto same = [](int a, int b, int focus, NameCheck& c) {
        c.message = u"The names of song books #"_s + QString::number(a) + u" and #"_s + QString::number(b)
            + u" are the same. Please change one of them so they are different."_s;
        c.focus = focus;
    };
    // For names "A", "B", "A", books 1 and 3 are reported with focus 0. If all three are equal,
    // only the pair 1–2 is named.
    if (n[0] == n[1] && n[0] != NoBook)
        same(1, 2, 0, check);
    else if (n[0] == n[2] && n[0] != NoBook)
        same(1, 3, 0, check);
    else if (n[1] == n[2] && n[1] != NoBook)
        same(2, 3, 1, check);
    return check;
}

} // namespace SongBookRules
