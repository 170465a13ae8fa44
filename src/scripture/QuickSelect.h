#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class modBible;
class ScriptureNavigation;

// The quick-select box: a typed "book chapter verse" selects the verse in the scripture lists.
class QuickSelect {
public:
    static constexpr int KeyBackspace = 8;
    static constexpr int KeyEnter = 13;
    static constexpr int KeyEscape = 27;
    // InputKeyPress returns this after a complete selection; the console then focuses "Show Verse".
    static constexpr int ReferenceSelected = -1;

    explicit QuickSelect(const modBible& bible)
        : m_bible(bible)
    {
    }

    // Lower case, leading blanks gone (trailing ones too when trimEnd), dots, colons and commas as spaces, single
    // spaces; a numbered book's number joins its name ("1 cor", "i cor", "first cor" all read "1cor").
    static QString normalise(const QString& text, bool trimEnd = false);
    // Index in BookAbbreviations of the first usable record the normalised text begins with; -1 if none.
    int findBook(const QString& normalised) const;
    // A book's whole name as the book list shows it ("song of solomon", "1 john" as "1john"), or another
    // name it goes by ("song of songs"), at the start of the normalised text: the book's list index and the
    // length of the name; nullopt when the text begins with none.
    static std::optional<std::pair<int, qsizetype>> findBookName(const QString& normalised, const QStringList& books);
    // The number at the start of a text: its leading digits, spaces between them ignored; 0 without one.
    static int leadingNumber(QStringView text);

    // The box's text changed: true (and QuickSelectMatched) while it begins with a known abbreviation;
    // the box shows inverted colours then.
    bool ExpandInput(const QString& text);

    struct KeyResult {
        int key = 0; // the key to pass on; 0 swallowed; ReferenceSelected after a complete Enter
        bool emptyBox = false; // Escape: the box is emptied
        bool selectBoxText = false; // a failed Enter: focus the box with its text selected, so typing replaces it
        QString reason; // a failed Enter: what was wrong, in words the operator reads under the box
    };
    // A key typed into the box (character codes; Enter 13, Escape 27, Backspace 8). Enter selects in
    // the lists when the text matched.
    KeyResult InputKeyPress(int key, const QString& boxText, ScriptureNavigation& navigation);
    // A whole reference entered at once, without the box (the service order): true when it selected a verse.
    bool selectReference(const QString& reference, ScriptureNavigation& navigation);
    // Only the key filter: upper-case letters become lower case; ":" and "," type a space; digits, letters,
    // space, ".", "-" and Backspace pass; everything else is swallowed as 0.
    static int filterKey(int key);

    bool QuickSelectMatched = false;

private:
    // The last Enter that selected nothing: a second Enter on the same text repeats its reason.
    QString m_failedText;
    QString m_failedReason;

public:
    // The first window whose title or class holds "- theWord"; its title.
    static std::optional<QString> findTheWordTitle(const std::vector<std::pair<QString, QString>>& windows);
    // "John 3:16 - theWord" gives "John 3 16". Throws VersalumError 5 when no "-" follows the first character.
    static QString referenceFromTitle(const QString& title);

    // The help list of tips.txt: every line after the first one holding "~". Throws VersalumError 53
    // when the file is missing and 62 when no line follows a "~" line.
    static QStringList readTips(const QString& path);
    // A help entry clicked: its abbreviation (after the last space) and a space, ready for the chapter.
    static QString abbreviationFromTip(const QString& entry);

private:
    const modBible& m_bible;
};
