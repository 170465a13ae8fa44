// A zip archive of songs (the first run's song pack, a net drive's): unpacked into an emptied folder; nothing
// may land outside it.
#include "FuzzSupport.h"
#include "songs/SongZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString zip = dir.path() + QStringLiteral("/songs.zip");
    const QString folder = dir.path() + QStringLiteral("/out/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    writeFile(zip, Fuzz::bytes(data, size));
    unzipTextEntries(zip, folder);
    QDirIterator everything(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (everything.hasNext()) {
        const QString path = everything.next();
        Fuzz::require(path == zip || (path.startsWith(folder) && !path.mid(folder.size()).contains(QLatin1Char('/'))),
            "entries land in the folder itself, without their folder paths");
    }
    return 0;
}
