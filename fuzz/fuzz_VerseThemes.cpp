// A verse theme (".vrs"): read as the current theme, listed, loaded into the rotation, shuffled, a verse moved
// and the theme written back.
#include "FuzzSupport.h"
#include "information/modVerses.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fuzz::Folders setup;
    setup.clearData();
    modVerses verses(setup.folders, *setup.settings, setup.messages);
    writeFile(verses.themePath(), Fuzz::bytes(data, size));
    verses.ReadVerse();
    verses.fillList();
    for (const QString& line : verses.themeList)
        (void)modVerses::displayText(line);
    RotationState rotation;
    verses.LoadScriptures(rotation);
    verses.seedRandom(1);
    verses.shuffleList();
    if (!verses.themeList.isEmpty()) {
        verses.moveVerse(0, false);
        verses.moveVerse(int(verses.themeList.size()) - 1, true);
    }
    verses.SaveVerse();
    return 0;
}
