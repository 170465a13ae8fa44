// A file dropped into the import folder, taken into a good library.
#include "SongLibraryFuzz.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The library and the inbox are static, so their folders are made once per process; reset
    // gives a fresh book for each input.
    static SongLibraryFuzz library;
    static QTemporaryDir inbox;
    modSongBook& book = library.reset();
    try {
        NoProgress progress;
        // An import is only tried on a library that loaded fully.
        if (book.ReadSongLibrary(progress) != modSongBook::LoadResult::Loaded)
            return 0;
    } catch (const VersalumError&) {
        return 0;
    }
    const QString folder = inbox.path() + QLatin1Char('/');
    writeFile(folder + QStringLiteral("New Song.txt"), Fuzz::bytes(data, size));
    if (book.ReadImportSong(folder, QStringLiteral("New Song.txt"))) {
        // Records run from 1 to songCount() inclusive. Each one is read on its own, so one refused
        // song does not stop the rest.
        for (int record = 1; record <= book.songCount(); ++record) {
            try {
                (void)book.readSong(record);
            } catch (const VersalumError&) {
            }
        }
    }
    return 0;
}
