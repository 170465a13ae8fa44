#pragma once

#include <QString>
#include <array>

// The data folders under the user's documents folder, the program's own folder and the
// file-name table.
class DataFolders {
public:
    static inline const QString DataVersion = QStringLiteral("V2");
    static inline const QString Company = QStringLiteral("Orvanel");

    // The documents folder with a trailing "/"; "" when the platform cannot give it.
    // The environment variable VERSALUM_DOCUMENTS points it elsewhere (tests, portable use).
    static QString SpecialFolderPath();
    // documents/company/product/ with a trailing "/", created with its parents. Scope "Local" is the
    // user's own documents folder; any other scope the shared one, which this platform does not have
    // apart from the user's own.
    static QString GetDataFolder(const QString& company, const QString& product, const QString& scope);

    // Lays out the four folders and their subfolders, in start-up order.
    void layOut();
    void SetFileNames();

    QString ProgramFolder; // the program's own folder, with a trailing "/"
    QString SongBookFolder; // "Orvanel/Song Book V2/" and its "New" subfolder
    QString ProgramDataFolder; // "Orvanel/Versalum/" and its "Song Usage" subfolder
    QString CommonSongFolder; // "Orvanel/Common Song Files V2/"
    QString BibleFolder; // "Orvanel/Common Bible Files/"
    std::array<QString, 15> FileNames; // entries 5..14 are used

    // Song files waiting to be imported.
    QString newSongsFolder() const { return SongBookFolder + QStringLiteral("New/"); }
    QString songUsageFolder() const { return ProgramDataFolder + QStringLiteral("Song Usage/"); }
};
