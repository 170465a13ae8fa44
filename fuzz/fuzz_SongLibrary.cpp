// The library files a start reads: songdatabase.dta, songV2.dta, book.dta, lyrics.dta and a song file, each in
// turn replaced by the input beside the other files of a good library; then the load, a song shown, a search.
#include "SongLibraryFuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SongLibraryFuzz library;
    modSongBook& book = library.reset();
    const Fuzz::Choice choice = Fuzz::choose(data, size, 5);
    const QString files[] = {book.songDataFile(), book.songIndexFile(), book.bookFile(), book.lyricsFile(),
        library.fixture.common() + QStringLiteral("amazing_grace.txt")};
    writeFile(files[choice.pick], choice.rest);
    try {
        NoProgress progress;
        if (book.ReadSongLibrary(progress) != modSongBook::LoadResult::Loaded)
            return 0;
        for (int record = 1; record <= book.songCount(); ++record) {
            try {
                (void)book.readSong(record);
            } catch (const VersalumError&) {
                // The console reports a song file it cannot read.
            }
        }
        (void)book.SearchLyrics(QStringLiteral("grace"), {true, true, true});
        (void)book.SearchLyrics(QStringLiteral("12"), {true, true, true});
    } catch (const VersalumError&) {
        // Start-up reports it and ends.
    }
    return 0;
}
