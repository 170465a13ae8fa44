/*
 * Moves the screen, projection, font and colour settings between the members of ScreenSettings and
 * the settings store, with one read and one save per group. Each read takes the stored value of
 * every key. While ResetAllMode is set, the projection, font and colour groups take factory values
 * instead; the screen geometry, offsets, monitor identity and background file are read from the
 * store either way. The saves only write, key by key. ReadScreenParameters may also copy the
 * shipped background picture into the program data folder and record it in the store at once.
 */
#include "projection/ScreenSettings.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/modFileOps.h"

using namespace Qt::StringLiterals;

void ScreenSettings::ReadScreenParameters(
    SettingsStore& store, const DataFolders& folders, UserMessages& messages, QSize primaryScreen)
{
    // Records how far the read got, in steps of 10, so a thrown error is reported with the group
    // it came from. Members read before the throw keep their new values, and later ones keep
    // whatever they held. Example: a failure reading FadeSteps reports 60, with the geometry,
    // offsets and background already in force.
    int line = 10;
    try {
        ComputerScreen.X = Settings::ComputerX.read(store);
        ComputerScreen.Y = Settings::ComputerY.read(store);
        // Height and width fall back to the primary screen size only when the store holds no value
        // for them.
        ComputerScreen.H = Settings::ComputerH.withDefault(primaryScreen.height()).read(store);
        ComputerScreen.W = Settings::ComputerW.withDefault(primaryScreen.width()).read(store);
        line = 20;
        // The computer screen is read first because the projector defaults come from it. With no
        // stored projector position, a computer screen 1920 wide puts the projector at X 1920 and
        // at the computer's Y, just to its right.
        ProjectorScreen.X = Settings::ProjectorX.withDefault(ComputerScreen.W).read(store);
        ProjectorScreen.Y = Settings::ProjectorY.withDefault(ComputerScreen.Y).read(store);
        ProjectorScreen.H = Settings::ProjectorH.read(store);
        ProjectorScreen.W = Settings::ProjectorW.read(store);
        ProjectorMonitorId = {Settings::MonitorName.read(store), Settings::MonitorManufacturer.read(store),
            Settings::MonitorModel.read(store), Settings::MonitorSerialNumber.read(store)};
        line = 30;
        BottomOffset = Settings::BottomOffset.read(store);
        TopOffset = Settings::TopOffset.read(store);
        LeftOffset = Settings::LeftOffset.read(store);
        RightOffset = Settings::RightOffset.read(store);
        StartupDelayMinutes = Settings::StartupDelay.read(store);
        line = 40;
        BackgroundFile = Settings::BackgroundFile.read(store);
        const QString shipped = folders.ProgramFolder + u"background.bmp"_s;
        // The shipped picture replaces a stored background only when a name is stored, that file
        // is gone and the shipped one exists; an empty name is left alone. If the copy fails, the
        // missing name stays as it was.
        if (!BackgroundFile.isEmpty() && !modFileOps::File_Exists(BackgroundFile) && modFileOps::File_Exists(shipped)) {
            const QString copy = folders.ProgramDataFolder + u"background.bmp"_s;
            if (modFileOps::replaceFile(shipped, copy)) {
                BackgroundFile = copy;
                SaveBackgroundFile(store);
                AutoLoadImage = true;
                // Written to the store as well as to the member: the normal path below reads
                // AutoLoadImage from the store again, and that read would otherwise undo the true
                // set here.
                Settings::AutoLoadImage.write(store, true);
            }
        }
        line = 50;
        // Reset assigns factory values to everything after the background and returns before any
        // of those keys is read; nothing here is written to the store. StartupDelayMinutes was
        // already read above and is overridden here.
        if (ResetAllMode) {
            StartupDelayMinutes = 0;
            AutoLoadImage = true;
            FadeInterval = 2;
            FadeSteps = 10;
            UseTransition = false;
            UseTransitionToBlank = false;
            DisplayTime = 15000;
            SingleMonitorMode = false;
            CalendarLimit = 14;
            ShowSongKey = false;
            AutoScroll = true;
            AutoShow = 0;
            TrackSongUsage = true;
            // The song book colours are kept: they are read from the store as usual.
            for (int book = 1; book <= 2; ++book) {
                BookForeColor[book] = Settings::BookForeColor(book).read(store);
                BookBackColor[book] = Settings::BookBackColor(book).read(store);
            }
            // Index 0 is unused; only books 1 to 3 are read and saved.
            UseBook = {false, true, true, true};
            ShowBook = {false, true, true, false};
            DisplaySongNumbers = false;
            ShowKeyOnProjector = false;
            return;
        }
        line = 60;
        AutoLoadImage = Settings::AutoLoadImage.read(store);
        FadeInterval = Settings::FadeInterval.read(store);
        FadeSteps = Settings::FadeSteps.read(store);
        UseTransition = Settings::UseTransition.read(store);
        UseTransitionToBlank = Settings::UseTransitionToBlank.read(store);
        DisplayTime = Settings::DisplayTime.read(store);
        SingleMonitorMode = Settings::SingleMonitor.read(store);
        CalendarLimit = Settings::CalendarLimit.read(store);
        line = 70;
        for (int book = 1; book <= 2; ++book) {
            BookForeColor[book] = Settings::BookForeColor(book).read(store);
            BookBackColor[book] = Settings::BookBackColor(book).read(store);
        }
        line = 80;
        ShowSongKey = Settings::ShowSongKey.read(store);
        AutoShow = Settings::AutoShow.read(store);
        AutoScroll = Settings::AutoScroll.read(store);
        TrackSongUsage = Settings::TrackSongUsage.read(store);
        line = 90;
        for (int book = 1; book <= 3; ++book)
            UseBook[book] = Settings::UseBook(book).read(store);
        for (int book = 1; book <= 3; ++book)
            ShowBook[book] = Settings::ShowBook(book).read(store);
        DisplaySongNumbers = Settings::DisplaySongNumbers.read(store);
        ShowKeyOnProjector = Settings::ShowKeyOnProjector.read(store);
    } catch (const std::exception& error) {
        messages.report(u"ReadScreenParameters"_s, u"modMain"_s, error, line);
    }
}

