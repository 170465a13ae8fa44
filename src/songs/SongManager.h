#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class DataFolders;
class Progress;
class UserMessages;
class modSongBook;

// The song manager's rules: saving a new, modified or renamed song, deleting one and importing files.
// Every change is written atomically; when a write fails the library (files and memory) stays as it
// was, a message names the file, and the caller keeps the typed song in its boxes.
class SongManager {
public:
    // ManagerMode
    enum class Mode { New = 0, Modify = 1, Rename = 2 };
    // Where the focus goes after a refused save.
    enum class Field { None, Title, Verses, Chorus, Number1, Number2, Number3 };

    // What the edit boxes hold.
    struct Entry {
        QString title;
        std::array<QString, 3> numbers; // digits or empty
        QString key;
        QString verseText;
        QString chorusText;
    };
    struct SaveResult {
        bool saved = false;
        Field focus = Field::None; // set when a check refused the save
        int record = 0; // the saved song's record number
    };

    SongManager(modSongBook& book, DataFolders& folders, UserMessages& messages);

    // Save: record is the selected song (modify, rename); selectedTitle its list entry.
    SaveResult Save(Mode mode, int record, const QString& selectedTitle, const Entry& entry);
    // The chord sheet kept beside the song's file; "" when it has none.
    QString chordSheet(int record) const;
    // A sheet to start from for a song without one: each of its parts with its words and no chords yet.
    QString chordTemplate(int record);
    // Keeps the typed sheet beside the song's file (an empty text removes it). A sheet that cannot be read
    // is refused with a message naming its line; false when nothing was saved.
    bool SaveChords(int record, const QString& text);
    // Asks "Are you sure ..."; true when the song was deleted.
    bool DeleteSong(int record, const QString& title);
    // Imports the chosen files as one batch (each moved into the library; one that fails stays where
    // it was) and shows one report: added, replaced, and each failed file with its reason. Returns the
    // number of new songs.
    int ImportFiles(const QStringList& paths, Progress& progress);
    // ReturnFromUpdate's library part: when anything changed, the library is read anew from the song
    // files. Returns true when it was.
    bool ReloadIfChanged(Progress& progress);

    // --- The text rules, public for the window and the tests.
    // Title case with everything from the first "(" on in capitals.
    static QString titleForSave(const QString& title);
    // Upper-cased first letter, the rest lower case ("bb" -> "Bb"); "-" for none.
    static QString keyForSave(const QString& key);
    // The import file's text for a typed song (lines without their CR LF).
    static QStringList inboxLines(const QString& title, const QString& verseText, const QString& chorusText);
    // The first line of the typed text that breaks the song format, as a message; nothing when fine.
    static std::optional<std::pair<QString, Field>> checkSongText(const QString& verseText, const QString& chorusText);

private:
    SaveResult saveRename(int record, const QString& selectedTitle, const QString& typedTitle);
    SaveResult saveSong(Mode mode, int record, const Entry& entry);
    bool refuse(const QString& text, Field field, SaveResult& result) const;
    // A modified song given a number another song has in that book: the operator is asked, naming that
    // song. false (with the number box to focus) when the operator said no.
    bool confirmSharedNumbers(
        int record, const QString& title, const std::array<int, 3>& numbers, SaveResult& result) const;
    int recordWithTitle(const QString& title, int except) const;
    void failed(const QString& what, const std::exception& error) const;

    modSongBook& m_book;
    DataFolders& m_folders;
    UserMessages& m_messages;
};

// The help window's texts.
namespace SongManagerHelp {
// page 0 "Import Song", 1 "New/Modify Song".
QString rules(int page);
struct Sample {
    QString title;
    QString text;
};
// The three sample songs, as they are typed on the page (import page: title line first).
std::array<Sample, 3> samples(int page);
} // namespace SongManagerHelp
