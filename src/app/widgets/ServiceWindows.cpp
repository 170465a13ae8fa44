#include "app/widgets/ServiceWindows.h"

#include "base/SettingKeys.h"
#include "base/VbConvert.h"
#include "console/ConsoleKeys.h"
#include "console/InterfaceColors.h"
#include "console/widgets/MainMenu.h"
#include "console/widgets/forControl.h"
#include "console/widgets/forKeys.h"
#include "information/InformationDisplay.h"
#include "projection/media/widgets/SlideShow.h"
#include "projection/widgets/forProjection.h"
#include "scripture/widgets/ScripturePanel.h"
#include "scripture/widgets/forAb.h"
#include "songs/SongSelection.h"
#include "ui/WidgetHelpers.h"

#include <QChildEvent>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>

using namespace Qt::StringLiterals;

ServiceWindows::ServiceWindows(Services services)
    : QObject(&services.console)
    , m_services(std::move(services))
    , m_lookupNavigation(m_services.bible)
    , m_lookupQuick(m_services.bible)
{
    forControl& console = m_services.console;
    m_slides = new SlideShow(m_services.dispatcher, m_services.messages, m_services.projection, this);
    forService::Services s {*this, m_services.store, m_services.messages, m_services.programDataFolder,
        [] { return QDate::currentDate().toString(Qt::ISODate); }};
    s.projection
        = [this]() -> const forProjection* { return m_services.projection ? m_services.projection() : nullptr; };
    s.screen = &m_services.screen;
    s.projectionState = &m_services.projectionState;
    s.slideImage = [this](const SlideRef& slide, const QSize& size) { return m_slides->image(slide, size); };
    s.slideShown = [this] { return m_slides->shown(); };
    m_window = new forService(std::move(s), &console);
    connect(m_window, &forService::closed, this, [this] { m_services.console.setServiceOrderOpen(false); });
    // The order of the last service is there at once: Page Down works as soon as the window is opened.
    m_window->openMostRecent();

    console.mainMenu()->actions().serviceOrder = [this] { toggle(); };
    console.mainMenu()->actions().openSlides = [this] { openSlides(); };
    console.mainMenu()->refreshEnabled();
    connect(&console, &forControl::serviceKeyPressed, this, &ServiceWindows::serviceKey);
    // The side windows are the console's children, polished as they are first shown.
    console.installEventFilter(this);
    // Page Down, Page Up and every other controller's Next and Previous step the order while it is open.
    // The guard: the console may outlive this object, which it owns among its children.
    const QPointer<ServiceWindows> self(this);
    console.commands().setSlideDisplay(
        [self](const SlideRef& slide) { return self && self->m_slides && self->m_slides->show(slide); });
    // A page or picture of the order on the screen: its window may be closed, the next step is still its own.
    console.commands().setService({[self] { return self && (self->active() || self->showingSlide()); },
        [self] { return self && self->m_window && self->m_window->stepNext(); },
        [self] { return self && self->m_window && self->m_window->stepPrevious(); }});
    // The miniature of what is on the screen follows every change the dispatcher makes.
    m_observer = m_services.dispatcher.addObserver([this](const ProjectionShown&) {
        if (m_window)
            m_window->projectionChanged();
    });
}

ServiceWindows::~ServiceWindows()
{
    m_services.dispatcher.removeObserver(m_observer);
    delete m_window;
}

// A PDF or a picture from the main menu: it joins the service order after the current item and its first page
// is shown at once, so Page Down and the phone go on through it and then on with the service.
void ServiceWindows::openSlides()
{
    forControl& console = m_services.console;
    const QString path = chooseSlides
        ? chooseSlides(&console)
        : QFileDialog::getOpenFileName(&console, u"Open a PDF or a picture"_s, QString(),
            u"PDF files and pictures (*.pdf *.jpg *.jpeg *.png *.gif *.bmp *.webp *.PDF *.JPG *.JPEG *.PNG *.GIF "
            "*.BMP *.WEBP)"_s);
    if (path.isEmpty())
        return;
    if (!active())
        open();
    const bool pdf = path.endsWith(u".pdf"_s, Qt::CaseInsensitive);
    m_window->addMedia(pdf ? ServiceItem::Kind::Pdf : ServiceItem::Kind::Pictures, path);
    const int row = m_window->lstItems->currentRow();
    if (row < 0 || row >= m_window->order().count() || m_window->order().item(row).missing)
        return; // named by addMedia
    m_window->chooseItem(row);
    m_window->stepNext();
}

