/*
 * Builds the pop-up main menu from a fixed table of object names and captions, one QAction per
 * Item, and sends each action's trigger to mnuX_Click with that action's index. What an item does
 * comes from a std::function in MainMenuActions. call() skips any function that is empty, and
 * refreshEnabled greys out items whose function is unset. refreshEnabled runs at construction and
 * again before each popup, so actions assigned later through actions() are picked up. A click
 * first stops a running automatic display, then may blank the screen or hide the console before
 * invoking the item's own function.
 */
#include "console/widgets/MainMenu.h"

#include "base/Twips.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Pairs an action's object name with its menu caption; the & in a caption marks the item's access
// key.
struct ItemText {
    const char16_t* name;
    const char16_t* caption;
};
// Indexed by Item, so rows must stay in the enum's order: row i becomes the action for Item i.
constexpr std::array<ItemText, MainMenu::ItemCount> itemTexts {{
    {u"mnuProjector", u"&Projector Settings ..."},
    {u"mnuInterface", u"&Interface Settings ..."},
    {u"mnuRemote", u"Remo&te ..."},
    {u"mnuSongs", u"&Manage Songs ..."},
    {u"mnuHymnals", u"Manage H&ymnals ..."},
    {u"mnuDisplayText", u"&Display Text"},
    {u"mnuDisplayFile", u"Display &File"},
    {u"mnuCalendar", u"&Event Calendar ..."},
    {u"mnuScripture", u"&Scripture Rotation ..."},
    {u"mnuService", u"Service &Order ..."},
    {u"mnuOpenSlides", u"Open PDF or Pi&ctures ..."},
    {u"mnuRestore", u"&Restore\u2026"},
    {u"mnuDisable", u"Disa&ble"},
    {u"mnuInformation", u"I&nformation"}, // F is Display File's
    {u"mnuHelp", u"&Help"},
    {u"mnuAbout", u"&About"},
    {u"mnuExit", u"E&xit"},
}};

// Invokes an optional callback only when it holds a target, so an unset member of MainMenuActions
// turns its step into a no-op.
template <typename F, typename... A> void call(const F& f, A&&... args)
{
    if (f)
        f(std::forward<A>(args)...);
}
} // namespace

