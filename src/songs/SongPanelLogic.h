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

// Contrast ratio (1 to 21) of two colours given as VB colour numbers (red in the low byte), as the
// web's accessibility guidelines measure it from relative luminance.
double contrastRatio(int colorA, int colorB);

// A button's fill and text as VB colour numbers.
struct ButtonColors {
    int back = 0;
    int text = 0;
    friend bool operator==(const ButtonColors&, const ButtonColors&) = default;
};

// The looks of the part buttons on a panel of background panelBack, from the theme's three pairs:
// the part on the screen must be the easiest button to find. Current keeps the theme's "Active Button"
// where that already stands out from the panel more than the other two fills do (and at least 3:1);
// otherwise it takes black or white, whichever stands out more. Its text keeps "Active Button Text"
// where that reads at 4.5:1 on the fill, else black or white, whichever reads better.
struct PartButtonColors {
    ButtonColors normal;
    ButtonColors current;
    ButtonColors shown;
};
PartButtonColors partButtonColors(int panelBack, ButtonColors normal, ButtonColors active, ButtonColors shown);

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
