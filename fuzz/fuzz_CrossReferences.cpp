// crossref.txt from the input: every reference listed for the first verses followed, the box clicked to return,
// and each line's fields parsed as references.
#include "BibleFuzz.h"
#include "base/TextLines.h"
#include "scripture/CrossReferences.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::bytes(data, size);
    const auto loaded = Fuzz::loadBible(Fuzz::BibleFile::Crossref, input);
    if (!loaded)
        return 0;
    ScriptureNavigation& nav = *loaded->nav;
    CrossReferences xref(*loaded->bible, nav);
    nav.FirstStepShowsVerse = false;
    for (int verse = 0; verse < 3; ++verse) {
        nav.selectBook(0);
        nav.selectChapter(0);
        nav.selectVerse(verse);
        xref.FillXRef();
        for (int i = 0; i < int(xref.crossList.size()); ++i)
            xref.lstCrossClick(i);
        xref.lstCrossExitClick();
    }
    for (const QString& line : TextLines::split(input)) {
        const auto [own, references] = CrossReferences::splitLine(line);
        (void)xref.parseReference(own);
        for (const QString& reference : references)
            (void)xref.parseReference(reference);
    }
    return 0;
}
