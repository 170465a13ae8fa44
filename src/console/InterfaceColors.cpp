#include "console/InterfaceColors.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "base/modFileOps.h"

using namespace Qt::StringLiterals;

namespace {

struct ColorEntry {
    const char16_t* key;
    int defaultValue;
};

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

const QString Section = SettingsSection::Computer;

const QString DefaultRotationLine = u"Psalms 100:4|Enter into his gates with thanksgiving, and into his courts with "
                                    u"praise: be thankful unto him, and bless his name."_s;

} // namespace

InterfaceColors::InterfaceColors()
{
    for (int n = 0; n < InterfaceColor::Count; ++n)
        values[std::size_t(n)] = defaultValue(n);
}

QString InterfaceColors::key(int n)
{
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
            colors[n] = store.readInt(Section, InterfaceColors::key(n), InterfaceColors::defaultValue(n));
        } catch (const VersalumError& error) {
            messages.report(u"ReadInterfaceColors"_s, u"modMain"_s, error, 10 * (n + 1));
        }
    }
    return colors;
}

void SaveInterfaceColors(SettingsStore& store, const InterfaceColors& colors)
{
    for (int n = 0; n < InterfaceColor::Count; ++n)
        store.writeInt(Section, InterfaceColors::key(n), colors[n]);
}

InterfaceSettings ReadInterfaceSettings(SettingsStore& store, const DataFolders& folders, UserMessages& messages)
{
    InterfaceSettings s;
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
        line += 10;
    };
    guarded([&] { s.X = store.readInt(Section, u"X"_s, 0); });
    guarded([&] { s.Y = store.readInt(Section, u"Y"_s, 0); });
    guarded([&] {
        s.CurrentTheme = Settings::CurrentTheme.read(store);
        const QString target = folders.ProgramDataFolder + s.CurrentTheme;
        if (!modFileOps::File_Exists(target)) {
            const QString shipped = folders.ProgramFolder + u"verses.vrs"_s;
            if (modFileOps::File_Exists(shipped))
                modFileOps::replaceFile(shipped, target);
            else
                TextLines::write(folders.ProgramDataFolder + u"verses.vrs"_s, {DefaultRotationLine});
        }
    });
    guarded([&] {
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
        if (store.readInt(Section, u"Font Size Normal"_s, -1) == -1)
            store.writeInt(Section, u"Font Size Normal"_s, 9);
        s.FontSizeNormal = store.readInt(Section, u"Font Size Normal"_s, 9);
    });
    guarded([&] { s.FontSizeLarge = store.readInt(Section, u"Font Size Large"_s, 9); });
    guarded([&] { s.Message = Settings::Message.read(store); });
    guarded([&] { s.Prayer = Settings::Prayer.read(store); });
    guarded([&] { s.BlackScreen = store.readBool(Section, u"Black Screen"_s, false); });
    guarded([&] { s.ToolTips = store.readBool(Section, u"Tool Tips"_s, true); });
    guarded([&] { s.AutoScroll = Settings::AutoScroll.read(store); });
    guarded([&] { s.XRefButton = store.readBool(Section, u"XRef Button"_s, false); });
    guarded([&] { s.ButtonShape = store.readInt(Section, u"Button Shape"_s, 0); });
    guarded([&] { s.TabShape = store.readInt(Section, u"Tab Shape"_s, 2); });
    guarded([&] { s.ButtonStyle = store.readInt(Section, u"Button Style"_s, 4); });
    guarded([&] { s.GetSongsFromNet = Settings::GetSongsFromNet.read(store); });
    guarded([&] { s.AutoUpdate = Settings::AutoUpdate.read(store); });
    guarded([&] { s.NetDrive = Settings::netDrive(store); });
    guarded([&] { s.ShowSongKey = Settings::ShowSongKey.read(store); });
    s.SavePositionOnExit = false;
    return s;
}

void SaveInterfaceSettings(SettingsStore& store, const InterfaceSettings& s)
{
    store.writeInt(Section, u"X"_s, s.X);
    store.writeInt(Section, u"Y"_s, s.Y);
    Settings::Message.write(store, s.Message);
    Settings::Prayer.write(store, s.Prayer);
    store.writeBool(Section, u"Black Screen"_s, s.BlackScreen);
    store.writeBool(Section, u"Tool Tips"_s, s.ToolTips);
    Settings::AutoScroll.write(store, s.AutoScroll);
    store.writeInt(Section, u"Font Size Normal"_s, s.FontSizeNormal);
    store.writeInt(Section, u"Font Size Large"_s, s.FontSizeLarge);
    store.writeInt(Section, u"Button Shape"_s, s.ButtonShape);
    store.writeInt(Section, u"Tab Shape"_s, s.TabShape);
    store.writeInt(Section, u"Button Style"_s, s.ButtonStyle);
    store.writeBool(Section, u"XRef Button"_s, s.XRefButton);
    Settings::GetSongsFromNet.write(store, s.GetSongsFromNet);
    Settings::AutoUpdate.write(store, s.AutoUpdate);
    Settings::NetDrive.write(store, modFileOps::AddLastSlash(s.NetDrive));
}
