#include "projection/ScreenSettings.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "base/modFileOps.h"

using namespace Qt::StringLiterals;

using namespace SettingsSection;

void ScreenSettings::ReadScreenParameters(
    SettingsStore& store, const DataFolders& folders, UserMessages& messages, QSize primaryScreen)
{
    int line = 10;
    try {
        ComputerScreen.X = store.readInt(Computer, u"X"_s, 0);
        ComputerScreen.Y = store.readInt(Computer, u"Y"_s, 0);
        ComputerScreen.H = store.readInt(Computer, u"H"_s, primaryScreen.height());
        ComputerScreen.W = store.readInt(Computer, u"W"_s, primaryScreen.width());
        line = 20;
        ProjectorScreen.X = store.readInt(Projector, u"X"_s, ComputerScreen.W);
        ProjectorScreen.Y = store.readInt(Projector, u"Y"_s, ComputerScreen.Y);
        ProjectorScreen.H = store.readInt(Projector, u"H"_s, 768);
        ProjectorScreen.W = store.readInt(Projector, u"W"_s, 1024);
        ProjectorMonitorId = {store.read(Projector, ScreenKeys::MonitorName),
            store.read(Projector, ScreenKeys::MonitorManufacturer), store.read(Projector, ScreenKeys::MonitorModel),
            store.read(Projector, ScreenKeys::MonitorSerialNumber)};
        line = 30;
        BottomOffset = store.readInt(Display, u"Bottom Offset"_s, 300);
        TopOffset = store.readInt(Display, u"Top Offset"_s, 300);
        LeftOffset = store.readInt(Display, u"Left Offset"_s, 300);
        RightOffset = store.readInt(Display, u"Right Offset"_s, 300);
        StartupDelayMinutes = store.readInt(Projector, u"Startup Delay"_s, 0);
        line = 40;
        BackgroundFile = store.read(Background, u"File"_s, QString());
        const QString shipped = folders.ProgramFolder + u"background.bmp"_s;
        if (!BackgroundFile.isEmpty() && !modFileOps::File_Exists(BackgroundFile) && modFileOps::File_Exists(shipped)) {
            const QString copy = folders.ProgramDataFolder + u"background.bmp"_s;
            if (modFileOps::replaceFile(shipped, copy)) {
                BackgroundFile = copy;
                store.write(Background, u"File"_s, BackgroundFile);
                AutoLoadImage = true;
                Settings::AutoLoadImage.write(store, true);
            }
        }
        line = 50;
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
            UseBook = {false, true, true, true};
            ShowBook = {false, true, true, false};
            DisplaySongNumbers = false;
            ShowKeyOnProjector = false;
            return;
        }
        line = 60;
        AutoLoadImage = Settings::AutoLoadImage.read(store);
        FadeInterval = store.readInt(Display, u"Fade Interval"_s, 2);
        FadeSteps = store.readInt(Display, u"Fade Steps"_s, 10);
        UseTransition = store.readBool(Display, u"Use Transition"_s, false);
        UseTransitionToBlank = store.readBool(Display, u"Use Transition To Blank"_s, false);
        DisplayTime = Settings::DisplayTime.read(store);
        SingleMonitorMode = store.readBool(Display, u"Use Single Montior In IDE"_s, false);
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
        DisplaySongNumbers = store.readBool(Display, u"Display Song Numbers"_s, false);
        ShowKeyOnProjector = Settings::ShowKeyOnProjector.read(store);
    } catch (const std::exception& error) {
        messages.report(u"ReadScreenParameters"_s, u"modMain"_s, error, line);
    }
}

