#pragma once

#include "songs/SongPanelLogic.h"

#include <QString>
#include <vector>

// A song's own order of parts ("V1 C1 V2 C1 C2 C1"): the import's "0. Song Order: …" note or one typed into the
// notes block in the song manager. Cycle and the service order follow it; a song without one keeps the classic
// cycle.
namespace SongOrder {

// The order's words from a song's notes (the text after "Song Order:" on its line, any letter case); "" when
// the notes hold none.
QString orderText(const QString& notes);

// The parts an order names, in order. "V" and "C" alone mean verse 1 and chorus 1; "B"/"Bridge" and the other
// chorus-like names cannot be told apart from choruses once stored, so a word the song cannot show (a part it
// lacks, a word that names no part) is left out rather than stopping the order.
std::vector<SongPartRef> parse(const QString& order, int verseCount, int choruses);

// The parts of the song's own order, or none when its notes hold no usable order.
std::vector<SongPartRef> fromNotes(const QString& notes, int verseCount, int chorusCount);

// Where Cycle stands in an order. The position is the entry last shown; -1 before the first.
class Cursor {
public:
    void setOrder(std::vector<SongPartRef> order)
    {
        m_order = std::move(order);
        m_position = -1;
    }
    const std::vector<SongPartRef>& order() const { return m_order; }
    bool empty() const { return m_order.empty(); }
    int position() const { return m_position; }
    void restart() { m_position = -1; }
    // The entry after the one last shown; after the last, the first again (as the classic cycle wraps).
    SongPartRef next() const;
    // A part was shown, by Cycle or by its button: the entry after the place when it names that part, else the
    // same entry stays, else the next entry naming it (a chorus sung again is found where it comes next); a part
    // the order lacks leaves the place alone.
    void shown(const SongPartRef& part);

private:
    std::vector<SongPartRef> m_order;
    int m_position = -1;
};

} // namespace SongOrder
