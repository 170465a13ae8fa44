#pragma once

#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "base/VbConvert.h"
#include "information/InformationDisplay.h"
#include "information/modCalendar.h"
#include "information/modVerses.h"
#include "projection/ProjectionContent.h"

#include <QDate>
#include <QDir>
#include <QList>
#include <QStringList>

// A rotation timer the test fires by hand; it counts how often its count was restarted.
class FakeTimer : public RotationTimer {
public:
    void setInterval(int ms) override
    {
        interval = ms;
        ++restarts;
    }
    void setEnabled(bool on) override { enabled = on; }
    bool isEnabled() const override { return enabled; }
    bool enabled = false;
    int interval = 0;
    int restarts = 0;
};

// Records what would be projected, as the dispatcher would take it from the source at that moment.
class FakeProjection : public InformationProjection {
public:
    void ProjectionChange(int part, ContentKind kind) override
    {
        parts.append(part);
        kinds.append(int(kind)); // the classic numbers, as the tests compare them
        shown.append(source->projectedText(part, kind).value_or(ProjectedText {}));
    }
    void HideAllText() override { ++hidden; }
    QStringList titles() const
    {
        QStringList list;
        for (const ProjectedText& text : shown)
            list << text.title;
        return list;
    }
    const ContentSource* source = nullptr;
    QList<int> parts;
    QList<int> kinds;
    QList<ProjectedText> shown;
    int hidden = 0;
};

// The real information module on a temporary data folder and settings file, driven by the fake timer and
// projecting into the recording projection.
struct InformationFixture {
    explicit InformationFixture(QDate day)
        : today(day)
        , settings(docs.path() + QStringLiteral("settings.ini"))
    {
        folders.ProgramDataFolder = docs.path() + QStringLiteral("data/");
        QDir().mkpath(folders.ProgramDataFolder);
        projection.source = &display;
    }
    // n events "Event 1".."Event n" on the days after today.
    void writeEvents(int n)
    {
        QByteArray bytes;
        for (int i = 1; i <= n; ++i)
            bytes += VbConvert::shortDate(today.addDays(i)).toLatin1() + "|Event " + QByteArray::number(i) + "\r\n";
        writeFile(folders.ProgramDataFolder + modCalendar::CalendarFile, bytes);
    }
    void writeVerses(const QByteArray& bytes)
    {
        writeFile(folders.ProgramDataFolder + QStringLiteral("verses.vrs"), bytes);
        versesModule.ReadVerse();
    }
    QStringList texts() const
    {
        QStringList list;
        for (const ProjectedText& p : projection.shown)
            list << p.text;
        return list;
    }

    TempDocuments docs;
    QDate today;
    DataFolders folders;
    SettingsStore settings;
    RecordingMessages messages;
    modCalendar calendar {folders, settings, messages, [this] { return today; }};
    modVerses versesModule {folders, settings, messages};
    FakeTimer timer;
    FakeProjection projection;
    InformationDisplay display {calendar, versesModule, settings, messages, timer, projection};
};
