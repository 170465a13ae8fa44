/*
 * Opens the song manager (forUpdate) and the hymnal settings (forSongBookInfo) from the console's
 * main menu, and hides the console while either one is open. attach must run first, because it
 * records the console and fills the menu callbacks; without a console both Show methods return at
 * once. When either window is closed, control goes to ReturnFromUpdate. If the library asked for a
 * rebuild, it reloads the library there, then emits the renames gathered in the meantime, and
 * shows the console again with the chosen title selected. ExportAll writes the whole library to a
 * folder in the user's home.
 */
#include "app/widgets/SongWindows.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "console/InterfaceColors.h"
#include "console/widgets/MainMenu.h"
#include "console/widgets/SongPanel.h"
#include "console/widgets/forControl.h"
#include "projection/ScreenSettings.h"
#include "songs/SongManager.h"
#include "songs/SongSelection.h"
#include "songs/modSongBook.h"
#include "songs/widgets/forSongBookInfo.h"
#include "songs/widgets/forUpdate.h"

#include <QDir>
#include <utility>

using namespace Qt::StringLiterals;

SongWindows::SongWindows(Services services, QObject* parent)
    : QObject(parent)
    , m_s(std::move(services))
{
}

// m_manager and m_hymnals are QPointers, which read null once their window has been destroyed
// elsewhere, and deleting null does nothing.
SongWindows::~SongWindows()
{
    delete m_manager;
    delete m_hymnals;
}

forUpdate* SongWindows::manager() const
{
    return m_manager;
}

forSongBookInfo* SongWindows::hymnals() const
{
    return m_hymnals;
}

void SongWindows::attach(forControl* console, MainMenuActions& menu)
{
    m_console = console;
    // Each callback captures this, so the menu's actions must not be called after this object is
    // gone.
    menu.clearRebuildDatabase = [this] { m_s.songs.setRebuildDatabase(false); };
    menu.manageSongs = [this] { ShowUpdate(); };
    menu.exportAllSongs = [this] { ExportAll(); };
    menu.manageHymnals = [this] { ShowUpdateHymnal(); };
}

void SongWindows::ShowUpdate()
{
    // m_manager stays set while the window lives, so a repeated menu click does nothing. Without a
    // console there is nothing to hide or return to.
    if (!m_console || m_manager)
        return;
    m_console->hide();
    m_manager = new forUpdate(m_s.songs, m_s.folders, m_s.messages);
    // The title given on close becomes the selection when the console comes back. The book flag is
    // false because this window does not change the books.
    connect(m_manager, &forUpdate::closed, this, [this](const QString& title) { ReturnFromUpdate(title, false); });
    // Renames are only queued here, because the library is read again in ReturnFromUpdate and the
    // titles are told after that.
    connect(m_manager, &forUpdate::songRenamed, this, [this](const QString& from, const QString& to) {
        m_renamed.append({from, to});
    });
    QFont boxFont = m_console->font();
    // The font is never smaller than the interface's normal size: a console font of 8 points with
    // FontSizeNormal at 10 gives 10.
    boxFont.setPointSize(std::max(boxFont.pointSize(), m_s.interfaceSettings.FontSizeNormal));
    m_manager->Form_Load(m_console->songSelection().SelectedTitlePosition(), boxFont, m_console->pos());
}

void SongWindows::ShowUpdateHymnal()
{
    if (!m_console || m_hymnals)
        return;
    m_console->hide();
    m_hymnals
        = new forSongBookInfo({m_s.songs, m_s.settings, m_s.screens, m_s.messages, m_s.folders.songUsageFolder()});
    // The key setting goes into both the interface settings and the screen settings, so the
    // console and the projector agree.
    m_hymnals->keyOptionsChanged = [this](bool showKey, bool onProjector) {
        m_s.interfaceSettings.ShowSongKey = showKey;
        m_s.screens.ShowSongKey = showKey;
        m_s.screens.ShowKeyOnProjector = onProjector;
    };
    connect(m_hymnals, &forSongBookInfo::closed, this, [this](bool changed) {
        // If the console has gone while the dialog was open, an empty title is passed, and
        // ReturnFromUpdate stops early anyway.
        ReturnFromUpdate(m_console ? m_console->songPanel()->selectedTitle() : QString(), changed);
    });
    m_hymnals->Form_Load(m_console->pos());
}

void SongWindows::ExportAll()
{
    // The folder is always Songs under the home folder; a home of /home/user gives
    // /home/user/Songs, which the message shows with native separators.
    const QString folder = QDir::homePath() + u"/Songs"_s;
    try {
        m_s.songs.ExportAll(folder);
        m_s.messages.inform(u"The songs were exported to "_s + QDir::toNativeSeparators(folder) + u"."_s);
    } catch (const std::exception& error) {
        m_s.messages.report(u"mnuSet_Click"_s, u"forControl"_s, error);
    }
}

void SongWindows::ReturnFromUpdate(const QString& chosenTitle, bool bookSettingsChanged)
{
    // This flag is cleared first, even when the console is gone, so the library no longer counts
    // the manager as open.
    m_s.songs.setSongManagerOpen(false);
    if (!m_console)
        return;
    SongPanel* panel = m_console->songPanel();
    SongManager manager(m_s.songs, m_s.folders, m_s.messages);
    // The reload runs only when the library asked for a rebuild. It runs under the wait window,
    // which is closed before the song number lists are filled again.
    if (m_s.songs.rebuildDatabase()) {
        Progress& wait = m_s.wait();
        manager.ReloadIfChanged(wait);
        wait.close();
        panel->FillSongNumberLists();
        // The songs shown this service stay in the history; those no longer in the library go.
        m_console->songSelection().keepHistory(panel->titles());
    }
    // Told after the reload, so the new titles are found in the library.
    const auto renamed = std::exchange(m_renamed, {});
    // std::exchange empties the queue before any slot runs, so each rename is told exactly once,
    // in the order it was saved.
    for (const auto& [from, to] : renamed)
        emit songRenamed(from, to);
    // The console was hidden when the window opened. It is shown again before its buttons, book
    // combos and selection are refreshed.
    m_console->show();
    m_console->SetTopButtons();
    // The captions always follow the names; the rows are laid out again when the books changed.
    Q_UNUSED(bookSettingsChanged);
    panel->SetBookCombos();
    panel->selectTitle(chosenTitle);
    panel->focusTitles();
}
