#pragma once

#include "base/SettingKeys.h"
#include "projection/BackgroundPictures.h"
#include "projection/modMonitors.h"

#include <QSize>
#include <QString>
#include <array>

class DataFolders;
class SettingsStore;
class UserMessages;

// A screen rectangle in pixels of the virtual desktop.
struct ScreenRect {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The projection font and its shadow. Colours are red + 256 × green + 65536 × blue.
struct ProjectionFontSettings {
    QString Name = Settings::FontName.defaultValue;
    double Size = Settings::FontSize.defaultValue;
    bool Bold = Settings::FontBold.defaultValue;
    bool Italic = Settings::FontItalic.defaultValue;
    int Color = Settings::FontColor.defaultValue;
    int ShadowColor = Settings::ShadowColor.defaultValue;
    bool DropShadow = Settings::DropShadow.defaultValue;
    int ShadowOffset = Settings::DropShadowOffset.defaultValue; // twips
    bool TitleItalic = Settings::TitleItalic.defaultValue;
    friend bool operator==(const ProjectionFontSettings&, const ProjectionFontSettings&) = default;
};

// The screen geometry, projection, transition and display settings the projector settings dialog edits.
// The member defaults are the values an empty store gives.
class ScreenSettings {
public:
    ScreenRect ComputerScreen;
    ScreenRect ProjectorScreen {0, 0, 1024, 768};
    // The monitor the projector rectangle was saved on; empty in settings written before it was kept.
    MonitorIdentity ProjectorMonitorId;
    bool SingleMonitorMode = false;
    int TopOffset = 300; // twips, like the other three bands
    int BottomOffset = 300;
    int LeftOffset = 300;
    int RightOffset = 300;
    int StartupDelayMinutes = 0;

    QString BackgroundFile;
    BackgroundPictures::PictureFit BackgroundFit = BackgroundPictures::PictureFit::Fill;
    // Two translations of a verse stand side by side (else one above the other).
    bool TwoTranslationsSideBySide = false;
    bool AutoLoadImage = Settings::AutoLoadImage.defaultValue;
    int FadeInterval = 2; // × 25 ms between fade steps
    int FadeSteps = 10; // opacity percent removed per step
    bool UseTransition = false;
    bool UseTransitionToBlank = false;
    double DisplayTime = Settings::DisplayTime.defaultValue; // ms
    int CalendarLimit = Settings::CalendarLimit.defaultValue; // days

    // Song book number boxes: index 1 and 2 are used.
    std::array<int, 3> BookForeColor {0, 0, 16777215};
    std::array<int, 3> BookBackColor {0, 16777215, 4103209};
    bool ShowSongKey = Settings::ShowSongKey.defaultValue;
    int AutoShow = Settings::AutoShow.defaultValue;
    bool AutoScroll = Settings::AutoScroll.defaultValue;
    bool TrackSongUsage = Settings::TrackSongUsage.defaultValue;
    std::array<bool, 4> UseBook {false, true, true, true}; // index 1..3
    std::array<bool, 4> ShowBook {false, true, true, false}; // index 1..3
    bool DisplaySongNumbers = false;
    bool ShowKeyOnProjector = Settings::ShowKeyOnProjector.defaultValue;

    ProjectionFontSettings ProjectionFont;
    // Where the text stands in the area between the bands: across 0 (left, or centred where the content
    // asks for it) or 2 (always centred); down 0 (from the top) or 1 (in the middle).
    int TextAlignment = Settings::TextAlignment.defaultValue;
    int VerticalAlignment = Settings::VerticalAlignment.defaultValue;
    int ProjectionBackColor = 0;

    // While set, the read procedures take factory defaults instead of stored values.
    bool ResetAllMode = false;

    // 1 normally, 2 in single-monitor practice mode.
    int SizeDivisor() const { return SingleMonitorMode ? 2 : 1; }
    double BaseFontSize() const { return ProjectionFont.Size / SizeDivisor(); }

    // Reads every screen key. primaryScreen is the default computer screen size in pixels.
    // A value that is not a number is reported; the values read before it stay in force.
    void ReadScreenParameters(
        SettingsStore& store, const DataFolders& folders, UserMessages& messages, QSize primaryScreen);
    // Stores every screen key.
    void SaveScreenParameters(SettingsStore& store) const;

    void ReadScreenFonts(const SettingsStore& store);
    void SaveScreenFonts(SettingsStore& store) const;
    // Only the font keys shutdown keeps: name, size, bold, italic and the two colours. The static form is
    // shutdown's, for the font the windows show; this is the one writer of those keys.
    void SaveShutdownFonts(SettingsStore& store) const;
    static void SaveShutdownFonts(SettingsStore& store, const ProjectionFontSettings& font);
    // The size alone, which the settings window's best fit keeps at once.
    void SaveFontSize(SettingsStore& store) const;
    void SaveBackgroundFile(SettingsStore& store) const;
    void ReadScreenColors(const SettingsStore& store);
    void SaveScreenColors(SettingsStore& store) const;
};