void ScreenSettings::SaveScreenParameters(SettingsStore& store) const
{
    Settings::ComputerX.write(store, ComputerScreen.X);
    Settings::ComputerY.write(store, ComputerScreen.Y);
    Settings::ComputerH.write(store, ComputerScreen.H);
    Settings::ComputerW.write(store, ComputerScreen.W);
    Settings::ProjectorX.write(store, ProjectorScreen.X);
    Settings::ProjectorY.write(store, ProjectorScreen.Y);
    Settings::ProjectorH.write(store, ProjectorScreen.H);
    Settings::ProjectorW.write(store, ProjectorScreen.W);
    Settings::SingleMonitor.write(store, SingleMonitorMode);
    Settings::BottomOffset.write(store, BottomOffset);
    Settings::TopOffset.write(store, TopOffset);
    Settings::RightOffset.write(store, RightOffset);
    Settings::LeftOffset.write(store, LeftOffset);
    Settings::AutoLoadImage.write(store, AutoLoadImage);
    Settings::FadeInterval.write(store, FadeInterval);
    Settings::FadeSteps.write(store, FadeSteps);
    Settings::UseTransition.write(store, UseTransition);
    Settings::UseTransitionToBlank.write(store, UseTransitionToBlank);
    Settings::DisplayTime.write(store, DisplayTime);
    Settings::CalendarLimit.write(store, CalendarLimit);
    Settings::BookForeColor(1).write(store, BookForeColor[1]);
    Settings::BookForeColor(2).write(store, BookForeColor[2]);
    Settings::BookBackColor(1).write(store, BookBackColor[1]);
    Settings::BookBackColor(2).write(store, BookBackColor[2]);
    Settings::DisplaySongNumbers.write(store, DisplaySongNumbers);
    Settings::TrackSongUsage.write(store, TrackSongUsage);
    for (int book = 1; book <= 3; ++book)
        Settings::UseBook(book).write(store, UseBook[book]);
    for (int book = 1; book <= 3; ++book)
        Settings::ShowBook(book).write(store, ShowBook[book]);
    Settings::StartupDelay.write(store, StartupDelayMinutes);
    Settings::AutoShow.write(store, AutoShow);
    // An identity that reports isEmpty leaves the monitor keys in the store as they are, so a
    // monitor stored earlier is kept rather than cleared.
    if (!ProjectorMonitorId.isEmpty()) {
        Settings::MonitorName.write(store, ProjectorMonitorId.name);
        Settings::MonitorManufacturer.write(store, ProjectorMonitorId.manufacturer);
        Settings::MonitorModel.write(store, ProjectorMonitorId.model);
        Settings::MonitorSerialNumber.write(store, ProjectorMonitorId.serialNumber);
    }
}

