/*
 * Builds a table of control names and tool-tip texts for the console and applies it.
 * consoleToolTips first generates the numbered entries in loops, then appends a fixed list. SetTTT
 * builds that table once and, for each name, sets or clears the tip on every child widget and
 * every action of the console with that object name. Names with no matching child are simply
 * passed over. The cmdBack1 button is not in the table, so SetTTT clears its tip separately when
 * tips are off.
 */
#include "console/widgets/ToolTips.h"

#include <QAction>
#include <QWidget>

using namespace Qt::StringLiterals;

// The numbered entries come first, then the fixed ones; every pair is a (objectName, tip) that
// SetTTT matches against the console's children.
std::vector<std::pair<QString, QString>> consoleToolTips()
{
    std::vector<std::pair<QString, QString>> tips;
    // Names are 1-based here: n = 3 yields "cmdV3" with " Show verse 3 (Alt-3). ".
    for (int n = 1; n <= 14; ++n)
        tips.emplace_back(u"cmdV%1"_s.arg(n), u" Show verse %1 (Alt-%1). "_s.arg(n));
    for (int n = 1; n <= 6; ++n)
        tips.emplace_back(u"cmdC%1"_s.arg(n), u" Show chorus %1 (Ctrl-%1). "_s.arg(n));
    // The index is 0-based and picks the letter: i = 0 gives "cmdLetter0" for A, i = 25 gives
    // "cmdLetter25" for Z.
    for (int i = 0; i < 26; ++i)
        tips.emplace_back(u"cmdLetter%1"_s.arg(i), u" Find a song starting with %1. "_s.arg(QChar(u'A' + i)));
    // Three number boxes and three songbook labels, suffixed 0 to 2, share the same two texts.
    for (int i = 0; i < 3; ++i) {
        tips.emplace_back(u"cboNumber%1"_s.arg(i), u" Select song by page number. "_s);
        // The click copies the title, so the tip says so.
        tips.emplace_back(u"lblSongBook%1"_s.arg(i), u" Click to copy the song title to the clipboard "_s);
    }
    // Kept as raw UTF-16 literals and turned into QStrings only by the loop below.
    const std::pair<const char16_t*, const char16_t*> fixed[] = {
        {u"cboFav", u" Select song from the list of favorite songs (Alt-I)."},
        {u"cboHistory", u" Choose a song, then Enter to display it. "},
        {u"cboText", u" Select Messages, Events, or Verses to display. "},
        {u"cboVerseHistory", u" Click to select, double-click to display this verse. "},
        {u"cmdBack0", u" Hide all text (Alt-B). "},
        {u"cmdCycle", u" Cycle through the song verses and choruses (Alt-N). "},
        {u"cmdFav0", u" Add current song to favorites (Alt-A). "},
        {u"cmdFav1", u" Delete selected song from favorites (Alt-D). "},
        {u"cmdHold", u" Pause the display (Alt-U). "},
        {u"cmdKeyHelp", u" Help on song keys. "},
        {u"cmdMenu", u" Display the main menu. "},
        {u"mnuProjector", u" Opening the projector settings takes the words off the screen until they are closed. "},
        {u"cmdReset", u" Clear the search results (Alt-R). "},
        {u"cmdSHelp", u" Help on Bible book abbreviations. "},
        {u"cmdScroll0", u" Display the previous verse (Alt-P). "},
        {u"cmdScroll1", u" Display the next verse (Alt-N). "},
        {u"cmdSelectSong0", u" Show verse of highlighted song. "},
        {u"cmdSelectSong1", u" Show chorus of highlighted song. "},
        {u"cmdSetQuick", u" Search For Scriptures (Alt-Q). "},
        {u"cmdShowEvents", u" Start the event calendar (Alt-E). "},
        {u"cmdShowMessage", u" Display the message (Alt-M). "},
        {u"cmdShowPrayers", u" Display prayers (Alt-Y). "},
        {u"cmdShowVerses", u" Start the Scripture rotation (Alt-V). "},
        {u"cmdSkip", u" Skip to next event (Alt-K). "},
        {u"cmdTab0", u" Click to make songs the active panel. "},
        {u"cmdTab1", u" Click to make scriptures the active panel. "},
        {u"cmdTab2", u" Click to make messages the active panel. "},
        {u"cmdUpdate", u" Display the selected verse (Enter/Alt-S). "},
        {u"lblBibleBookHead", u" Click to copy BCV to clipboard for pasting into theWord "},
        // Each of these two tips describes its own label's click.
        {u"lblBibleChapterHead", u" Click to copy scripture history to the clipboard "},
        {u"lblBibleVerseHead", u" Click to add current verse to scripture rotation "},
        {u"lblBibleHistory", u" Click to add verse to history without displaying the verse "},
        {u"lblSongChorusHead", u" Click to copy all song titles to the clipboard "},
        {u"lblSongHistory", u" Click to add song to history without displaying the song "},
        {u"lblSongLyricsHead", u" Click to edit song lyrics "},
        {u"lblSongTitleHead", u" Click to copy song title to clipboard for pasting into Trackwright "},
        {u"lstBook", u" Click to select the book. "},
        {u"lstChap", u" Click to select the chapter. "},
        {u"lstChoruses", u" Click to display this chorus. "},
        {u"lstCross", u" Click to show cross reference. "},
        {u"lstCrossExit", u" Click to exit cross reference mode. "},
        {u"lstSearch", u" Click to view lyrics/chorus, double-click to select the song. "},
        {u"lstTitle", u" Click to select, double-click to dsiplay the song. "},
        {u"lstVerse", u" Click to select, double-click to display the verse. "},
        {u"lstVerses", u" Click to display this verse. "},
        {u"txtInput", u" Enter book chapter verse, press Enter to display. "},
        {u"txtKey",
            u" Key for current song. Enter new key, press [Enter]. Use capital letters for major key, lower letters "
            u"for minor key. "},
        {u"txtMessage", u" Enter an annoucement. "},
        {u"txtPattern", u" Special song instructions. Double-click to close. "},
        {u"txtSearch", u" Enter title or words in a song. Press Escape to clear, press Escape again to exit. "},
        {u"txtVerse", u" Currently selected Scripture. Shift-Click to add to Scripture rotation. "},
    };
    for (const auto& [name, tip] : fixed)
        tips.emplace_back(QString::fromUtf16(name), QString::fromUtf16(tip));
    return tips;
}

void SetTTT(QWidget* console, bool toolTipsOn)
{
    // Built on the first call only; each later call reuses the same table, so toggling tips does
    // not rebuild it.
    static const std::vector<std::pair<QString, QString>> tips = consoleToolTips();
    for (const auto& [name, tip] : tips) {
        // findChildren searches the whole tree under the console by exact object name; an empty
        // QString removes the tip.
        for (QWidget* w : console->findChildren<QWidget*>(name))
            w->setToolTip(toolTipsOn ? tip : QString());
        // The main menu's items are actions of its menu.
        for (QAction* a : console->findChildren<QAction*>(name))
            a->setToolTip(toolTipsOn ? tip : QString());
    }
    // The second screen button's tip belongs to the top buttons; off, it goes too.
    if (!toolTipsOn)
        for (QWidget* w : console->findChildren<QWidget*>(u"cmdBack1"_s))
            w->setToolTip(QString());
}
