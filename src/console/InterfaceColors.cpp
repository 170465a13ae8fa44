/*
 * Loads and saves the console's 25 colours and its interface settings through the settings store.
 * A table indexed by colour number supplies each colour's key and default; InterfaceColors starts
 * from those defaults and reading overwrites each value the store yields, so a failed read leaves
 * the default in place. ReadInterfaceSettings also makes sure the rotation file and "recur.txt"
 * exist in the program data folder, copying them from the program folder or writing minimal ones.
 * Each setting is read under its own guard, so a failure is reported without stopping the rest.
 */
#include "console/InterfaceColors.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "base/modFileOps.h"

using namespace Qt::StringLiterals;

namespace {

// One colour: its setting key and its default as a vbRgb value.
struct ColorEntry {
    const char16_t* key;
    int defaultValue;
};

// Rows must stay in InterfaceColor number order, because key(n) and defaultValue(n) index this
// table by that number; moving a row would pair colours with the wrong keys and defaults.
const std::array<ColorEntry, InterfaceColor::Count> colorTable = {{
    {u"Active Color", vbRgb(240, 240, 240)},
    {u"Inactive Color", vbRgb(105, 105, 105)},
    {u"Active Button", vbRgb(166, 166, 166)},
    {u"Inactive Button", vbRgb(95, 95, 95)},
    {u"Form Color", vbRgb(178, 178, 178)},
    {u"Active Color Text", vbRgb(0, 0, 0)},
    {u"Inactive Color Text", vbRgb(173, 173, 173)},
    {u"Active Button Text", vbRgb(255, 255, 255)},
    {u"Inactive Button Text", vbRgb(255, 255, 255)},
    {u"Text Color", vbRgb(0, 0, 0)},
    {u"Text Background Color", vbRgb(255, 255, 255)},
    {u"Button Text Color", vbRgb(0, 0, 0)},
    {u"Button Background Color", vbRgb(240, 240, 240)},
    {u"Blank Button Foreground Color", vbRgb(0, 0, 0)},
    {u"Blank Button Background Color", vbRgb(240, 240, 240)},
    {u"Black Button Foreground Color", vbRgb(0, 0, 0)},
    {u"Black Button Background Color", vbRgb(240, 240, 240)},
    {u"Search Background Color", vbRgb(240, 240, 240)},
    {u"Search Foreground Color", vbRgb(0, 0, 0)},
    {u"Cross Reference Button Background Color", vbRgb(240, 240, 240)},
    {u"Cross Reference Button Text", vbRgb(0, 0, 0)},
    {u"Info Buttons Background Color", vbRgb(240, 240, 240)},
    {u"Info Buttons Text", vbRgb(0, 0, 0)},
    {u"Typing Background Color", vbRgb(240, 240, 240)},
    {u"Typing Color", vbRgb(0, 0, 0)},
}};

// All colour keys are read and written in this one section.
const QString Section = SettingsSection::Computer;

// Written as the only line of verses.vrs when no rotation file exists; "|" separates the reference
// from the verse text.
const QString DefaultRotationLine = u"Psalms 100:4|Enter into his gates with thanksgiving, and into his courts with "
                                    u"praise: be thankful unto him, and bless his name."_s;

} // namespace

InterfaceColors::InterfaceColors()
{
    // Starting from the defaults means any colour the reader cannot set still holds a usable
    // value.
    for (int n = 0; n < InterfaceColor::Count; ++n)
        values[std::size_t(n)] = defaultValue(n);
}

QString InterfaceColors::key(int n)
{
    // at() throws std::out_of_range for n outside 0 to 24 rather than reading past the table.
    return QString::fromUtf16(colorTable.at(std::size_t(n)).key);
}

int InterfaceColors::defaultValue(int n)
{
    return colorTable.at(std::size_t(n)).defaultValue;
}

InterfaceColors ReadInterfaceColors(const SettingsStore& store, UserMessages& messages)
{
    InterfaceColors colors;
    for (int n = 0; n < InterfaceColor::Count; ++n) {
        try {
            // A failing read throws before the assignment, so colors[n] keeps its default; the
            // reported line is 10 per colour, from 10 for colour 0 to 250 for colour 24.
            colors[n] = store.readInt(Section, InterfaceColors::key(n), InterfaceColors::defaultValue(n));
        } catch (const VersalumError& error) {
            messages.report(u"ReadInterfaceColors"_s, u"modMain"_s, error, 10 * (n + 1));
        }
    }
    return colors;
}

void SaveInterfaceColors(SettingsStore& store, const InterfaceColors& colors)
{
    // Writes all 25 colours under the same keys the reader uses.
    for (int n = 0; n < InterfaceColor::Count; ++n)
        store.writeInt(Section, InterfaceColors::key(n), colors[n]);
}

