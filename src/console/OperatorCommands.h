#pragma once

#include "projection/ProjectionContent.h"
#include "projection/media/MediaSlides.h"
#include "songs/SongPart.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class ProjectionDispatcher;
class SongSelection;
struct ProjectionShown;

// What a command did: done, or why not in the operator's words.
struct CommandResult {
    enum class Outcome {
        Done,
        CannotNow, // nothing to act on, or the control that would act is off now
        NotFound, // what was asked for does not exist (a reference that selects no verse)
    };
    Outcome outcome = Outcome::Done;
    QString reason;

    bool done() const { return outcome == Outcome::Done; }
    static CommandResult cannot(const QString& why) { return {Outcome::CannotNow, why}; }
    static CommandResult notFound(const QString& why) { return {Outcome::NotFound, why}; }
};

// What the console's panels do for a command. The console window carries each one out on its own controls,
// with the same effect as the operator's click; tests give a fake.
class ConsoleActions {
public:
    virtual ~ConsoleActions() = default;
    virtual Panel activePanel() const = 0;
    // Makes the panel the active one, as its tab does (again when it is active already: its focus).
    virtual void switchPanel(Panel panel) = 0;
    // Each returns false when the control that would act is disabled.
    virtual bool cycleSong() = 0;
    virtual bool showSongPart(PartKind kind, int number) = 0;
    // Selects and shows the song of that title on the song panel, without projecting it.
    virtual void chooseSong(const QString& title) = 0;
    virtual bool stepVerse(bool forward) = 0; // the scripture panel's arrows
    // The reference typed into the quick-select box and entered, as the operator would: "" when it selected a
    // verse, else why not (the box says so too).
    virtual QString typeReference(const QString& reference) = 0;
    // The reference selected on the scripture panel without typing: false when it names no verse.
    virtual bool selectReference(const QString& reference) = 0;
    virtual bool showSelectedVerse() = 0; // "Show Verse"
    virtual bool skipRotation() = 0; // the information panel's "Skip"
    virtual void screenButton(int index) = 0; // 0 "Blank Screen", 1 "Black Screen"
    // The information panel's list set to kind (InformationDisplay's kinds), the message box to message when
    // given; show presses the kind's show button.
    virtual void chooseInformation(int kind, const std::optional<QString>& message) = 0;
    virtual bool showInformation(int kind) = 0;
};

// The one way to command the screen. The console's buttons and keys, the phone remote, the service order and
// any other controller call these; each returns what it did, for the caller to show.
class OperatorCommands : public QObject {
    Q_OBJECT
public:
    // The open service order, as Page Down and Page Up step it.
    struct ServiceStepping {
        std::function<bool()> active; // the Service Order window is open
        std::function<bool()> next; // false at the end
        std::function<bool()> previous; // false at the beginning
    };

    OperatorCommands(ConsoleActions& console, const SongSelection& songs, QObject* parent = nullptr);
    ~OperatorCommands() override;

    // Next and Previous follow what is on the screen.
    void attachDispatcher(ProjectionDispatcher& dispatcher);
    void setService(ServiceStepping service) { m_service = std::move(service); }
    // The Display Text window, which shows a title and a text on the screen.
    void setTextDisplay(std::function<void(const QString& title, const QString& body)> show)
    {
        m_showText = std::move(show);
    }

    // The projector's slides: a PDF page or a picture shown whole; false when it cannot be shown.
    void setSlideDisplay(std::function<bool(const SlideRef&)> show) { m_showSlide = std::move(show); }

    // Next follows the service order while it is open, else what is on the screen: the song's next part
    // (Cycle), the next verse, the rotation's next item; with nothing on the screen, the open panel's.
    CommandResult next();
    // Back along the song parts shown, the previous verse, or the service order's previous step.
    CommandResult previous();
    // Verse 1..14 or chorus 1..6 of the song on the song panel.
    CommandResult showPart(PartKind kind, int number);
    // Selects the reference as if typed into the quick-select box and shows the verse.
    CommandResult showReference(const QString& reference);
    CommandResult blank();
    CommandResult black();
    // The song panel's Cycle, the scripture panel's arrows and "Show Verse", the rotation's "Skip".
    CommandResult cycleSong();
    CommandResult stepVerse(bool forward);
    CommandResult showSelectedVerse();
    CommandResult skipRotation();
    // Making an item current on its panel without showing it, and showing the information panel's kinds.
    // The song of that title; record, when known, keeps the song chosen when it is the current one already.
    void chooseSong(const QString& title, int record = 0);
    CommandResult chooseReference(const QString& reference);
    void chooseInformation(int kind, const std::optional<QString>& message = std::nullopt);
    CommandResult showInformation(int kind);
    CommandResult showMessage(const QString& text);
    CommandResult showText(const QString& title, const QString& body);
    CommandResult showSlide(const SlideRef& slide);
    // Page Down and Page Up in the service order.
    CommandResult stepService(bool forward);

private:
    void projectionChanged(const ProjectionShown& shown);
    bool serviceOpen() const { return m_service.active && m_service.active(); }

    ConsoleActions& m_console;
    const SongSelection& m_songs;
    ProjectionDispatcher* m_dispatcher = nullptr;
    int m_observer = 0;
    ServiceStepping m_service;
    std::function<void(const QString&, const QString&)> m_showText;
    std::function<bool(const SlideRef&)> m_showSlide;
    // The song parts shown, oldest first, of the song on the screen: Previous goes back along it.
    struct ShownPart {
        int song;
        PartKind kind;
        int number;
    };
    std::vector<ShownPart> m_trail;
};
