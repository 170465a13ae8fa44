#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class UserMessages;

// Title case: trimmed, each word capitalised and the rest lower-cased, a capital after each hyphen.
QString ConvertTitle(const QString& title);
// Only the title-case step of ConvertTitle (no trim, no hyphen rule): book names and missing titles.
QString titleCase(const QString& text);
// Punctuation removed and accented letters replaced, for file names and search text.
QString StripPunc(const QString& text);

// Song files are Windows-1252; a file saved as UTF-8 by another editor is recognised and read as such
// so that its accents survive.
QString decodeSongBytes(const QByteArray& bytes);
QStringList songLines(const QByteArray& bytes);

// What the reading step makes of a stored song file.
struct SongTexts {
    QString verseText;
    QString chorusText;
    QString notesText; // empty when the song has no notes block
};
// The lines of a stored song file, title first. With songManagerOpen a notes block stays in the verse
// text. Throws VersalumError 62 for a file holding only its title or ending inside its notes block.
SongTexts readSongText(const QStringList& lines, bool songManagerOpen);

// One line of the console's verse or chorus list, with the number of its part.
struct PartLine {
    QString text;
    int part = 0;
};

// Verses and choruses of the song on the console.
struct SongParts {
    static constexpr int MaxVerses = 14;
    static constexpr int MaxChoruses = 6;
    std::array<QString, MaxVerses + 1> SongVerses; // 1..14
    std::array<QString, MaxChoruses + 1> SongChoruses; // 1..6
    int SongVerseCount = 0;
    int SongChorusCount = 0;
    std::vector<PartLine> verseLines;
    std::vector<PartLine> chorusLines;
    // Too many verses or choruses: the message was shown, the lists were not filled, and the panel
    // selects the first title instead.
    bool overLong = false;

    QString part(int kind, int number) const; // kind 0 verse, 1 chorus; empty when out of range
};

// Cuts the verse text and the chorus text into numbered parts and the list lines.
SongParts ProcessSong(const QString& verseText, const QString& chorusText, UserMessages& messages);

// The export form of one stored song file's text.
QString exportText(const QString& fileText);
// The export file name for a song file name.
QString exportFileName(const QString& songFileName);

// Keys.
namespace SongKeys {
inline const QString LongList
    = QStringLiteral("C G D A E B Cb F# Gb Db C# Ab Eb Bb F a e b f# c# g# ab d# eb bb a# f c g d");
inline const QString ShortList = QStringLiteral("C G D A E B Db Ab Eb Bb F a e b f# c# g# bb f c g d");
// Trailing spaces removed, every character after the first lower-cased.
QString normalise(const QString& key);
// An empty key is always valid; otherwise a piece of the list's text.
bool inList(const QString& key, const QString& list);
// The key box's filter: the character code that passes, or 0 when swallowed (Enter is handled apart).
int filterKeyPress(int keyAscii);
// Enter in either key box: the key to store, or nothing when it is refused.
std::optional<QString> enterKey(const QString& boxText);
// Leaving the console's box: the key to store, or nothing when the stored key comes back.
std::optional<QString> leaveConsoleKey(const QString& boxText);
// Leaving the song manager's box: the key the box keeps, or nothing when the stored key comes back.
std::optional<QString> leaveManagerKey(const QString& boxText);
// The key of an imported or saved song as stored: "-" for none.
QString storedImportKey(const QString& key);
inline const QString HelpTitle = QStringLiteral("Song Key Information");
QString helpText();
} // namespace SongKeys

// The search box's key filter.
struct SearchKeyResult {
    int keyAscii = 0; // the character that reaches the box, 0 when swallowed
    bool focusList = false; // Enter with results: the focus goes to the result list
    bool skipSearch = false; // the key's release must not search (Enter, swallowed punctuation)
};
SearchKeyResult searchKeyPress(const QString& boxText, int keyAscii, bool listHasEntries);

// The letter buttons: the title-list position to select for letter 0..25, or -1 when none.
int letterJump(const QStringList& titles, int selected, int letter);
