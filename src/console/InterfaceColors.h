#pragma once

#include "base/SettingKeys.h"
#include "base/VbConvert.h"

#include <QString>
#include <array>

class SettingsStore;
class UserMessages;
class DataFolders;

// The 25 console colours, numbered as the interface dialog numbers its colour buttons.
namespace InterfaceColor {
enum : int {
    ActiveColor = 0,
    InactiveColor = 1,
    ActiveButton = 2,
    InactiveButton = 3,
    FormColor = 4,
    ActiveColorText = 5,
    InactiveColorText = 6,
    ActiveButtonText = 7,
    InactiveButtonText = 8,
    TextColor = 9,
    TextBackgroundColor = 10,
    ButtonTextColor = 11,
    ButtonBackgroundColor = 12,
    BlankButtonForegroundColor = 13,
    BlankButtonBackgroundColor = 14,
    BlackButtonForegroundColor = 15,
    BlackButtonBackgroundColor = 16,
    SearchBackgroundColor = 17,
    SearchForegroundColor = 18,
    CrossReferenceButtonBackgroundColor = 19,
    CrossReferenceButtonText = 20,
    InfoButtonsBackgroundColor = 21,
    InfoButtonsText = 22,
    TypingBackgroundColor = 23,
    TypingColor = 24,
    Count = 25
};
} // namespace InterfaceColor

// The working colour values of the console.
struct InterfaceColors {
    std::array<int, InterfaceColor::Count> values {};

    InterfaceColors(); // the defaults
    int operator[](int n) const { return values.at(std::size_t(n)); }
    int& operator[](int n) { return values.at(std::size_t(n)); }

    static QString key(int n);
    static int defaultValue(int n);
};

// Reads the 25 colours (section "Computer Settings"); a stored text that is no number keeps that
// colour's default and is reported.
InterfaceColors ReadInterfaceColors(const SettingsStore& store, UserMessages& messages);
void SaveInterfaceColors(SettingsStore& store, const InterfaceColors& colors);

// The interface switches and texts kept with the colours.
struct InterfaceSettings {
    int X = 0; // console position, twips
    int Y = 0;
    int ConsoleWidth = 0; // twips; 0: the classic size
    int ConsoleHeight = 0;
    bool ConsoleMaximized = false;
    QString CurrentTheme = Settings::CurrentTheme.defaultValue;
    int FontSizeNormal = 9;
    int FontSizeLarge = 9;
    QString Message;
    QString Prayer;
    bool BlackScreen = false;
    bool ToolTips = true;
    bool AutoScroll = Settings::AutoScroll.defaultValue;
    bool XRefButton = false;
    int ButtonShape = 0;
    int TabShape = 2;
    int ButtonStyle = 4;
    bool GetSongsFromNet = Settings::GetSongsFromNet.defaultValue;
    bool AutoUpdate = Settings::AutoUpdate.defaultValue;
    QString NetDrive = Settings::NetDrive.defaultValue;
    bool ShowSongKey = Settings::ShowSongKey.defaultValue;
    bool SavePositionOnExit = false; // never stored: false after every reading
};

// Reads the interface settings and makes sure the scripture rotation file named by "Current Theme"
// and "recur.txt" exist in the program data folder (copied from the program folder, or created).
// Unexpected failures are reported and the defaults stand.
InterfaceSettings ReadInterfaceSettings(SettingsStore& store, const DataFolders& folders, UserMessages& messages);
void SaveInterfaceSettings(SettingsStore& store, const InterfaceSettings& settings);
