// The quick-select box: typed text (key by key, then Enter) against the shipped abbreviations, the
// abbreviation file itself from the input, tips.txt, and a window title taken as a reference.
#include "BibleFuzz.h"
#include "base/TextLines.h"
#include "scripture/QuickSelect.h"

#include <QFile>

namespace {

// Presses each character as a key and applies the returned key to the box: backspace removes the
// last character, a positive key is appended, anything else adds nothing. The box is expanded
// after every key, then Enter is pressed and the whole typed text, normalised, is looked up as a
// book.
void typeAndEnter(LoadedBible& loaded, const QString& typed)
{
    QuickSelect quick(*loaded.bible);
    QString box;
    for (const QChar c : typed) {
        const int key = quick.InputKeyPress(c.unicode(), box, *loaded.nav).key;
        if (key == QuickSelect::KeyBackspace)
            box.chop(1);
        else if (key > 0)
            box += QChar(key);
        quick.ExpandInput(box);
    }
    quick.InputKeyPress(QuickSelect::KeyEnter, box, *loaded.nav);
    (void)quick.findBook(QuickSelect::normalise(typed, true));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Loaded once from the shipped bookab.txt in the source data folder; null when that file is
    // refused, and case 0 then does nothing.
    static const auto shipped = Fuzz::loadBible(
        Fuzz::BibleFile::Bookab, TextLines::readBytes(sourceDataFolder() + QStringLiteral("/bookab.txt")));
    static QTemporaryDir dir;
    const Fuzz::Choice choice = Fuzz::choose(data, size, 4);
    // Every case gets the decoded text, though cases 1 and 2 use the raw bytes instead.
    const QString text = TextLines::decode(choice.rest);
    switch (choice.pick) {
    case 0:
        if (shipped)
            typeAndEnter(*shipped, text);
        break;
    case 1:
        // Here the input is the abbreviation file itself, so a refused file ends the case.
        if (const auto loaded = Fuzz::loadBible(Fuzz::BibleFile::Bookab, choice.rest)) {
            // Known references, including numbered books and a roman numeral, typed against the
            // fuzzed abbreviations.
            for (const QString& typed : {QStringLiteral("john 3 16"), QStringLiteral("1 cor 2 3"),
                     QStringLiteral("gen 1 1"), QStringLiteral("i kings 1 2"), QStringLiteral("rev 2 2")})
                typeAndEnter(*loaded, typed);
        }
        break;
    case 2: {
        const QString path = dir.path() + QStringLiteral("/tips.txt");
        writeFile(path, choice.rest);
        // A VersalumError is the accepted way to refuse tips.txt; any other exception reaches
        // libFuzzer as a crash.
        try {
            for (const QString& entry : QuickSelect::readTips(path))
                (void)QuickSelect::abbreviationFromTip(entry);
        } catch (const VersalumError&) {
        }
        break;
    }
    // The title goes to both parsers; the catch covers only referenceFromTitle, so
    // findTheWordTitle still runs after a refusal.
    case 3: try { (void)QuickSelect::referenceFromTitle(text);
        } catch (const VersalumError&) {
        }
        (void)QuickSelect::findTheWordTitle({{text, text}});
        break;
    }
    return 0;
}
