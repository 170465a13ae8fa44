#pragma once

#include <QSize>

// How the console shares the room it has past its classic size. At the classic size everything stands where
// it always has; extra width goes to the song panel and the right-hand column (scripture above information),
// extra height to the song panel whole and to the scripture and information panels by shares. Buttons keep
// their size: the panels move them and grow their lists.
struct ConsoleLayout {
    // The classic console, in pixels at 96 dots per inch.
    static constexpr QSize Classic {832, 692};
    // The interface font size the classic size was drawn for; larger sizes make the console's minimum grow.
    static constexpr int ClassicFontSize = 9;
    // Shares of the extra width and height.
    static constexpr double SongShare = 0.55; // of the width: the song panel (the rest: the right column)
    static constexpr double ScriptureShare = 0.7; // of the height: the scripture panel (the rest: information)
    static constexpr double TitleShare = 0.4; // of the song panel's extra width: the title column

    QSize extra; // the whole window's growth
    int songWidth = 0; // the song panel's extra width
    int sideWidth = 0; // the scripture and information panels' extra width
    int scriptureHeight = 0; // the scripture panel's extra height
    int informationHeight = 0; // the information panel's extra height
    int titleWidth = 0; // the song panel's title column's extra width (its verse column takes the rest)

    // The shares for a console of this size (never smaller than the classic one).
    static ConsoleLayout forSize(QSize window);
    // The smallest console for an interface font size: the classic size up to the classic font, else larger
    // by the font's growth, within the screen's available room but never under the classic size.
    static QSize minimumSize(int fontSize, QSize available);
};
