#pragma once

#include "backup/SnapshotService.h"
#include "backup/Snapshots.h"

#include <QObject>
#include <QPointer>

class DataFolders;
class UserMessages;
class forControl;
class modCalendar;
class modSongBook;
class modVerses;
class SongWindows;
struct MainMenuActions;

// Snapshots for the whole program: the hooks of the song library and the calendar, the menu's "Restore…" and
// the reload of what a restore brought back.
class BackupWindows : public QObject {
    Q_OBJECT
public:
    BackupWindows(const DataFolders& folders, UserMessages& messages, modSongBook& songs, modCalendar& calendar,
        QObject* parent = nullptr);
    ~BackupWindows() override;

    SnapshotPort* port() { return &m_service; }
    SnapshotService& service() { return m_service; }

    // Sets the menu's "&Restore…"; after a restore the console shows the songs, events and verses again.
    void attach(forControl* console, MainMenuActions& menu, SongWindows* songWindows, modVerses& verses);
    void showRestore();
    // Start-up, before any data file is read: a restore cut off by a crash is finished or undone, in one message.
    void finishInterruptedRestore();

private:
    void reload(SnapshotParts parts);

    Snapshots m_store;
    SnapshotService m_service;
    UserMessages& m_messages;
    modSongBook& m_songs;
    modCalendar& m_calendar;
    modVerses* m_verses = nullptr;
    QPointer<forControl> m_console;
    SongWindows* m_songWindows = nullptr;
};
