#pragma once

#include "base/SettingKeys.h"
#include "base/SettingsStore.h"

#include "songs/SongPart.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class UserMessages;

// One step of an item: a verse or chorus of a song with its number, a verse of a scripture range (the verse
// number; the chapter too when the range runs into the next chapter), a page of a PDF or one of the pictures
// (from 1), or the single step of a notice, a display text or a rotation (number 0).
struct ServicePart {
    enum class Kind { Verse, Chorus, Scripture, Single, Page };
    Kind kind = Kind::Single;
    int number = 0;
    int chapter = 0; // Scripture over chapters only; 0: the range's first chapter
    QString label() const; // "V2", "C1", "17", "4:2"; "" for a single step or a page
    // A song's verse or chorus: its kind; nullopt for the other steps.
    std::optional<PartKind> songPart() const;
    friend bool operator==(const ServicePart&, const ServicePart&) = default;
};

// A scripture reference as the operator types it, with an optional end: "John 3:16-18", "John 3:36-4:2".
struct ScriptureRange {
    QString start; // "John 3:16": what the quick-select box takes
    QString book; // "John"
    int chapter = 0;
    int firstVerse = 0;
    int lastChapter = 0; // == chapter unless the range runs into later chapters
    int lastVerse = 0; // == firstVerse for a single verse
    // The reference of one verse of the range: "John 4:2".
    QString verse(int chapterNumber, int verseNumber) const;
    // The reference of one of the range's steps.
    QString verse(const ServicePart& step) const
    {
        return verse(step.chapter > 0 ? step.chapter : chapter, step.number);
    }
};

struct ServiceItem {
    // Pdf: a PDF shown a page at a time; Pictures: one picture or the pictures of a folder, one at a time.
    enum class Kind { Song, Scripture, Notice, Events, Verses, Text, Pdf, Pictures };
    Kind kind = Kind::Notice;
    // The song's title, the scripture reference, the notice's text (line breaks as CR LF), a display text's
    // title, or the path of the PDF, the picture or the folder of pictures.
    QString text;
    // A display text's body (line breaks as CR LF), shown under its title as Display Text shows it.
    QString body;
    // Songs only: the parts in the order typed ("V1 C V2 C V3"); empty for the cycle order.
    QString partOrder;
    // Scripture only: the translation the reading is shown in ("WEB"); empty for the panel's own choice.
    QString translation;

    // Filled by ServiceOrder::resolve from the library and the Bible as they are now.
    bool missing = false;
    int record = 0; // the song's record; 0 when missing
    std::vector<ServicePart> parts;
    QStringList pictures; // Pictures: the file of each step
    QString problem; // a PDF or pictures item that is missing: why, in the operator's words

    bool isMedia() const { return kind == Kind::Pdf || kind == Kind::Pictures; }

    // What the list shows: "Amazing Grace", "John 3:16-18", the notice's or the text's first line.
    QString caption() const;
    static ServiceItem of(Kind kind, const QString& text = {})
    {
        ServiceItem item;
        item.kind = kind;
        item.text = text;
        return item;
    }
};

// Where the service stands: the current item and the part of it on the screen (-1: chosen, nothing of it
// shown yet).
struct ServicePosition {
    int item = -1;
    int part = -1;
    friend bool operator==(const ServicePosition&, const ServicePosition&) = default;
};

// How the library and the Bible answer for the items when they are resolved.
struct ServiceLookup {
    struct Song {
        int record = 0;
        int verses = 0;
        int choruses = 0;
        QString order {}; // the song's own order ("V1 C V2 C"), "" for none: an item typed without one follows it
    };
    // The song of that title; nullopt when the library has none.
    std::function<std::optional<Song>(const QString& title)> song;
    // The number of verses of a chapter of the range's book; nullopt when the Bible has no such chapter.
    std::function<std::optional<int>(const ScriptureRange& range, int chapter)> chapterVerses;
    // The pages of a PDF, or 0 and why it cannot be shown (damaged, protected by a password).
    struct Pages {
        int count = 0;
        QString problem;
    };
    std::function<Pages(const QString& pdf)> pdfPages;
};

// The running order of a service: its items, the current position, stepping through parts and items, and the
// ".vso" file (UTF-8, one item a line, fields separated by a tab). PDF and picture items are written as
// "#+pdf" and "#+pictures" lines: a copy of the program from before them reads those as comments and leaves
// them out without a word, instead of naming them as damaged lines.
class ServiceOrder {
public:
    static inline const QString FileExtension = QStringLiteral(".vso");
    static inline const QString FolderName = QStringLiteral("Services");
    static inline const QString Header = QStringLiteral("# Versalum service order");
    static inline const QString MediaPrefix = QStringLiteral("#+");

    const std::vector<ServiceItem>& items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const ServiceItem& item(int index) const { return m_items.at(std::size_t(index)); }

    // Adds at the end (or before `before`) and resolves nothing: call resolve afterwards.
    void add(ServiceItem item, int before = -1);
    void remove(int index);
    // Moves an item, keeping the current one current.
    void move(int from, int to);
    // A new parts order for a song; false (nothing changed) when a word is neither V<n> nor C<n>.
    bool setPartOrder(int index, const QString& order);
    void clear();
    // A song renamed in the library: the items that name it (in any case) take the new title. Returns how many
    // changed; nothing is resolved.
    int renameSong(const QString& from, const QString& to);

    // Looks up every item again: a song deleted or renamed becomes missing, its parts follow the order typed
    // (parts the song does not have are left out), else the song's own order, else the cycle order.
    void resolve(const ServiceLookup& lookup);

    ServicePosition position() const { return m_position; }
    // Makes an item current with nothing of it shown; -1 for none.
    void setCurrent(int item);
    void setPosition(ServicePosition position) { m_position = position; }
    // The step Next / Back would show: the next part, else the first part of the next item that has parts;
    // nullopt at the end (or the beginning).
    std::optional<ServicePosition> nextStep() const;
    std::optional<ServicePosition> previousStep() const;

    // --- the file
    // Reads a file; lines that cannot be read are skipped and named in one message. Throws VersalumError
    // when the file cannot be read at all (nothing is changed then).
    void load(const QString& path, UserMessages& messages);
    // Writes the file atomically; throws VersalumError 75 when it cannot be written.
    void save(const QString& path) const;

    static QString formatLine(const ServiceItem& item);
    static std::optional<ServiceItem> parseLine(const QString& line);
    static std::optional<std::vector<ServicePart>> parsePartOrder(const QString& order);
    static QString formatPartOrder(const std::vector<ServicePart>& parts);
    // The Cycle button's order: verse 1, a chorus, verse 2, the next chorus ... ; verses or choruses alone in order.
    static std::vector<ServicePart> cycleOrder(int verses, int choruses);
    static std::optional<ScriptureRange> parseRange(const QString& reference);

private:
    std::vector<ServiceItem> m_items;
    ServicePosition m_position;
};

// The service order file of the last session, opened again at start.
inline const SettingKey<QString> LastServiceOrder {
    SettingsSection::Computer, QStringLiteral("Last Service Order"), QString()};

// The "Services" folder of the program data folder, with a trailing "/".
QString servicesFolder(const QString& programDataFolder);
// A file name in the folder not used yet: "Service 2026-12-13.vso", then "Service 2026-12-13 (2).vso" ...
QString newServiceFile(const QString& folder, const QString& date);