MainMenu::MainMenu(MainMenuActions actions, const QString& programFolder, QWidget* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
    , m_programFolder(programFolder)
{
    setObjectName(u"MainMenu"_s);
    mnuX = new QMenu(parent);
    mnuX->setObjectName(u"mnuX"_s);
    mnuX->setToolTipsVisible(true); // the items' tips, set with the console's (SetTTT)
    for (int i = 0; i < ItemCount; ++i) {
        QAction* action = mnuX->addAction(QString::fromUtf16(itemTexts[size_t(i)].caption));
        action->setObjectName(QString::fromUtf16(itemTexts[size_t(i)].name));
        // i is captured by value, so each action reports its own index to mnuX_Click.
        connect(action, &QAction::triggered, this, [this, i] { mnuX_Click(i); });
        m_items[size_t(i)] = action;
        // Separators follow Display File, Restore and Disable, splitting the menu into four
        // groups.
        if (i == DisplayFile || i == Restore || i == Disable)
            mnuX->addSeparator();
    }
    refreshEnabled();
}

void MainMenu::refreshEnabled()
{
    const MainMenuActions& a = m_actions;
    item(ProjectorSettings)->setEnabled(bool(a.projectorSettings));
    item(InterfaceSettings)->setEnabled(bool(a.interfaceSettings));
    item(RemoteSettings)->setEnabled(bool(a.remoteSettings));
    item(ManageSongs)->setEnabled(bool(a.manageSongs));
    item(ManageHymnals)->setEnabled(bool(a.manageHymnals));
    item(DisplayText)->setEnabled(bool(a.displayText));
    item(DisplayFile)->setEnabled(bool(a.displayFile));
    item(EventCalendar)->setEnabled(bool(a.eventCalendar));
    item(ScriptureRotation)->setEnabled(bool(a.scriptureRotation));
    item(ServiceOrder)->setEnabled(bool(a.serviceOrder));
    item(OpenSlides)->setEnabled(bool(a.openSlides));
    item(Restore)->setEnabled(bool(a.restoreSnapshots));
    item(Disable)->setEnabled(bool(a.setProjectionVisible));
    item(Information)->setEnabled(bool(a.toggleKeystrokes));
    // Help depends on the manual file being on disk right now, not on a callback; manualPath is
    // the program folder followed by ManualFile.
    item(Help)->setEnabled(QFileInfo::exists(manualPath()));
    item(About)->setEnabled(bool(a.showAbout));
    item(Exit)->setEnabled(bool(a.exit));
}

void MainMenu::popup(QWidget* console)
{
    // Rerun on every opening, so callbacks assigned after construction, and a manual added or
    // removed meanwhile, are reflected.
    refreshEnabled();
    mnuX->popup(console->mapToGlobal(QPoint(Twips::toPixels(9300), Twips::toPixels(60))));
}

void MainMenu::blank()
{
    call(m_actions.blank);
}

void MainMenu::mnuX_Click(int index)
{
    MainMenuActions& a = m_actions;
    // Both callbacks are optional: without automaticDisplayRunning nothing is stopped.
    if (a.automaticDisplayRunning && a.automaticDisplayRunning())
        call(a.stopAutomaticDisplay);
    // Read once, after any automatic display was stopped, and used only by the calendar and
    // scripture cases.
    const bool informationActive = a.activePanel && a.activePanel() == Panel::Information;
    switch (index) {
    case ProjectorSettings:
        blank();
        call(a.projectorSettings);
        break;
    case InterfaceSettings: call(a.interfaceSettings); break;
    case RemoteSettings: call(a.remoteSettings); break;
    case ManageSongs:
        // Shift+click exports every song instead, skipping the database clear, the blank and the
        // hide; without exportAllSongs the click takes the normal path.
        if (a.shiftDown && a.shiftDown() && a.exportAllSongs) {
            a.exportAllSongs();
            break;
        }
        call(a.clearRebuildDatabase);
        blank();
        call(a.hideConsole);
        call(a.manageSongs);
        break;
    case ManageHymnals:
        call(a.clearRebuildDatabase);
        blank();
        call(a.hideConsole);
        call(a.manageHymnals);
        break;
    case DisplayText:
    case DisplayFile:
        blank();
        call(a.hideConsole);
        call(index == DisplayText ? a.displayText : a.displayFile);
        break;
    case EventCalendar:
    case ScriptureRotation:
        // The screen is blanked only when the information panel is the active one.
        if (informationActive)
            blank();
        call(a.hideConsole);
        call(index == EventCalendar ? a.eventCalendar : a.scriptureRotation);
        break;
    case Restore: call(a.restoreSnapshots); break;
    case Disable: {
        blank();
        // The caption holds the toggle state. The table gives Disable the same text as
        // DisableCaption, so the first click calls setProjectionVisible(false) and relabels the
        // item to EnableCaption; the next click restores both.
        const bool disabling = item(Disable)->text() == DisableCaption;
        call(a.setProjectionVisible, !disabling);
        item(Disable)->setText(disabling ? EnableCaption : DisableCaption);
        break;
    }
    case ServiceOrder: call(a.serviceOrder); break;
    case OpenSlides: call(a.openSlides); break;
    case Information: call(a.toggleKeystrokes); break;
    case Help: openManual(); break;
    case About: call(a.showAbout); break;
    case Exit: call(a.exit); break;
    default: break;
    }
}

bool MainMenu::openManual()
{
    // False both when no openDocument callback is set and when that callback reports failure.
    return m_actions.openDocument && m_actions.openDocument(manualPath());
}
