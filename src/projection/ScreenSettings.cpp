#include "projection/ScreenSettings.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "base/modFileOps.h"

using namespace Qt::StringLiterals;

namespace {
using namespace SettingsSection;

QString bookKey(int book, const QString& what)
{
    return u"Book "_s + QString::number(book) + u' ' + what + u" Color"_s;
}
QString useBookKey(int book)
{
    return u"Use Book #"_s + QString::number(book);
}
QString showBookKey(int book)
{
    return u"Show Book #"_s + QString::number(book);
}
} // namespace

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
                store.writeBool(Display, ScreenKeys::AutoLoadImage, true);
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
                BookForeColor[book] = store.readInt(Computer, bookKey(book, u"Fore"_s), book == 1 ? 0 : 16777215);
                BookBackColor[book] = store.readInt(Computer, bookKey(book, u"Back"_s), book == 1 ? 16777215 : 4103209);
            }
            UseBook = {false, true, true, true};
            ShowBook = {false, true, true, false};
            DisplaySongNumbers = false;
            ShowKeyOnProjector = false;
            return;
        }
        line = 60;
        AutoLoadImage = store.readBool(Display, ScreenKeys::AutoLoadImage, true);
        FadeInterval = store.readInt(Display, u"Fade Interval"_s, 2);
        FadeSteps = store.readInt(Display, u"Fade Steps"_s, 10);
        UseTransition = store.readBool(Display, u"Use Transition"_s, false);
        UseTransitionToBlank = store.readBool(Display, u"Use Transition To Blank"_s, false);
        DisplayTime = store.readDouble(Display, u"Display Time"_s, 15000);
        SingleMonitorMode = store.readBool(Display, u"Use Single Montior In IDE"_s, false);
        CalendarLimit = store.readInt(Display, u"Calendar Limit"_s, 14);
        line = 70;
        for (int book = 1; book <= 2; ++book) {
            BookForeColor[book] = store.readInt(Computer, bookKey(book, u"Fore"_s), book == 1 ? 0 : 16777215);
            BookBackColor[book] = store.readInt(Computer, bookKey(book, u"Back"_s), book == 1 ? 16777215 : 4103209);
        }
        line = 80;
        ShowSongKey = store.readBool(Computer, u"Show Song Key"_s, true);
        AutoShow = store.readInt(Computer, u"Auto Show"_s, 0);
        AutoScroll = store.readBool(Computer, u"Auto Scroll"_s, false);
        TrackSongUsage = store.readBool(Computer, u"Track Song Usage"_s, true);
        line = 90;
        for (int book = 1; book <= 3; ++book)
            UseBook[book] = store.readBool(Display, useBookKey(book), true);
        for (int book = 1; book <= 3; ++book)
            ShowBook[book] = store.readBool(Display, showBookKey(book), book != 3);
        DisplaySongNumbers = store.readBool(Display, u"Display Song Numbers"_s, false);
        ShowKeyOnProjector = store.readBool(Display, u"Show Key On Projector"_s, false);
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
        store.writeBool(Display, ScreenKeys::AutoLoadImage, AutoLoadImage);
        store.writeInt(Display, u"Fade Interval"_s, FadeInterval);
        store.writeInt(Display, u"Fade Steps"_s, FadeSteps);
        store.writeBool(Display, u"Use Transition"_s, UseTransition);
        store.writeBool(Display, u"Use Transition To Blank"_s, UseTransitionToBlank);
        store.writeDouble(Display, u"Display Time"_s, DisplayTime);
        store.writeInt(Display, u"Calendar Limit"_s, CalendarLimit);
        store.writeInt(Computer, bookKey(1, u"Fore"_s), BookForeColor[1]);
        store.writeInt(Computer, bookKey(2, u"Fore"_s), BookForeColor[2]);
        store.writeInt(Computer, bookKey(1, u"Back"_s), BookBackColor[1]);
        store.writeInt(Computer, bookKey(2, u"Back"_s), BookBackColor[2]);
        store.writeBool(Display, u"Display Song Numbers"_s, DisplaySongNumbers);
        store.writeBool(Computer, u"Track Song Usage"_s, TrackSongUsage);
        for (int book = 1; book <= 3; ++book)
            store.writeBool(Display, useBookKey(book), UseBook[book]);
        for (int book = 1; book <= 3; ++book)
            store.writeBool(Display, showBookKey(book), ShowBook[book]);
        store.writeInt(Projector, u"Startup Delay"_s, StartupDelayMinutes);
        store.writeInt(Computer, u"Auto Show"_s, AutoShow);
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
