/*
 * Connects one snapshot service to the song library, the calendar and, once attached, the verses,
 * so each of them takes its snapshots through it. The destructor clears those hooks again and then
 * waits for pending writes. The menu's restore entry opens a modal restore window. Its callback
 * reloads only the parts a restore brought back: the song list, the calendar, or the verse theme
 * on the console's information panel. A restore cut off by a crash is finished or undone by the
 * store itself, with at most one message.
 */
#include "app/widgets/BackupWindows.h"

#include "app/widgets/SongWindows.h"
#include "backup/widgets/forRestore.h"
#include "base/ErrorReport.h"
#include "console/widgets/MainMenu.h"
#include "console/widgets/SongPanel.h"
#include "console/widgets/forControl.h"
#include "information/modCalendar.h"
#include "information/modVerses.h"
#include "information/widgets/InformationPanel.h"
#include "songs/modSongBook.h"

BackupWindows::BackupWindows(
    const DataFolders& folders, UserMessages& messages, modSongBook& songs, modCalendar& calendar, QObject* parent)
    : QObject(parent)
    , m_store(folders)
    , m_service(m_store, messages)
    , m_messages(messages)
    , m_songs(songs)
    , m_calendar(calendar)
{
    // m_store and m_service are both built in the initializer list, so the service already exists
    // when its address is handed to the song book and the calendar.
    songs.setSnapshots(&m_service);
    calendar.snapshots = &m_service;
}

BackupWindows::~BackupWindows()
{
    // The song book, calendar and verses are held by reference and live elsewhere, so their
    // pointers to m_service are cleared before the service is destroyed with this object.
    m_songs.setSnapshots(nullptr);
    m_calendar.snapshots = nullptr;
    if (m_verses)
        m_verses->snapshots = nullptr;
    // Pending snapshot writes finish before m_service and m_store go away.
    m_service.waitForWrites();
}

void BackupWindows::attach(forControl* console, MainMenuActions& menu, SongWindows* songWindows, modVerses& verses)
{
    m_console = console;
    m_songWindows = songWindows;
    m_verses = &verses;
    verses.snapshots = &m_service;
    menu.restoreSnapshots = [this] { showRestore(); };
}

void BackupWindows::finishInterruptedRestore()
{
    const Snapshots::Recovery recovery = m_store.finishInterruptedRestore();
    // An empty message means there was nothing to recover, and nothing is shown. Otherwise the
    // icon is Information when the restore was finished and Exclamation when it was not.
    if (!recovery.message.isEmpty())
        m_messages.show(
            recovery.finished ? UserMessages::Icon::Information : UserMessages::Icon::Exclamation, recovery.message);
}

void BackupWindows::showRestore()
{
    // exec blocks until the window closes, and the reload callback runs for whatever parts the
    // restore reports.
    forRestore window({m_service, m_messages, [this](SnapshotParts parts) { reload(parts); }}, m_console);
    window.Form_Load();
    window.exec();
}

void BackupWindows::reload(SnapshotParts parts)
{
    // Without a console there is no panel to refresh, so every part is skipped.
    if (!m_console)
        return;
    if (parts.testFlag(SnapshotPart::Songs) && m_songWindows) {
        // The rebuild flag is set before ReturnFromUpdate runs, and the title the song panel had
        // selected is passed along with it.
        m_songs.setRebuildDatabase(true);
        m_songWindows->ReturnFromUpdate(m_console->songPanel()->selectedTitle(), true);
    }
    if (parts.testFlag(SnapshotPart::Calendar)) {
        m_calendar.ReadCalendar();
        m_console->informationPanel()->calendarEdited();
    }
    // ensureCurrentTheme comes before ReadVerse, so the verses are read under a theme that exists
    // after the restore.
    if (parts.testFlag(SnapshotPart::Themes) && m_verses) {
        m_verses->ensureCurrentTheme();
        m_verses->ReadVerse();
        m_console->informationPanel()->versesEdited();
    }
}
