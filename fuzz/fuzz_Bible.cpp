// The Bible files (kjv.txt, book.txt, toc.txt, bookab.txt, twsearchab.txt, crossref.txt), each in turn from the
// input beside good ones: loaded, then every book, chapter and verse selected and its text read.
#include "BibleFuzz.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Fuzz::Choice choice = Fuzz::choose(data, size, int(Fuzz::BibleFile::Count));
    const auto loaded = Fuzz::loadBible(Fuzz::BibleFile(choice.pick), choice.rest);
    if (!loaded)
        return 0;
    const modBible& bible = *loaded->bible;
    ScriptureNavigation& nav = *loaded->nav;
    for (int book = 0; book < bible.bookCount(); ++book) {
        nav.selectBook(book);
        for (int chapter = 0; chapter < bible.chapterCount(book + 1); ++chapter) {
            nav.selectChapter(chapter);
            for (int verse = 0; verse < bible.verseCount(book + 1, chapter + 1); ++verse) {
                nav.selectVerse(verse);
                (void)bible.verseText(book + 1, chapter + 1, verse + 1);
            }
        }
    }
    for (int running = 0; running <= bible.totalVerses() + 1; ++running)
        (void)bible.versePlace(running);
    return 0;
}