// The reads and writes below cannot fail: a stored text that is not of its type gives the key's default, and
// the store notes it for the operator (see SettingKey::read); writes go to the store, whose sync reports a
// file that cannot be written.
void ScreenSettings::ReadScreenFonts(const SettingsStore& store)
{
    if (ResetAllMode) {
        // A default-constructed font holds every font key's default, since ProjectionFontSettings
        // initialises each member from its key.
        ProjectionFont = ProjectionFontSettings();
        TextAlignment = Settings::TextAlignment.defaultValue;
        VerticalAlignment = Settings::VerticalAlignment.defaultValue;
        return;
    }
    ProjectionFont.Name = Settings::FontName.read(store);
    ProjectionFont.Size = Settings::FontSize.read(store);
    ProjectionFont.Bold = Settings::FontBold.read(store);
    ProjectionFont.Italic = Settings::FontItalic.read(store);
    ProjectionFont.Color = Settings::FontColor.read(store);
    ProjectionFont.ShadowColor = Settings::ShadowColor.read(store);
    ProjectionFont.DropShadow = Settings::DropShadow.read(store);
    ProjectionFont.ShadowOffset = Settings::DropShadowOffset.read(store);
    ProjectionFont.TitleItalic = Settings::TitleItalic.read(store);
    // Only the values the dialog offers; anything else is the default.
    TextAlignment = Settings::TextAlignment.read(store) == 2 ? 2 : 0;
    VerticalAlignment = Settings::VerticalAlignment.read(store) == 1 ? 1 : 0;
}

void ScreenSettings::SaveShutdownFonts(SettingsStore& store) const
{
    // Passes the member font to the static form, so both paths write the same six keys.
    SaveShutdownFonts(store, ProjectionFont);
}

void ScreenSettings::SaveShutdownFonts(SettingsStore& store, const ProjectionFontSettings& font)
{
    Settings::FontName.write(store, font.Name);
    Settings::FontSize.write(store, font.Size);
    Settings::FontBold.write(store, font.Bold);
    Settings::FontItalic.write(store, font.Italic);
    Settings::FontColor.write(store, font.Color);
    Settings::ShadowColor.write(store, font.ShadowColor);
}

void ScreenSettings::SaveScreenFonts(SettingsStore& store) const
{
    // The six shutdown keys first, then the shadow, title and alignment keys that only this full
    // save writes.
    SaveShutdownFonts(store);
    Settings::DropShadow.write(store, ProjectionFont.DropShadow);
    Settings::DropShadowOffset.write(store, ProjectionFont.ShadowOffset);
    Settings::TitleItalic.write(store, ProjectionFont.TitleItalic);
    Settings::TextAlignment.write(store, TextAlignment);
    Settings::VerticalAlignment.write(store, VerticalAlignment);
}

void ScreenSettings::SaveFontSize(SettingsStore& store) const
{
    Settings::FontSize.write(store, ProjectionFont.Size);
}

void ScreenSettings::SaveBackgroundFile(SettingsStore& store) const
{
    Settings::BackgroundFile.write(store, BackgroundFile);
}

void ScreenSettings::ReadScreenColors(const SettingsStore& store)
{
    ProjectionBackColor = ResetAllMode ? Settings::BackgroundColor.defaultValue : Settings::BackgroundColor.read(store);
    // Each of the three values takes its key's default while ResetAllMode is set. The picture fit
    // is stored as text and converted to and from the enum through BackgroundPictures.
    BackgroundFit = BackgroundPictures::fitFromText(
        ResetAllMode ? Settings::PictureFit.defaultValue : Settings::PictureFit.read(store));
    TwoTranslationsSideBySide = ResetAllMode ? Settings::TwoTranslationsSideBySide.defaultValue
                                             : Settings::TwoTranslationsSideBySide.read(store);
}

void ScreenSettings::SaveScreenColors(SettingsStore& store) const
{
    Settings::BackgroundColor.write(store, ProjectionBackColor);
    Settings::PictureFit.write(store, BackgroundPictures::fitText(BackgroundFit));
    Settings::TwoTranslationsSideBySide.write(store, TwoTranslationsSideBySide);
}
