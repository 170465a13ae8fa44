// A song file: decoding, the reading step (with and without the song manager open), ProcessSong, the export
// form and the title rules.
#include "FuzzSupport.h"
#include "base/ErrorReport.h"
#include "songs/SongText.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fuzz::Messages messages;
    const QByteArray input = Fuzz::bytes(data, size);
    const QString text = decodeSongBytes(input);
    const QStringList lines = songLines(input);
    (void)exportText(text);
    if (!lines.isEmpty()) {
        (void)ConvertTitle(lines.first());
        (void)StripPunc(lines.first());
        (void)exportFileName(lines.first());
    }
    for (const bool managerOpen : {false, true}) {
        try {
            const SongTexts song = readSongText(lines, managerOpen);
            const SongParts parts = ProcessSong(song.verseText, song.chorusText, messages);
            for (int number = 0; number <= SongParts::MaxVerses + 1; ++number) {
                (void)parts.part(0, number);
                (void)parts.part(1, number);
            }
        } catch (const VersalumError&) {
            // A file the reader refuses: the caller reports it.
        }
    }
    return 0;
}