InterfaceSettings ReadInterfaceSettings(SettingsStore& store, const DataFolders& folders, UserMessages& messages)
{
    InterfaceSettings s;
    // Report line numbers: the first guarded read reports 10 and each later one 10 more, so the
    // theme block, fourth, reports 40.
    int line = 10;
    // One bad value must not keep the rest at their defaults: each read stands alone.
    auto guarded = [&](auto&& read) {
        try {
            read();
        } catch (const VersalumError& error) {
            messages.report(u"ReadInterfaceSettings"_s, u"modMain"_s, error, line);
        } catch (const std::exception& error) {
            messages.report(u"ReadInterfaceSettings"_s, u"modMain"_s, error, line);
        }
        // Advancing after the catch keeps the numbering in step whether or not the read threw.
        line += 10;
    };
    guarded([&] { s.X = Settings::ComputerX.read(store); });
    guarded([&] { s.Y = Settings::ComputerY.read(store); });
    // The three size values share one guard: a failure on the width leaves the height and the
    // maximized flag at their defaults.
    guarded([&] {
        s.ConsoleWidth = Settings::ConsoleWidth.read(store);
        s.ConsoleHeight = Settings::ConsoleHeight.read(store);
        s.ConsoleMaximized = Settings::ConsoleMaximized.read(store);
    });
    guarded([&] {
        s.CurrentTheme = Settings::CurrentTheme.read(store);
        // The theme name is appended to the data folder as it stands, with no extension added.
        const QString target = folders.ProgramDataFolder + s.CurrentTheme;
        if (!modFileOps::File_Exists(target)) {
            const QString shipped = folders.ProgramFolder + u"verses.vrs"_s;
            // A missing file is copied from the shipped verses.vrs under the theme's name; with
            // nothing shipped, a one-line verses.vrs is written in the data folder.
            if (modFileOps::File_Exists(shipped))
                modFileOps::replaceFile(shipped, target);
            else
                TextLines::write(folders.ProgramDataFolder + u"verses.vrs"_s, {DefaultRotationLine});
        }
    });
    guarded([&] {
        // recur.txt follows the same rule, but with nothing shipped it is written from a single
        // empty line.
        const QString target = folders.ProgramDataFolder + u"recur.txt"_s;
        if (!modFileOps::File_Exists(target)) {
            const QString shipped = folders.ProgramFolder + u"recur.txt"_s;
            if (modFileOps::File_Exists(shipped))
                modFileOps::replaceFile(shipped, target);
            else
                TextLines::write(target, {QString()});
        }
    });
    guarded([&] {
        // A missing size reads as -1, which the store then holds as 9.
        if (Settings::FontSizeNormal.withDefault(-1).read(store) == -1)
            Settings::FontSizeNormal.write(store, 9);
        s.FontSizeNormal = Settings::FontSizeNormal.read(store);
    });
    guarded([&] { s.FontSizeLarge = Settings::FontSizeLarge.read(store); });
    guarded([&] { s.Message = Settings::Message.read(store); });
    guarded([&] { s.Prayer = Settings::Prayer.read(store); });
    guarded([&] { s.BlackScreen = Settings::BlackScreen.read(store); });
    guarded([&] { s.ToolTips = Settings::ToolTips.read(store); });
    guarded([&] { s.AutoScroll = Settings::AutoScroll.read(store); });
    guarded([&] { s.XRefButton = Settings::XRefButton.read(store); });
    guarded([&] { s.ButtonShape = Settings::ButtonShape.read(store); });
    guarded([&] { s.TabShape = Settings::TabShape.read(store); });
    guarded([&] { s.ButtonStyle = Settings::ButtonStyle.read(store); });
    guarded([&] { s.GetSongsFromNet = Settings::GetSongsFromNet.read(store); });
    guarded([&] { s.AutoUpdate = Settings::AutoUpdate.read(store); });
    guarded([&] { s.NetDrive = Settings::netDrive(store); });
    guarded([&] { s.ShowSongKey = Settings::ShowSongKey.read(store); });
    // Set after all the reads, so it is false on every return whatever the store holds.
    s.SavePositionOnExit = false;
    return s;
}

void SaveInterfaceSettings(SettingsStore& store, const InterfaceSettings& s)
{
    // Console width, height, maximized state, the current theme and ShowSongKey are not written
    // here and keep what the store already holds.
    Settings::ComputerX.write(store, s.X);
    Settings::ComputerY.write(store, s.Y);
    Settings::Message.write(store, s.Message);
    Settings::Prayer.write(store, s.Prayer);
    Settings::BlackScreen.write(store, s.BlackScreen);
    Settings::ToolTips.write(store, s.ToolTips);
    Settings::AutoScroll.write(store, s.AutoScroll);
    Settings::FontSizeNormal.write(store, s.FontSizeNormal);
    Settings::FontSizeLarge.write(store, s.FontSizeLarge);
    Settings::ButtonShape.write(store, s.ButtonShape);
    Settings::TabShape.write(store, s.TabShape);
    Settings::ButtonStyle.write(store, s.ButtonStyle);
    Settings::XRefButton.write(store, s.XRefButton);
    Settings::GetSongsFromNet.write(store, s.GetSongsFromNet);
    Settings::AutoUpdate.write(store, s.AutoUpdate);
    // The drive is stored with a trailing "/", and an empty one as "/".
    Settings::NetDrive.write(store, modFileOps::AddLastSlash(s.NetDrive));
}
