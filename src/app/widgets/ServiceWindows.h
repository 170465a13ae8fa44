#pragma once

#include "remote/StageState.h"
#include "scripture/QuickSelect.h"
#include "scripture/ScriptureNavigation.h"
#include "service/ServiceConsole.h"
#include "service/widgets/forService.h"
#include "songs/SongLibraryPort.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

class SlideShow;
class forControl;
class forProjection;
class ProjectionDispatcher;
class modBible;
class ScreenSettings;
class SettingsStore;
class UserMessages;
struct ProjectionState;

// The service order joined to the console: the window beside it (main menu "Service &Order ...", Alt+O), its
// keys on the console (Page Down / Page Up while it is open, Insert on the song and scripture panels), and each
// step shown through the operator's commands: a song's part as its part button shows it (so the usage log and
// the history follow as from the panel), a verse as "Show Verse", a notice or rotation by its show button. The
// window's miniature follows the dispatcher.
class ServiceWindows : public QObject, public ServiceConsole {
    Q_OBJECT
public:
    struct Services {
        forControl& console;
        const modBible& bible;
        SettingsStore& store;
        UserMessages& messages;
        QString programDataFolder;
        ScreenSettings& screen;
        const ProjectionState& projectionState;
        ProjectionDispatcher& dispatcher;
        std::function<forProjection*()> projection;
    };
    explicit ServiceWindows(Services services);
    ~ServiceWindows() override;

    forService* window() const { return m_window; }
    // Opens the window beside the console, or closes it when it is open.
    void toggle();
    void open();
    // The main menu's "Open PDF or Pictures ...": the file chosen joins the order and its first page is shown.
    void openSlides();
    // The file dialog of openSlides; tests replace it. "": cancelled.
    std::function<QString(QWidget* owner)> chooseSlides;
    // The projection windows were rebuilt: the miniature watches the new one.
    void projectionRebuilt();
    // The window is open: Page Down and Page Up step the service.
    bool active() const;
    // A page or picture the order put on the projector is showing (the window may be closed).
    bool showingSlide() const;
    // The song manager renamed a song: the order follows it (its file too) and looks its songs up again.
    void songRenamed(const QString& from, const QString& to);
    // The step Next would show, as the stage view labels it; nullopt at the end.
    std::optional<StagePart> nextPart();

    // ServiceConsole
    ServiceLookup lookup() override;
    void select(const ServiceItem& item) override;
    void show(const ServiceItem& item, int part) override;
    std::optional<ServicePreview> preview(const ServiceItem& item, int part) override;
    std::optional<ServiceItem> currentSong() override;
    std::optional<ServiceItem> currentVerse() override;

    // The PDF pages and pictures of the order on the projector.
    SlideShow& slides() { return *m_slides; }
    // The slide a step of a PDF or pictures item shows.
    static SlideRef slideFor(const ServiceItem& item, int part);

protected:
    // The Keystrokes and abbreviation windows stand beside the console too: the window moves past them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void serviceKey(int action);
    // Beside the console, past the other side windows that are open.
    void place();
    SongLibraryPort* songs() const;
    const SongLibraryPort::Parts* songParts(int record);

    Services m_services;
    SlideShow* m_slides = nullptr; // a child
    QPointer<forService> m_window;
    int m_observer = 0;
    // The Bible looked up for references and previews without moving the console's own lists.
    ScriptureNavigation m_lookupNavigation;
    QuickSelect m_lookupQuick;
    std::map<int, SongLibraryPort::Parts> m_songParts; // read once per resolve
    std::map<int, QString> m_songOrders; // the songs' own orders, read with their parts
};
