// A colour theme (".pal") of the interface settings, read by name from the data folder; the colours it gives
// are written back and must read the same.
#include "FuzzSupport.h"
#include "base/ErrorReport.h"
#include "console/InterfaceThemes.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fuzz::Folders setup;
    const QString folder = setup.folders.ProgramDataFolder;
    const QString name = QStringLiteral("Fuzzed");
    writeFile(InterfaceThemes::themePath(folder, name), Fuzz::bytes(data, size));
    try {
        const InterfaceColors colors = InterfaceThemes::ReadTheme(folder, name);
        const InterfaceColors again = InterfaceThemes::colorsFromLines(InterfaceThemes::themeLines(colors), name);
        for (int n = 0; n < int(colors.values.size()); ++n)
            Fuzz::require(colors[n] == again[n], "a theme's colours read back as written");
    } catch (const VersalumError&) {
        // The settings window reports a theme it cannot read.
    }
    return 0;
}