void ServiceWindows::toggle()
{
    if (m_window && m_window->isVisible())
        m_window->close();
    else
        open();
}

void ServiceWindows::place()
{
    forControl& console = m_services.console;
    int others = 0;
    const auto past = [&others](const QWidget* side) {
        if (side && side->isVisible())
            others += side->frameGeometry().width();
    };
    past(console.keystrokesWindow());
    past(console.scripturePanel() ? console.scripturePanel()->abbreviationWindow() : nullptr);
    m_window->resize(m_window->width(), console.frameGeometry().height());
    placeBesideConsole(m_window, console.frameGeometry(), others, console.singleMonitorMode());
}

bool ServiceWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_services.console && event->type() == QEvent::ChildPolished) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (qobject_cast<forKeys*>(child) || qobject_cast<forAb*>(child))
            child->installEventFilter(this);
    } else if ((event->type() == QEvent::Show || event->type() == QEvent::Hide)
        && (qobject_cast<forKeys*>(watched) || qobject_cast<forAb*>(watched)) && active()) {
        place();
    }
    return QObject::eventFilter(watched, event);
}

void ServiceWindows::open()
{
    forControl& console = m_services.console;
    m_window->setBoxFontSize(console.services().settings.FontSizeNormal);
    place();
    m_songParts.clear();
    m_window->resolveAgain(); // songs may have been renamed or deleted since
    m_window->show();
    // Placed again once shown: only now is its frame known, which must fit on the monitor too.
    place();
    m_window->raise();
    console.setServiceOrderOpen(true);
    m_window->projectionChanged();
}

void ServiceWindows::serviceKey(int action)
{
    switch (action) {
    case FormKeyAction::ServiceOrder: toggle(); break;
    case FormKeyAction::AddToService:
        if (!m_window->isVisible())
            open();
        if (m_services.console.activePanel() == Panel::Scripture)
            m_window->addCurrentVerse();
        else
            m_window->addCurrentSong();
        m_services.console.activateWindow(); // the operator goes on working on the console
        break;
    default: break;
    }
}

void ServiceWindows::songRenamed(const QString& from, const QString& to)
{
    if (!m_window)
        return;
    m_songParts.clear();
    m_window->songRenamed(from, to);
}

bool ServiceWindows::active() const
{
    return m_window && m_window->isVisible();
}

bool ServiceWindows::showingSlide() const
{
    const ProjectionShown& shown = m_services.dispatcher.shown();
    return m_window && m_slides && !shown.blank && shown.kind == ContentKind::MediaSlide && !m_slides->shown().isNull();
}

std::optional<StagePart> ServiceWindows::nextPart()
{
    if (!m_window)
        return std::nullopt;
    const ServiceOrder& order = m_window->order();
    const auto step = order.nextStep();
    if (!step)
        return std::nullopt;
    const ServiceItem& item = order.item(step->item);
    const auto shown = preview(item, step->part);
    if (!shown)
        return StagePart {{}, item.caption(), forService::RotationNote}; // a rotation chooses its first item
    const ServicePart& part = item.parts[std::size_t(step->part)];
    StagePart next;
    // Labelled as the stage labels what is on the screen: a song's part, a verse by its reference.
    next.label = item.kind == ServiceItem::Kind::Song                 ? part.label()
        : item.kind == ServiceItem::Kind::Scripture || item.isMedia() ? shown->content.title
                                                                      : QString();
    next.title = shown->content.title;
    next.text = shown->content.text;
    return next;
}

void ServiceWindows::projectionRebuilt()
{
    if (m_window)
        m_window->projectionChanged();
}

// ---------------------------------------------------------------- looking items up

SongLibraryPort* ServiceWindows::songs() const
{
    return m_services.console.songSelection().library();
}

const SongLibraryPort::Parts* ServiceWindows::songParts(int record)
{
    SongLibraryPort* library = songs();
    if (!library || record < 1 || record > library->songCount() || !library->songFileExists(record))
        return nullptr;
    auto found = m_songParts.find(record);
    if (found == m_songParts.end()) {
        const SongLibraryPort::Texts texts = library->readSong(record);
        found = m_songParts.emplace(record, library->processSong(texts.verseText, texts.chorusText)).first;
        m_songOrders[record] = SongOrder::orderText(texts.notesText);
    }
    return &found->second;
}

