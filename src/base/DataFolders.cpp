/*
 * Works out where the program keeps its data and fills the table of data file names. The documents
 * folder comes from an environment variable when it is set, and otherwise from the platform.
 * GetDataFolder builds company/product folders under it and creates them on the way. layOut
 * assigns the four folder fields in order and creates their subfolders; newSongsFolder and
 * songUsageFolder are built from those fields, so they are only meaningful after layOut.
 */
#include "base/DataFolders.h"

#include "base/modFileOps.h"

#include <QCoreApplication>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using namespace modFileOps;

QString DataFolders::SpecialFolderPath()
{
    // A variable that is set but empty counts as unset and falls through to the platform's
    // documents folder.
    QString path = qEnvironmentVariable("VERSALUM_DOCUMENTS");
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty result stays empty, so callers can tell that no documents folder was found.
    return path.isEmpty() ? QString() : AddLastSlash(path);
}

QString DataFolders::GetDataFolder(const QString& company, const QString& product, const QString& scope)
{
    Q_UNUSED(scope); // the only documents folder on this platform is the user's own
    // Company "Orvanel" and product "Versalum" give documents/Orvanel/Versalum/.
    const QString folder = AddLastSlash(SpecialFolderPath()) + AddLastSlash(company) + AddLastSlash(product);
    CreateDirectoryStruct(folder);
    return folder;
}

void DataFolders::layOut()
{
    // A ProgramFolder assigned before layOut is kept.
    if (ProgramFolder.isEmpty())
        ProgramFolder = AddLastSlash(QCoreApplication::applicationDirPath());
    const QString local = u"Local"_s;
    SongBookFolder = GetDataFolder(Company, u"Song Book "_s + DataVersion, local);
    // SongBookFolder must be assigned on the line above, because newSongsFolder is built from it.
    CreateDirectoryStruct(newSongsFolder());
    ProgramDataFolder = GetDataFolder(Company, u"Versalum"_s, local);
    // Depends on ProgramDataFolder, just as the New folder depends on SongBookFolder.
    CreateDirectoryStruct(songUsageFolder());
    CommonSongFolder = GetDataFolder(Company, u"Common Song Files "_s + DataVersion, local);
    BibleFolder = GetDataFolder(Company, u"Common Bible Files"_s, local);
    CreateDirectoryStruct(BibleFolder);
}

void DataFolders::SetFileNames()
{
    // Entries 0..4 are not set here.
    FileNames[5] = u"files"_s + DataVersion;
    FileNames[6] = u"bookall.dta"_s;
    FileNames[7] = u"tips.txt"_s;
    FileNames[8] = u"verses.vrs"_s;
    FileNames[9] = u"songdatabase.dta"_s;
    FileNames[10] = u"lyrics.dta"_s;
    // With DataVersion "V2" this is "songV2.dta".
    FileNames[11] = u"song"_s + DataVersion + u".dta"_s;
    FileNames[12] = u"book.dta"_s;
    FileNames[13] = u"keys.txt"_s;
    FileNames[14] = u"keys.txt"_s;
}
