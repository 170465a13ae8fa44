#pragma once

#include "songs/SongPart.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// A book's song number as the number lists show it: at least three digits, so that the lists'
// text order puts "---" first and 1..999 in numeric order.
QString formatBookNumber(int number);

// Places of the book rows on the song panel (twips inside the panel) for the books in use.
struct BookRowsLayout {
    std::array<int, 3> listTop {}; // meaningful for the books in use
    bool frameVisible = false;
    int frameTop = 0;
    int frameHeight = 0;
};
BookRowsLayout bookRowsLayout(const std::array<bool, 3>& inUse);

// A part of a song: a verse or a chorus with its number.
struct SongPartRef {
    PartKind kind;
    int number = 0;
    friend bool operator==(const SongPartRef&, const SongPartRef&) = default;
};

// The part the Cycle button shows next: verse and chorus take turns where the song has both,
// and each kind wraps to 1 after its last part.
std::optional<SongPartRef> nextCyclePart(
    const QString& songPartKind, int versePosition, int chorusPosition, int verseCount, int chorusCount);

// The colour a part button wears.
enum class PartButtonLook { Normal, Current, Shown };

// The marking of the part buttons: the part on the screen is "current"; a verse shown before stays
// marked "shown" until the next song; a chorus goes back to normal once another part is shown.
// Buttons are numbered as verse n or 100 + chorus n.
class SongButtonMarks {
public:
    struct Change {
        int button; // verse number, or 100 + chorus number
        PartButtonLook look;
        friend bool operator==(const Change&, const Change&) = default;
    };

    void reset() { m_lastMarked = 0; }
    int lastMarkedButton() const { return m_lastMarked; }
    void setLastMarkedButton(int n) { m_lastMarked = n; }

    // Marks button n (0 marks nothing) as shown now; returns the colour changes in order.
    std::vector<Change> update(int n);

private:
    int m_lastMarked = 0;
};