void ScreenSettings::SaveScreenParameters(SettingsStore& store) const
{
    try {
        store.writeInt(Computer, u"X"_s, ComputerScreen.X);
        store.writeInt(Computer, u"Y"_s, ComputerScreen.Y);
        store.writeInt(Computer, u"H"_s, ComputerScreen.H);
        store.writeInt(Computer, u"W"_s, ComputerScreen.W);
        store.writeInt(Projector, u"X"_s, ProjectorScreen.X);
        store.writeInt(Projector, u"Y"_s, ProjectorScreen.Y);
        store.writeInt(Projector, u"H"_s, ProjectorScreen.H);
        store.writeInt(Projector, u"W"_s, ProjectorScreen.W);
        store.writeBool(Display, u"Use Single Montior In IDE"_s, SingleMonitorMode);
        store.writeInt(Display, u"Bottom Offset"_s, BottomOffset);
        store.writeInt(Display, u"Top Offset"_s, TopOffset);
        store.writeInt(Display, u"Right Offset"_s, RightOffset);
        store.writeInt(Display, u"Left Offset"_s, LeftOffset);
        Settings::AutoLoadImage.write(store, AutoLoadImage);
        store.writeInt(Display, u"Fade Interval"_s, FadeInterval);
        store.writeInt(Display, u"Fade Steps"_s, FadeSteps);
        store.writeBool(Display, u"Use Transition"_s, UseTransition);
        store.writeBool(Display, u"Use Transition To Blank"_s, UseTransitionToBlank);
        Settings::DisplayTime.write(store, DisplayTime);
        Settings::CalendarLimit.write(store, CalendarLimit);
        Settings::BookForeColor(1).write(store, BookForeColor[1]);
        Settings::BookForeColor(2).write(store, BookForeColor[2]);
        Settings::BookBackColor(1).write(store, BookBackColor[1]);
        Settings::BookBackColor(2).write(store, BookBackColor[2]);
        store.writeBool(Display, u"Display Song Numbers"_s, DisplaySongNumbers);
        Settings::TrackSongUsage.write(store, TrackSongUsage);
        for (int book = 1; book <= 3; ++book)
            Settings::UseBook(book).write(store, UseBook[book]);
        for (int book = 1; book <= 3; ++book)
            Settings::ShowBook(book).write(store, ShowBook[book]);
        store.writeInt(Projector, u"Startup Delay"_s, StartupDelayMinutes);
        Settings::AutoShow.write(store, AutoShow);
        if (!ProjectorMonitorId.isEmpty()) {
            store.write(Projector, ScreenKeys::MonitorName, ProjectorMonitorId.name);
            store.write(Projector, ScreenKeys::MonitorManufacturer, ProjectorMonitorId.manufacturer);
            store.write(Projector, ScreenKeys::MonitorModel, ProjectorMonitorId.model);
            store.write(Projector, ScreenKeys::MonitorSerialNumber, ProjectorMonitorId.serialNumber);
        }
    } catch (const std::exception&) {
        // Storing ends silently on an error.
    }
}

void ScreenSettings::ReadScreenFonts(const SettingsStore& store)
{
    const ProjectionFontSettings defaults;
    if (ResetAllMode) {
        ProjectionFont = defaults;
        return;
    }
    try {
        ProjectionFont.Name = store.read(Display, u"Font Name"_s, defaults.Name);
        ProjectionFont.Size = store.readDouble(Display, u"Font Size"_s, defaults.Size);
        ProjectionFont.Bold = store.readBool(Display, u"Font Bold"_s, defaults.Bold);
        ProjectionFont.Italic = store.readBool(Display, u"Font Italic"_s, defaults.Italic);
        ProjectionFont.Color = store.readInt(Display, u"Font Color"_s, defaults.Color);
        ProjectionFont.ShadowColor = store.readInt(Display, u"Shadow Color"_s, defaults.ShadowColor);
        ProjectionFont.DropShadow = store.readBool(Display, u"Drop Shadow"_s, defaults.DropShadow);
        ProjectionFont.ShadowOffset = store.readInt(Display, u"Drop Shadow Offset"_s, defaults.ShadowOffset);
        ProjectionFont.TitleItalic = store.readBool(Display, u"Title Italic"_s, defaults.TitleItalic);
    } catch (const std::exception&) {
        // Reading ends silently on an error; the values read so far stay.
    }
}

void ScreenSettings::SaveShutdownFonts(SettingsStore& store) const
{
    try {
        store.write(Display, u"Font Name"_s, ProjectionFont.Name);
        store.writeDouble(Display, u"Font Size"_s, ProjectionFont.Size);
        store.writeBool(Display, u"Font Bold"_s, ProjectionFont.Bold);
        store.writeBool(Display, u"Font Italic"_s, ProjectionFont.Italic);
        store.writeInt(Display, u"Font Color"_s, ProjectionFont.Color);
        store.writeInt(Display, u"Shadow Color"_s, ProjectionFont.ShadowColor);
    } catch (const std::exception&) {
    }
}

void ScreenSettings::SaveScreenFonts(SettingsStore& store) const
{
    SaveShutdownFonts(store);
    try {
        store.writeBool(Display, u"Drop Shadow"_s, ProjectionFont.DropShadow);
        store.writeInt(Display, u"Drop Shadow Offset"_s, ProjectionFont.ShadowOffset);
        store.writeBool(Display, u"Title Italic"_s, ProjectionFont.TitleItalic);
    } catch (const std::exception&) {
    }
}

void ScreenSettings::ReadScreenColors(const SettingsStore& store)
{
    if (ResetAllMode) {
        ProjectionBackColor = 0;
        return;
    }
    try {
        ProjectionBackColor = store.readInt(Background, u"Custom Color"_s, 0);
    } catch (const std::exception&) {
    }
}

void ScreenSettings::SaveScreenColors(SettingsStore& store) const
{
    try {
        store.writeInt(Background, u"Custom Color"_s, ProjectionBackColor);
    } catch (const std::exception&) {
    }
}