ServiceLookup ServiceWindows::lookup()
{
    m_songParts.clear();
    m_songOrders.clear();
    ServiceLookup l;
    l.song = [this](const QString& title) -> std::optional<ServiceLookup::Song> {
        SongLibraryPort* library = songs();
        if (!library)
            return std::nullopt;
        // As the song manager compares titles: a file typed or kept in another case still finds its song.
        const QString wanted = title.trimmed();
        for (int record = 1; record <= library->songCount(); ++record) {
            if (VbConvert::rtrim(library->song(record).title).compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            const SongLibraryPort::Parts* parts = songParts(record);
            if (!parts)
                return std::nullopt; // the song's file is gone
            return ServiceLookup::Song {
                record, int(parts->verses.size()), int(parts->choruses.size()), m_songOrders[record]};
        }
        return std::nullopt;
    };
    l.chapterVerses = [this](const ScriptureRange& range, int chapter) -> std::optional<int> {
        if (!m_lookupQuick.selectReference(range.verse(chapter, 1), m_lookupNavigation)
            || m_lookupNavigation.CurrentChapter != chapter)
            return std::nullopt;
        return int(m_lookupNavigation.verseList().size());
    };
    l.pdfPages = [this](const QString& file) {
        const SlideRenderer::Pages pages = m_slides->pdfPages(file);
        return ServiceLookup::Pages {pages.count, pages.problem};
    };
    return l;
}

// ---------------------------------------------------------------- through the operator's commands

void ServiceWindows::select(const ServiceItem& item)
{
    OperatorCommands& commands = m_services.console.commands();
    switch (item.kind) {
    case ServiceItem::Kind::Song: {
        // The panel finds the song by the library's own spelling of its title.
        SongLibraryPort* library = songs();
        const bool known = library && item.record >= 1 && item.record <= library->songCount();
        commands.chooseSong(known ? VbConvert::rtrim(library->song(item.record).title) : item.text, item.record);
        break;
    }
    case ServiceItem::Kind::Scripture:
        if (const auto range = ServiceOrder::parseRange(item.text))
            commands.chooseReference(range->start);
        break;
    case ServiceItem::Kind::Notice: commands.chooseInformation(InformationDisplay::MessageKind, item.text); break;
    case ServiceItem::Kind::Events: commands.chooseInformation(InformationDisplay::EventsKind); break;
    case ServiceItem::Kind::Verses: commands.chooseInformation(InformationDisplay::VersesKind); break;
    case ServiceItem::Kind::Text: // Display Text has no panel on the console
    case ServiceItem::Kind::Pdf:
    case ServiceItem::Kind::Pictures: break;
    }
}

void ServiceWindows::show(const ServiceItem& item, int part)
{
    if (item.missing || part < 0 || part >= int(item.parts.size()))
        return;
    forControl& console = m_services.console;
    OperatorCommands& commands = console.commands();
    const ServicePart& step = item.parts[std::size_t(part)];
    switch (item.kind) {
    case ServiceItem::Kind::Song:
        if (console.activePanel() != Panel::Song || console.songSelection().CurrentSong() != item.record)
            select(item);
        if (const auto kind = step.songPart())
            commands.showPart(*kind, step.number);
        break;
    case ServiceItem::Kind::Scripture: {
        // A reading that names its translation is shown in it (when installed); the panel keeps it afterwards.
        if (!item.translation.isEmpty())
            m_services.console.scripturePanel()->chooseTranslation(item.translation);
        const auto range = ServiceOrder::parseRange(item.text);
        if (range && commands.chooseReference(range->verse(step)).done())
            commands.showSelectedVerse();
        break;
    }
    case ServiceItem::Kind::Notice:
    case ServiceItem::Kind::Events:
    case ServiceItem::Kind::Verses: {
        select(item);
        const int kind = item.kind == ServiceItem::Kind::Notice ? InformationDisplay::MessageKind
            : item.kind == ServiceItem::Kind::Events            ? InformationDisplay::EventsKind
                                                                : InformationDisplay::VersesKind;
        commands.showInformation(kind);
        break;
    }
    case ServiceItem::Kind::Text: commands.showText(item.text, item.body); break;
    case ServiceItem::Kind::Pdf:
    case ServiceItem::Kind::Pictures: commands.showSlide(slideFor(item, part)); break;
    }
    // The step after this one drawn ahead while the operator looks at this one: Page Down is then instant.
    if (m_window) {
        const ServiceOrder& order = m_window->order();
        if (const auto next = order.nextStep(); next && order.item(next->item).isMedia())
            m_slides->prepareSoon(slideFor(order.item(next->item), next->part));
    }
}

SlideRef ServiceWindows::slideFor(const ServiceItem& item, int part)
{
    SlideRef slide;
    slide.pdf = item.kind == ServiceItem::Kind::Pdf;
    slide.page = part;
    slide.pages = int(item.parts.size());
    slide.file = slide.pdf ? item.text : item.pictures.value(part);
    return slide;
}

std::optional<ServicePreview> ServiceWindows::preview(const ServiceItem& item, int part)
{
    if (item.missing || part < 0 || part >= int(item.parts.size()))
        return std::nullopt;
    const ServicePart& step = item.parts[std::size_t(part)];
    ServicePreview p;
    switch (item.kind) {
    case ServiceItem::Kind::Song: {
        const SongLibraryPort::Parts* parts = songParts(item.record);
        if (!parts)
            return std::nullopt;
        const std::vector<QString>& texts = step.kind == ServicePart::Kind::Verse ? parts->verses : parts->choruses;
        if (step.number < 1 || step.number > int(texts.size()))
            return std::nullopt;
        const SongLibraryPort::Song song = songs()->song(item.record);
        p.panel = Panel::Song;
        p.content.title = SongSelection::projectedTitle(song.title, song.key,
            Settings::ShowSongKey.readOrDefault(m_services.store)
                && Settings::ShowKeyOnProjector.readOrDefault(m_services.store));
        p.content.text = texts[std::size_t(step.number - 1)];
        p.content.songNumbers = SongSelection::songNumbers(song);
        return p;
    }
    case ServiceItem::Kind::Scripture: {
        const auto range = ServiceOrder::parseRange(item.text);
        const QString verse = range ? range->verse(step) : QString();
        // Read as the panel will show it: in the reading's translation (else the panel's), with its second.
        const ScriptureNavigation& panel = m_services.console.scripturePanel()->navigation;
        m_lookupNavigation.setTranslations(panel.translations());
        if (item.translation.isEmpty() || !m_lookupNavigation.setTranslation(item.translation))
            m_lookupNavigation.setTranslation(panel.translation());
        m_lookupNavigation.setSecondTranslation(panel.secondTranslation());
        if (!range || !m_lookupQuick.selectReference(verse, m_lookupNavigation))
            return std::nullopt;
        p.panel = Panel::Scripture;
        m_lookupNavigation.ScriptureShown = true;
        p.content = m_lookupNavigation.projectedText(0, ContentKind::Scripture).value_or(ProjectedText {});
        m_lookupNavigation.ScriptureShown = false;
        return p;
    }
    case ServiceItem::Kind::Notice:
        p.panel = Panel::Information;
        p.content.text = item.text.trimmed();
        return p;
    case ServiceItem::Kind::Text:
        p.panel = Panel::Information; // no song numbers beside the title
        p.content = ProjectedText {item.text, item.body, 0};
        return p;
    case ServiceItem::Kind::Events:
    case ServiceItem::Kind::Verses: return std::nullopt; // the rotation decides what comes first
    case ServiceItem::Kind::Pdf:
    case ServiceItem::Kind::Pictures:
        p.panel = Panel::Information;
        p.slide = slideFor(item, part);
        p.content.title = MediaSlides::label(part + 1, int(item.parts.size()));
        p.content.text = QFileInfo(p.slide->file).fileName();
        return p;
    }
    return std::nullopt;
}

std::optional<ServiceItem> ServiceWindows::currentSong()
{
    const SongSelection& selection = m_services.console.songSelection();
    if (!selection.hasSong())
        return std::nullopt;
    ServiceItem item;
    item.kind = ServiceItem::Kind::Song;
    item.text = VbConvert::rtrim(selection.library()->song(selection.CurrentSong()).title);
    return item;
}

std::optional<ServiceItem> ServiceWindows::currentVerse()
{
    const ScriptureNavigation& navigation = m_services.console.scripturePanel()->navigation;
    if (navigation.verseIndex() < 0 || navigation.VerseReference.isEmpty())
        return std::nullopt;
    ServiceItem item;
    item.kind = ServiceItem::Kind::Scripture;
    item.text = navigation.VerseReference;
    // Inserted as the panel reads it: a translation other than the King James text goes with it.
    item.translation = navigation.translation();
    return item;
}
