/*
 * Sets up a complete song library inside temporary folders so tests can write song files, an index
 * and a book list, then load them through modSongBook. The constructor lays out the folders under
 * a temporary program folder and creates the settings store, then builds the book from the
 * folders, settings and recording message sink. The helpers write straight to the files the book
 * reads, so they must run before load(), which reads the library without rebuilding its database.
 */
#pragma once

#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/Progress.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "songs/modSongBook.h"

#include <QTemporaryDir>
#include <memory>

// A song library on temporary folders: documents, program folder and settings.
struct SongLibraryFixture {
    TempDocuments docs;
    QTemporaryDir programDir;
    DataFolders folders;
    std::unique_ptr<SettingsStore> settings;
    RecordingMessages messages;
    // Declared last so it is destroyed first, before the folders, settings and messages it was
    // built from.
    std::unique_ptr<modSongBook> book;

    SongLibraryFixture()
    {
        // The trailing slash matters because folder paths are used as prefixes, as in common() +
        // name in song().
        folders.ProgramFolder = programDir.path() + QStringLiteral("/");
        folders.layOut();
        folders.SetFileNames();
        // The settings store is created only after the program folder exists, so its file lands
        // inside that temporary folder.
        settings = std::make_unique<SettingsStore>(programDir.path() + QStringLiteral("/settings.ini"));
        book = std::make_unique<modSongBook>(folders, *settings, messages);
    }

    QString common() const { return folders.CommonSongFolder; }
    QString songBook() const { return folders.SongBookFolder; }
    // Writes the lines as one song file in the common song folder and returns what writeFile
    // returns.
    QString song(const QString& name, const QStringList& lines) const
    {
        return writeFile(common() + name, TextLines::join(lines));
    }
    void index(const QStringList& lines) const { TextLines::write(book->songIndexFile(), lines); }
    void books(const QStringList& names
        = {QStringLiteral("Red Book"), QStringLiteral("Green Book"), QStringLiteral("Blue Book")}) const
    {
        TextLines::write(book->bookFile(), names);
    }
    QStringList indexLines() const { return TextLines::read(book->songIndexFile()); }
    modSongBook::LoadResult load()
    {
        NoProgress none;
        // Turning the rebuild off makes the load use the index as written by index(), instead of
        // checking each file.
        book->setRebuildDatabase(false);
        return book->ReadSongLibrary(none);
    }
    // Three indexed songs: the usual small library.
    void threeSongs() const
    {
        song(QStringLiteral("amazing_grace.txt"),
            {QStringLiteral("Amazing Grace"), QStringLiteral("1. Amazing grace how sweet the sound"),
                QStringLiteral("That saved a wretch like me"), QString(), QStringLiteral("Chorus: Praise the Lord")});
        song(QStringLiteral("holy_holy_holy.txt"),
            {QStringLiteral("Holy Holy Holy"), QStringLiteral("1. Holy holy holy Lord God Almighty"), QString(),
                QStringLiteral("2. Early in the morning our song shall rise")});
        song(QStringLiteral("it_is_well.txt"),
            {QStringLiteral("It Is Well"), QStringLiteral("1. When peace like a river"), QString(),
                QStringLiteral("Chorus: It is well with my soul")});
        // Each index line is a title, a tab and a bracketed field list; the titles match the first
        // lines of the three song files above.
        index({QStringLiteral("Amazing Grace\t[12,5,0,G]"), QStringLiteral("Holy Holy Holy\t[7,12,3,-]"),
            QStringLiteral("It Is Well\t[0,0,12,Bb]")});
        books();
    }
};
