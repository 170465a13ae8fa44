#include "console/widgets/forControl.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "console/ConsoleLayout.h"
#include "console/DispatcherProjection.h"
#include "console/widgets/ConsoleParts.h"
#include "console/widgets/HeadingLabels.h"
#include "console/widgets/MainMenu.h"
#include "console/widgets/SongPanel.h"
#include "console/widgets/ToolTips.h"
#include "console/widgets/forAbout.h"
#include "console/widgets/forKeys.h"
#include "information/InformationDisplay.h"
#include "information/modCalendar.h"
#include "information/modVerses.h"
#include "information/widgets/InformationPanel.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "scripture/ScriptureNavigation.h"
#include "scripture/modBible.h"
#include "scripture/widgets/ScripturePanel.h"
#include "scripture/widgets/forAb.h"
#include "songs/SongSelection.h"
#include "ui/AltChords.h"
#include "ui/MsgBoxEx.h"
#include "ui/ThemedButton.h"
#include "ui/WidgetHelpers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QUrl>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The scripture panel's way to the projection: through whatever projection the console has at the time.
class PortProjection : public ProjectionPort {
public:
    explicit PortProjection(ConsoleServices& services)
        : m_services(services)
    {
    }
    void ProjectionChange(int part, ContentKind kind) override
    {
        if (m_services.projection)
            m_services.projection->ProjectionChange(part, kind);
    }

private:
    ConsoleServices& m_services;
};

class NoProjection : public ProjectionPort {
public:
    void ProjectionChange(int, ContentKind) override { }
};

bool openDocument(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

// An empty Bible and an information module that reads no files, for a console without the program's modules.
struct forControl::OwnModules {
    explicit OwnModules(ConsoleServices& s)
        : bible(s.folders)
        , calendar(s.folders, s.store, s.messages, [] { return QDate::currentDate(); })
        , verses(s.folders, s.store, s.messages)
        , information(calendar, verses, s.store, s.messages, timer, projection)
    {
    }
    modBible bible;
    modCalendar calendar;
    modVerses verses;
    QtRotationTimer timer;
    NoProjection projection;
    InformationDisplay information;
};

forControl::forControl(ConsoleServices services, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_services(services)
{
    setObjectName(u"forControl"_s);
    setWindowTitle(u"Versalum"_s);
    QFont font(u"Tahoma"_s);
    font.setPointSizeF(8.25);
    setFont(font);
    // The classic size is the default and the smallest; the operator may enlarge or maximise the console.
    setMinimumSize(ConsoleLayout::Classic);
    resize(ConsoleLayout::Classic);
    m_timedBox = [](QWidget* owner, const QString& text, const QString& title, int seconds) {
        return MsgBoxEx(owner, text, UserMessages::Buttons::Ok, title, seconds);
    };
    m_runAbout = [](QDialog* box) { box->exec(); };
    if (!m_services.bible || !m_services.information)
        m_own = std::make_unique<OwnModules>(m_services);
    m_information = m_services.information ? m_services.information : &m_own->information;
    m_panelProjection = std::make_unique<PortProjection>(m_services);
    m_songSelection = std::make_unique<SongSelection>(m_services.messages);
    m_songSelection->setLibrary(m_services.songs);
    m_commands = std::make_unique<OperatorCommands>(static_cast<ConsoleActions&>(*this), *m_songSelection);
    buildFrame();
    buildHiddenControls();
    buildMenuAndHeadings();
    relayout();
    // Key preview: the console sees every key before the focused control does.
    qApp->installEventFilter(this);
}

forControl::~forControl()
{
    // A key typed but not saved is stored now, while the console is whole; then the panel stops watching
    // its boxes, whose focus changes during the teardown must not reach back into a half-destroyed console.
    if (m_songPanel) {
        m_songPanel->saveKeyBox();
        m_songPanel->detachFilters();
    }
    hide();
    qApp->removeEventFilter(this);
    if (m_dispatcherProjection)
        m_dispatcherProjection->dispatcher().removeSource(m_songSelection.get());
    m_commands.reset();
    // The panel mirrors the song selection and may still hear from its boxes while it goes: it goes first.
    delete m_songPanel;
    m_songPanel = nullptr;
    // The other panels may run on the console's own modules (m_own), which are gone by the time QWidget's
    // destructor deletes the children: they go while those modules still exist.
    delete m_informationPanel;
    m_informationPanel = nullptr;
    delete m_scripturePanel;
    m_scripturePanel = nullptr;
}

void forControl::setSongLibrary(SongLibraryPort* songs)
{
    m_services.songs = songs;
    m_songSelection->setLibrary(songs);
}

void forControl::attachProjection(ProjectionDispatcher& dispatcher, ProjectionState& state)
{
    m_dispatcherProjection = std::make_unique<DispatcherProjection>(dispatcher, state);
    m_services.projection = m_dispatcherProjection.get();
    dispatcher.addSource(m_songSelection.get());
    m_commands->attachDispatcher(dispatcher);
    ProjectionHooks& hooks = state.hooks;
    hooks.activePanel = [this] { return ActivePanel; };
    hooks.rotationRunning = [this] { return m_information->rotationRunning(); };
    hooks.stopRotation = [this] { stopAutomaticDisplay(); };
    hooks.textWindowOpen = [this] { return TextWindowOpen; };
    hooks.blackScreenOption = [this] { return m_services.settings.BlackScreen; };
    // What a blank does to the song panel is decided in cmdBack_Click, with or without a projection.
    hooks.resetSongButtons = nullptr;
    hooks.moveFocusAfterBlank = [this](Panel panel) {
        switch (panel) {
        case Panel::Song: m_songPanel->focusAfterBlank(); break;
        case Panel::Scripture: m_scripturePanel->cmdUpdate->setFocus(); break;
        case Panel::Information: cboText->setFocus(); break;
        }
    };
}

void forControl::buildFrame()
{
    picArea = named(new QWidget(this), u"picArea"_s);
    placeTw(picArea, 75, 30, 14415, 9915);

    QFont tabFont(u"Tahoma"_s, 9);
    tabFont.setBold(true);
    const std::array<QString, 3> tabCaptions = {u"Song"_s, u"Scripture"_s, u"Information"_s};
    const std::array<std::pair<int, int>, 3> tabPlaces = {{{15, 60}, {7995, 60}, {7995, 7440}}};
    for (int i = 0; i < 3; ++i) {
        cmdTab[i] = named(new ThemedButton(tabCaptions[i], picArea), u"cmdTab%1"_s.arg(i));
        cmdTab[i]->setFont(tabFont);
        placeTw(cmdTab[i], tabPlaces[i].first, tabPlaces[i].second, 1695, 450);
        connect(cmdTab[i], &QPushButton::clicked, this, [this, i] { cmdTab_Click(i); });
    }

    m_songPanel = new SongPanel(m_services, *m_songSelection, picArea);
    connect(m_songPanel, &SongPanel::notesShown, this, &forControl::showNotes);
    connect(m_songPanel, &SongPanel::searchModeChanged, this, &forControl::songPanelSearchMode);
    connect(m_songPanel, &SongPanel::blankRequested, this, [this] { cmdBack_Click(0); });
    connect(m_songPanel, &SongPanel::activePanelFocusRequested, this, &forControl::focusActivePanel);

    ScriptureHooks hooks;
    hooks.projection = m_panelProjection.get();
    hooks.messages = &m_services.messages;
    hooks.automaticDisplayRunning = [this] { return m_information->rotationRunning(); };
    hooks.stopAutomaticDisplay = [this] { stopAutomaticDisplay(); };
    hooks.clearSongMarking = [this] { m_songSelection->clearMarking(); };
    hooks.topLevelWindows = m_services.topLevelWindows;
    hooks.consoleFrame = [this] { return frameGeometry(); };
    hooks.keystrokesWidth = [this] { return m_keys ? m_keys->frameGeometry().width() : 0; };
    hooks.singleMonitorMode = [this] { return SingleMonitorMode; };
    hooks.addVerseToRotation = [this] {
        // The console's own stand-in module has no data folder to write to.
        if (!m_own)
            m_information->verses().AddVerse(
                m_scripturePanel->navigation.VerseReference, m_scripturePanel->navigation.VerseText);
    };
    const modBible& bible = m_services.bible ? *m_services.bible : m_own->bible;
    m_scripturePanel = m_services.navigation
        ? new ScripturePanel(bible, *m_services.navigation, std::move(hooks), picArea)
        : new ScripturePanel(bible, std::move(hooks), picArea);
    // The frame drawn around the lists and the history in the panel's heading colour.
    auto* frame = new ConsoleShape(u"shpScripture"_s, m_scripturePanel);
    m_scripturePanel->placeOnPanel(frame, 60, 60, 4130, 3990, {0, 1, 0, ScripturePanel::ListsShare});
    frame->lower();
    m_informationPanel = new InformationPanel(*m_information, picArea, picArea);
    m_informationPanel->setShiftDown([this] { return ShiftDown; });
    cboText = m_informationPanel->cboText;
    picView = {m_songPanel, m_scripturePanel, m_informationPanel};
    placeTw(picView[0], 15, 480, 7890, 9390);
    placeTw(picView[1], 7995, 480, 4245, 6855);
    placeTw(picView[2], 7995, 7860, 4245, 2010);

    cmdBack[0] = named(new ThemedButton(u"&Blank Screen"_s, picArea), u"cmdBack0"_s);
    placeTw(cmdBack[0], 1710, 90, 6200, 345);
    cmdBack[1] = named(new ThemedButton(u"Blac&k Screen"_s, picArea), u"cmdBack1"_s);
    placeTw(cmdBack[1], 9690, 90, 2070, 345);
    connect(cmdBack[0], &QPushButton::clicked, this, [this] { m_commands->blank(); });
    connect(cmdBack[1], &QPushButton::clicked, this, [this] { m_commands->black(); });
    cmdMenu = named(new ThemedButton(u"\u2026"_s, picArea), u"cmdMenu"_s);
    QFont menuFont(u"Arial Black"_s, 9);
    menuFont.setPointSizeF(9.75);
    menuFont.setBold(true);
    cmdMenu->setFont(menuFont);
    placeTw(cmdMenu, 11850, 90, 375, 345);

    connect(cmdMenu, &QPushButton::clicked, this, [this] { m_menu->popup(this); });
    cmdToggle = named(new QPushButton(u"Toggle"_s, picArea), u"cmdToggle"_s);
    placeTw(cmdToggle, 9690, 7440, 1050, 375);
    cmdToggle->hide();

    picPattern = named(new QFrame(picArea), u"picPattern"_s);
    picPattern->setAutoFillBackground(true);
    picPattern->setFrameShape(QFrame::Box);
    placeTw(picPattern, 7995, 7440, 4245, 2430);
    txtPattern = named(new QPlainTextEdit(picPattern), u"txtPattern"_s);
    txtPattern->setReadOnly(true);
    placeTw(txtPattern, 60, 60, 4125, 2310);
    txtPattern->viewport()->installEventFilter(this);
    picPattern->hide();
}

// Controls beyond the right edge: never seen, but enabled, so their access keys work.
void forControl::buildHiddenControls()
{
    int left = 14670;
    auto place = [&](QWidget* w) {
        placeTw(w, left, 120, 600, 300);
        left += 660;
    };
    const std::array<QString, 4> extraCaptions = {QString(), u"&Next verse"_s, u"&Previous verse"_s, u"&Show verse"_s};
    for (int i = 1; i <= 3; ++i) {
        cmdExtra[i] = named(new ThemedButton(extraCaptions[i], this), u"cmdExtra%1"_s.arg(i));
        place(cmdExtra[i]);
        connect(cmdExtra[i], &QPushButton::clicked, this, [this, i] { cmdExtra_Click(i); });
    }
    cmdFavx = named(new QPushButton(u"Favor&ite"_s, this), u"cmdFavx"_s);
    place(cmdFavx);
    connect(cmdFavx, &QPushButton::clicked, this, [this] { m_songPanel->focusFavorites(); });
    cmdSetSearch = named(new QPushButton(u"Search"_s, this), u"cmdSetSearch"_s);
    place(cmdSetSearch);
    connect(cmdSetSearch, &QPushButton::clicked, this, [this] { m_songPanel->focusSearch(); });
    cmdSetQuick = named(new QPushButton(u"Scripture Quick Select (B C V)"_s, this), u"cmdSetQuick"_s);
    place(cmdSetQuick);
    connect(cmdSetQuick, &QPushButton::clicked, this, [this] { focusQuickSelect(); });
}

// The size the operator left the console at, never below its smallest nor beyond the monitor it opens on (a
// size kept from a larger monitor); maximised again when it was.
void forControl::restoreSize(const QPoint& at)
{
    const InterfaceSettings& s = m_services.settings;
    if (s.ConsoleWidth > 0 && s.ConsoleHeight > 0) {
        QSize wanted(Twips::toPixels(s.ConsoleWidth), Twips::toPixels(s.ConsoleHeight));
        if (const QScreen* screen = QGuiApplication::screenAt(at + QPoint(1, 1)))
            wanted = wanted.boundedTo(screen->availableGeometry().size());
        resize(wanted.expandedTo(minimumSize()));
    }
    // A resize before the first show would take the maximised state away again: it is set when shown.
    m_maximiseOnShow = s.ConsoleMaximized;
}

void forControl::Form_Load(const QString& commandLine, bool singleMonitorMode)
{
    try {
        // Give the monitors time to wake, unless started with "FAST".
        const int delay = commandLine.trimmed() == u"FAST"_s ? 0 : StartupDelayMinutes;
        if (delay > 0)
            m_timedBox(this,
                u"If the monitors are powered up and ready, then click the OK button; otherwise, please wait "
                u"until this dialog box closes."_s,
                u"Monitor Delay"_s, delay * 60);
        // Placement.
        SingleMonitorMode = singleMonitorMode;
        m_scripturePanel->hooks().programDataFolder = m_services.folders.ProgramDataFolder;
        relayout();
        if (singleMonitorMode) {
            const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                  : QRect(0, 0, 1920, 1080);
            move(screen.width() - width(), screen.height() - 50 - height());
        } else {
            const QPoint at(Twips::toPixels(m_services.settings.X), Twips::toPixels(m_services.settings.Y));
            restoreSize(at);
            move(at);
        }
        // Nothing is on the screen yet.
        m_scripturePanel->navigation.FirstStepShowsVerse = true;
        m_songSelection->startFresh();
        ShiftDown = CtrlDown = AltDown = false;
        // Buttons that wait for content.
        for (const QString& name :
            {u"cmdScroll0"_s, u"cmdScroll1"_s, u"cmdUpdate"_s, u"cmdShowMessage"_s, u"cmdShowVerses"_s,
                u"cmdShowEvents"_s, u"cmdShowPrayers"_s, u"cmdSkip"_s, u"cmdHold"_s, u"cmdReset"_s})
            setEnabledByName(name, false);
        // The song notes cover the information panel's tab place.
        picPattern->move(cmdTab[2]->pos());
        SwitchTab(Panel::Song);
        // The song panel's search controls hidden, its list in place, its captions.
        cmdToggle->hide();
        m_songPanel->prepareForLoad();
        // Tool tips, scrolling, font size and the top buttons from the interface settings.
        SetTTT(this, m_services.settings.ToolTips);
        m_informationPanel->setToolTipsOn(m_services.settings.ToolTips);
        m_scripturePanel->setAutoScroll(m_services.settings.AutoScroll);
        ChangeFontSize();
        SetTopButtons();
        // The song library.
        if (m_services.songs && !m_services.songs->loadLibrary()) {
            emit closing();
            return;
        }
        m_songPanel->FillSongNumberLists();
        // The song history starts empty.
        m_songSelection->clearHistory();
        // Button looks.
        for (ThemedButton* button : findChildren<ThemedButton*>()) {
            button->setButtonStyle(m_services.settings.ButtonStyle);
            button->setButtonShape(
                isTabButton(button->objectName()) ? m_services.settings.TabShape : m_services.settings.ButtonShape);
        }
        // The calendar events and the rotation verses.
        if (!m_own) {
            m_information->calendar().ReadCalendar();
            m_information->verses().ensureCurrentTheme();
            m_information->verses().ReadVerse();
        }
        // The book list, its first book selected; the cross references follow the selection.
        m_scripturePanel->crossReferences.CrossRefFollow = true;
        m_scripturePanel->fillBookList();
        update();
    } catch (const std::exception& error) {
        m_services.messages.report(u"Form_Load"_s, u"forControl"_s, error);
    }
}

void forControl::setEnabledByName(const QString& name, bool enabled)
{
    if (QWidget* w = child<QWidget>(name))
        w->setEnabled(enabled);
}

void forControl::paintPanel(Panel panel, bool active)
{
    const InterfaceColors& c = m_services.colors;
    const int back = active ? c[InterfaceColor::ActiveColor] : c[InterfaceColor::InactiveColor];
    const int text = active ? c[InterfaceColor::ActiveColorText] : c[InterfaceColor::InactiveColorText];
    const auto index = std::size_t(panel);
    setBackground(picView[index], back);
    cmdTab[index]->setColors(back, text);
}

void forControl::paintHeadings(Panel panel, bool active)
{
    const HeadingOwner owner = panel == Panel::Song ? HeadingOwner::Song : HeadingOwner::Scripture;
    const int color = m_services.colors[active ? InterfaceColor::ActiveColorText : InterfaceColor::InactiveColorText];
    for (QLabel* label : findChildren<QLabel*>())
        if (headingOwner(label->objectName()) == owner)
            setLabelColor(label, color);
    for (ConsoleShape* shape : findChildren<ConsoleShape*>())
        if (headingOwner(shape->objectName()) == owner)
            shape->setBorderColor(vbColor(color));
}

void forControl::SwitchTab(Panel n)
{
    try {
        SongPanel& song = *m_songPanel;
        ScripturePanel& bible = *m_scripturePanel;
        InformationPanel& info = *m_informationPanel;
        // The panel that was active.
        switch (ActivePanel) {
        case Panel::Song:
            paintHeadings(Panel::Song, false);
            song.setPartButtonsEnabled(false);
            break;
        case Panel::Scripture: paintHeadings(Panel::Scripture, false); break;
        case Panel::Information: info.setPanelActive(false); break;
        }
        bible.lstCross->setEnabled(false);
        bible.lstCrossExit->setEnabled(false);
        paintPanel(ActivePanel, false);
        song.updateResetButton();
        // The scripture panel enables its arrows and "Show Verse" only while it is the active one.
        ActivePanel = n;
        song.setActivePanel(n);
        bible.setActivePanel(n);
        info.lstEvents->setEnabled(false);
        // The new one.
        switch (n) {
        case Panel::Song:
            song.setPartButtonsEnabled(true);
            paintHeadings(Panel::Song, true);
            song.focusTitles();
            break;
        case Panel::Scripture:
            song.disableSelectButtons();
            if (bible.crossReferences.CrossRefFollow) {
                bible.lstBook->setFocus();
            } else {
                bible.lstCross->setEnabled(true);
                bible.lstCross->setFocus();
            }
            paintHeadings(Panel::Scripture, true);
            bible.lstCross->setEnabled(true);
            bible.lstCrossExit->setEnabled(true);
            break;
        case Panel::Information:
            picView[2]->raise();
            song.disableSelectButtons();
            info.setPanelActive(true);
            if (cboText->currentIndex() == InformationDisplay::MessageKind
                || cboText->currentIndex() == InformationDisplay::PrayersKind)
                cboText->setFocus();
            break;
        }
        paintPanel(n, true);
    } catch (const std::exception& error) {
        m_services.messages.report(u"SwitchTab"_s, u"forControl"_s, error);
    }
}

void forControl::cmdTab_Click(int index)
{
    const Panel panel = Panel(index);
    if (panel != ActivePanel)
        SwitchTab(panel);
    switch (panel) {
    case Panel::Song: m_songPanel->focusCycle(); break;
    case Panel::Scripture:
        if (m_scripturePanel->crossReferences.CrossRefClicked)
            m_scripturePanel->lstCross->setFocus();
        else
            m_scripturePanel->cmdUpdate->setFocus();
        break;
    case Panel::Information: cboText->setFocus(); break;
    }
}

void forControl::focusActivePanel()
{
    switch (ActivePanel) {
    case Panel::Song: break;
    case Panel::Scripture: m_scripturePanel->cmdUpdate->setFocus(); break;
    case Panel::Information: cboText->setFocus(); break;
    }
}

void forControl::showNotes(const QString& notesText)
{
    picPattern->hide();
    if (!notesText.isEmpty()) {
        txtPattern->setPlainText(notesText);
        picPattern->show();
        picPattern->raise();
    }
}

void forControl::songPanelSearchMode(bool on)
{
    cmdMenu->setEnabled(!on);
}

void forControl::SetTopButtons()
{
    try {
        const InterfaceSettings& s = m_services.settings;
        const InterfaceColors& c = m_services.colors;
        m_songPanel->setShowSongKey(s.ShowSongKey, Settings::ShowKeyOnProjector.read(m_services.store));

        cmdBack[0]->setColors(
            c[InterfaceColor::BlankButtonBackgroundColor], c[InterfaceColor::BlankButtonForegroundColor]);
        if (s.BlackScreen) {
            cmdBack[1]->setColors(
                c[InterfaceColor::BlackButtonBackgroundColor], c[InterfaceColor::BlackButtonForegroundColor]);
            cmdBack[1]->setText(u"Blac&k Screen"_s);
            cmdBack[1]->setToolTip(s.ToolTips ? u" Show black screen (Alt-K). "_s : QString());
        } else {
            cmdBack[1]->setColors(
                c[InterfaceColor::BlankButtonBackgroundColor], c[InterfaceColor::BlankButtonForegroundColor]);
            cmdBack[1]->setText(u"Blan&k Screen"_s);
            cmdBack[1]->setToolTip(s.ToolTips ? u" Hide all text (Alt-K). "_s : QString());
        }

        // Without the cross-reference files the panel keeps the preview.
        m_scripturePanel->setShowCrossReferences(s.XRefButton);
    } catch (const std::exception& error) {
        m_services.messages.report(u"SetTopButtons"_s, u"forControl"_s, error);
    }
}

void forControl::ChangeFontSize()
{
    const int fontSize = m_services.settings.FontSizeNormal;
    for (const QString& name :
        {u"lstTitle"_s, u"lstVerses"_s, u"lstChoruses"_s, u"lstBook"_s, u"lstChap"_s, u"lstVerse"_s, u"txtVerse"_s,
            u"lstSearch"_s, u"txtMessage"_s, u"cboNumber0"_s, u"cboNumber1"_s, u"cboNumber2"_s, u"txtSearch"_s,
            u"txtInput"_s, u"txtKey"_s, u"lstCross"_s, u"lstCrossExit"_s, u"lstEvents"_s, u"txtPrayers"_s,
            u"lstBibleSearch"_s, u"cboHistory"_s, u"cboFav"_s, u"cboVerseHistory"_s}) {
        if (QWidget* w = child<QWidget>(name)) {
            QFont f = w->font();
            f.setPointSize(fontSize);
            w->setFont(f);
        }
    }
    // A larger font needs a larger console for the lists to show as much: its smallest size grows with the
    // font, within the screen it is on, and the window with it.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() - (frameGeometry().size() - size()) : QSize();
    setMinimumSize(ConsoleLayout::minimumSize(fontSize, available));
    if (!isMaximized() && !isFullScreen())
        resize(size().expandedTo(minimumSize()));
    // The boxes take the height of a line of their new font.
    m_songPanel->fitToSize(true);
    m_scripturePanel->fitToSize(true);
    m_informationPanel->fitToSize(true);
}

void forControl::UpdateFormColors()
{
    try {
        const InterfaceColors& c = m_services.colors;
        using namespace InterfaceColor;
        // Panels and tabs.
        for (const Panel p : {Panel::Song, Panel::Scripture, Panel::Information})
            paintPanel(p, p == ActivePanel);
        // The window.
        setBackground(this, c[FormColor]);
        setBackground(picArea, c[FormColor]);
        // Every control by kind.
        for (QLabel* label : findChildren<QLabel*>())
            setLabelColor(
                label, c[headingIsActive(label->objectName(), ActivePanel) ? ActiveColorText : InactiveColorText]);
        if (ActivePanel != Panel::Information)
            for (ConsoleShape* shape : findChildren<ConsoleShape*>())
                shape->setBorderColor(vbColor(
                    c[headingIsActive(shape->objectName(), ActivePanel) ? ActiveColorText : InactiveColorText]));
        QList<QWidget*> boxes;
        for (QWidget* w : findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
                || qobject_cast<QListWidget*>(w) || qobject_cast<QComboBox*>(w))
                boxes.append(w);
        for (QWidget* w : boxes) {
            const ColorPair pair = textBoxColors(w->objectName());
            setTextColors(w, c[pair.text], c[pair.background]);
        }
        for (ThemedButton* b : findChildren<ThemedButton*>()) {
            if (isTabButton(b->objectName()) && b->objectName().startsWith(u"cmdTab"_s))
                continue;
            const ColorPair pair = pushButtonColors(b->objectName());
            b->setColors(c[pair.background], c[pair.text]);
        }
        // The part buttons keep the marks of the parts shown.
        m_songPanel->UpdateSongButton(0);
        m_scripturePanel->setTypingColors(c[TypingColor], c[TypingBackgroundColor]);
        m_scripturePanel->setCrossRefColors(
            vbColor(c[CrossReferenceButtonBackgroundColor]), vbColor(c[CrossReferenceButtonText]));
        setTextColors(picPattern, c[TextColor], c[TextBackgroundColor]);
        setBackground(picPattern, c[TextBackgroundColor]);
        SetTopButtons();
    } catch (const std::exception& error) {
        m_services.messages.report(u"UpdateFormColors"_s, u"forControl"_s, error);
    }
}

void forControl::ShowControlPanel(bool startAutomaticDisplay)
{
    try {
        if (std::exchange(m_maximiseOnShow, false))
            setWindowState(windowState() | Qt::WindowMaximized);
        show();
        raise();
        activateWindow();
        InformationDisplay& display = *m_information;
        InformationPanel& info = *m_informationPanel;
        display.loadStoredTexts();
        info.loadTexts();
        if (!startAutomaticDisplay) {
            SwitchTab(Panel::Song);
            return;
        }
        const int a = display.AutoShow();
        if (a <= 0) {
            cboText->setCurrentIndex(InformationDisplay::MessageKind);
            info.cboText_Click();
            return;
        }
        const int kind = a - 1;
        SwitchTab(Panel::Information);
        cboText->setCurrentIndex(kind);
        info.cboText_Click();
        if (!info.showButtonEnabled(kind)) {
            SwitchTab(Panel::Song);
            return;
        }
        const int answer = m_timedBox(this, InformationDisplay::bypassText(a), InformationDisplay::BypassTitle, 5);
        if (answer == UserMessages::Ok) {
            if (kind == InformationDisplay::EventsKind) {
                SwitchTab(Panel::Information);
                cboText->setCurrentIndex(kind);
                info.cboText_Click();
            }
            SwitchTab(Panel::Song);
        } else {
            info.pressShowButton(kind);
        }
    } catch (const std::exception& error) {
        m_services.messages.report(u"ShowControlPanel"_s, u"forControl"_s, error);
    }
}

void forControl::stopAutomaticDisplay()
{
    m_information->stopRotation();
}

QString forControl::messageText() const
{
    m_informationPanel->storeTexts();
    return m_information->txtMessage;
}

QString forControl::prayerText() const
{
    m_informationPanel->storeTexts();
    return m_information->txtPrayers;
}

void forControl::buildMenuAndHeadings()
{
    MainMenuActions a;
    a.automaticDisplayRunning = [this] { return m_information->rotationRunning(); };
    a.stopAutomaticDisplay = [this] { stopAutomaticDisplay(); };
    a.blank = [this] { m_commands->blank(); };
    a.hideConsole = [this] { hide(); };
    a.activePanel = [this] { return ActivePanel; };
    a.shiftDown = [this] { return ShiftDown; };
    a.setProjectionVisible = m_services.setProjectionVisible;
    a.toggleKeystrokes = [this] { toggleKeystrokes(); };
    a.openDocument = openDocument;
    a.showAbout = [this] { showAbout(); };
    a.exit = [this] { close(); };
    // The song manager, hymnals, projector and interface settings, calendar editor, scripture rotation and
    // display text and file windows join the menu when they exist; until then their items stay disabled.
    m_menu = new MainMenu(std::move(a), m_services.folders.ProgramFolder, this);
    addRehearsalSwitch();

    HeadingActions h;
    h.titleHeadText = [this] {
        const QLabel* head = child<QLabel>(u"lblSongTitleHead"_s);
        return head ? head->text() : QString();
    };
    h.selectedTitle = [this] { return m_songPanel->selectedTitle(); };
    h.selectedSongFile = [this] {
        return m_songSelection->hasSong() ? m_services.songs->songFilePath(m_songSelection->CurrentSong()) : QString();
    };
    h.openDocument = openDocument;
    h.allTitles = [this] { return m_songPanel->titles(); };
    h.addSongHistory = [this] { m_songPanel->UpdateListHistory(); };
    h.verseReference = [this] { return m_scripturePanel->navigation.clipboardReference(); };
    h.addVerseHistory = [this] { m_scripturePanel->navigation.UpdateVerseHistory(); };
    h.verseHistoryText = [this] { return m_scripturePanel->navigation.historyClipboardText(); };
    h.addVerseToRotation = [this] {
        if (const auto& add = m_scripturePanel->hooks().addVerseToRotation)
            add();
    };
    m_headings = new HeadingLabels(std::move(h), this);
    m_headings->attach(this);
}

// A rehearsal puts nothing into the song usage logs, so the usage report counts services only. The switch is
// off at every start and the console says "REHEARSAL" while it is on, so it is never left on unseen.
void forControl::addRehearsalSwitch()
{
    auto* action = new QAction(u"Rehearsa&l (no song usage log)"_s, m_menu->mnuX);
    action->setObjectName(u"mnuRehearsal"_s);
    action->setCheckable(true);
    m_menu->mnuX->insertAction(m_menu->item(MainMenu::Disable), action);
    auto* label = named(new QLabel(u"REHEARSAL"_s, picArea), u"lblRehearsal"_s);
    // On the verse list's heading row, clear of the screen buttons.
    m_frameLabels.push_back({label, 5600, 3865, 2000, 255, true});
    relayout();
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(u"QLabel { background: #b35900; color: white; border-radius: 4px; font-weight: bold; }"_s);
    label->hide();
    connect(action, &QAction::toggled, m_songSelection.get(), &SongSelection::setRehearsal);
    connect(m_songSelection.get(), &SongSelection::rehearsalChanged, this, [action, label](bool on) {
        action->setChecked(on);
        label->setVisible(on);
    });
}

QLabel* forControl::addStatusLabel(const QString& name)
{
    auto* label = named(new QLabel(picArea), name);
    m_frameLabels.push_back({label, 7990, 90, 1620, 345, false});
    relayout();
    label->hide();
    return label;
}

forKeys* forControl::keystrokesWindow() const
{
    return m_keys.data();
}

void forControl::toggleKeystrokes()
{
    try {
        if (KeystrokesOpen && m_keys) {
            m_keys->close();
            return;
        }
        auto* keys = new forKeys(this);
        keys->setAttribute(Qt::WA_DeleteOnClose);
        try {
            keys->Form_Load(m_services.folders.ProgramDataFolder);
        } catch (...) {
            delete keys;
            throw;
        }
        connect(keys, &forKeys::closed, this, [this] { KeystrokesOpen = false; });
        const forAb* ab = m_scripturePanel->abbreviationWindow();
        const int abWidth = ab ? ab->frameGeometry().width() : 0;
        keys->placeBeside(frameGeometry(), abWidth, SingleMonitorMode);
        m_keys = keys;
        KeystrokesOpen = true;
        keys->show();
        keys->placeBeside(frameGeometry(), abWidth, SingleMonitorMode); // its frame is known only now
    } catch (const std::exception& error) {
        m_services.messages.report(u"mnuX_Click"_s, u"forControl"_s, error);
    }
}

void forControl::showAbout()
{
    forAbout about(this);
    about.Init(this, u"Versalum"_s);
    m_runAbout(&about);
}

void forControl::cmdExtra_Click(int index)
{
    switch (routeExtraButton(index, ActivePanel)) {
    case ExtraRoute::Cycle: m_commands->cycleSong(); break;
    case ExtraRoute::ScrollNext: m_commands->stepVerse(true); break;
    case ExtraRoute::ScrollPrevious: m_commands->stepVerse(false); break;
    case ExtraRoute::Update: m_commands->showSelectedVerse(); break;
    case ExtraRoute::None: break;
    }
}

// ---------------------------------------------------------------- the commands carried out on the panels

void forControl::switchPanel(Panel panel)
{
    SwitchTab(panel);
}

bool forControl::cycleSong()
{
    return m_songPanel->pressCycle();
}

bool forControl::showSongPart(PartKind kind, int number)
{
    return m_songPanel->pressPartButton(kind, number);
}

void forControl::chooseSong(const QString& title)
{
    m_songPanel->selectTitle(title);
}

bool forControl::stepVerse(bool forward)
{
    return m_scripturePanel->pressScroll(forward);
}

QString forControl::typeReference(const QString& reference)
{
    return m_scripturePanel->enterReference(reference);
}

bool forControl::selectReference(const QString& reference)
{
    return m_scripturePanel->selectReference(reference);
}

bool forControl::showSelectedVerse()
{
    return m_scripturePanel->pressShowVerse();
}

bool forControl::skipRotation()
{
    return m_informationPanel->pressSkip();
}

void forControl::screenButton(int index)
{
    cmdBack_Click(index);
}

void forControl::chooseInformation(int kind, const std::optional<QString>& message)
{
    m_informationPanel->choose(kind, message);
}

bool forControl::showInformation(int kind)
{
    return m_informationPanel->pressShowButton(kind);
}

void forControl::cmdBack_Click(int index)
{
    try {
        if (ProjectionPort* projection = m_services.projection) {
            if (projection->automaticDisplayRunning())
                projection->stopAutomaticDisplay();
            // A paused rotation stops too: its Resume must not bring a verse back onto a blank or black screen.
            stopAutomaticDisplay();
            projection->cmdBack_Click(index);
        }
        // The parts shown before the blank are no longer on the screen.
        if (ActivePanel == Panel::Song)
            m_songPanel->ResetSongButtons();
    } catch (const std::exception& error) {
        m_services.messages.report(u"cmdBack_Click"_s, u"forControl"_s, error);
    }
}

bool forControl::handleFormKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    ShiftDown = mods & Qt::ShiftModifier;
    CtrlDown = mods & Qt::ControlModifier;
    AltDown = mods & Qt::AltModifier;
    FormKeyInput in;
    in.key = event->key();
    in.shift = ShiftDown;
    in.ctrl = CtrlDown;
    in.alt = AltDown;
    in.keypad = mods & Qt::KeypadModifier;
    in.activePanel = ActivePanel;
    in.verseCount = m_songSelection->SongVerseCount();
    in.chorusCount = m_songSelection->SongChorusCount();
    in.serviceOpen = ServiceOrderOpen;
    const FormKeyAction action = routeFormKey(in);
    m_scripturePanel->crossReferences.keyPressed();
    switch (action.kind) {
    case FormKeyAction::NextPanel: SwitchTab(nextPanel(ActivePanel)); break;
    case FormKeyAction::PreviousPanel: SwitchTab(previousPanel(ActivePanel)); break;
    case FormKeyAction::ShowVerse: m_commands->showPart(PartKind::Verse, action.part); break;
    case FormKeyAction::ShowChorus: m_commands->showPart(PartKind::Chorus, action.part); break;
    case FormKeyAction::ServiceNext: m_commands->stepService(true); break;
    case FormKeyAction::ServicePrevious: m_commands->stepService(false); break;
    case FormKeyAction::ServiceOrder:
    case FormKeyAction::AddToService: emit serviceKeyPressed(action.kind); break;
    case FormKeyAction::None: break;
    }
    return action.consumed();
}

bool forControl::altKSkips(const QKeyEvent* key) const
{
    const ThemedButton* skip = m_informationPanel->cmdSkip;
    return key->key() == Qt::Key_K && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier
        && ActivePanel == Panel::Information && skip->isVisible() && skip->isEnabled();
}

int forControl::informationKey(const QKeyEvent* key) const
{
    if (ActivePanel != Panel::Information
        || (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::AltModifier)
        return -1;
    switch (key->key()) {
    case Qt::Key_M: return InformationDisplay::MessageKind;
    case Qt::Key_E: return InformationDisplay::EventsKind;
    case Qt::Key_V: return InformationDisplay::VersesKind;
    case Qt::Key_Y: return InformationDisplay::PrayersKind;
    default: return -1;
    }
}

void forControl::focusQuickSelect()
{
    // Typed on another panel, the reference could be selected but never shown: Show Verse acts only on the
    // active scripture panel.
    if (ActivePanel != Panel::Scripture)
        SwitchTab(Panel::Scripture);
    // As the box's access key does: the box, emptied for a new reference, or its text selected when it has the
    // focus already, so the next reference replaces it.
    QLineEdit* box = m_scripturePanel->txtInput;
    if (box->hasFocus())
        box->selectAll();
    else
        box->setFocus(Qt::ShortcutFocusReason);
}

bool forControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPattern->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        picPattern->hide(); // txtPattern_DblClick
        return true;
    }
    const QEvent::Type type = event->type();
    // Alt+K belongs to both "Blac&k Screen" and "S&kip"; an ambiguous access key would press neither. While
    // Skip can act, the key is kept from the shortcuts and skips.
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this && altKSkips(static_cast<QKeyEvent*>(event))) {
        if (type == QEvent::KeyPress)
            m_commands->skipRotation();
        event->accept();
        return true;
    }
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt+Q is the quick-select box's from every panel (the keystroke list's "Finding things").
        if (key->key() == Qt::Key_Q && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
            if (type == QEvent::KeyPress)
                focusQuickSelect();
            event->accept();
            return true;
        }
        // The show keys of the information panel start their kind whatever kind the list is on: its own show
        // button, hidden then, would not take the key, and the list alone would switch without showing.
        const int kind = informationKey(key);
        if (kind >= 0 && cboText->currentIndex() != kind) {
            if (type == QEvent::KeyPress) {
                ShiftDown = key->modifiers() & Qt::ShiftModifier;
                m_commands->chooseInformation(kind);
                m_commands->showInformation(kind);
                ShiftDown = false;
            }
            event->accept();
            return true;
        }
    }
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Each key once: at the widget it is first delivered to.
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (w == first && w->window() == this) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (type == QEvent::KeyRelease) {
                ShiftDown = AltDown = CtrlDown = false;
                return false;
            }
            if (handleFormKey(key))
                return true;
            if (AltChords::handleKeyPress(this, w, key, [this](QAbstractButton* button) {
                    ShiftDown = true;
                    button->click();
                    ShiftDown = false;
                }))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void forControl::resizeEvent(QResizeEvent* event)
{
    relayout();
    QWidget::resizeEvent(event);
}

void forControl::relayout()
{
    if (!picArea || !m_songPanel || !m_scripturePanel || !m_informationPanel)
        return;
    const ConsoleLayout l = ConsoleLayout::forSize(size());
    const int song = l.songWidth;
    const int side = l.sideWidth;
    const int upper = l.scriptureHeight;
    const int lower = l.informationHeight;
    // A control at its classic twips, moved by (dx, dy) and grown by (dw, dh) pixels.
    auto place = [](QWidget* w, int left, int top, int width, int height, int dx, int dy, int dw, int dh) {
        w->setGeometry(Twips::toPixels(left) + dx, Twips::toPixels(top) + dy, Twips::toPixels(width) + dw,
            Twips::toPixels(height) + dh);
    };
    place(picArea, 75, 30, 14415, 9915, 0, 0, l.extra.width(), l.extra.height());
    place(picView[0], 15, 480, 7890, 9390, 0, 0, song, l.extra.height());
    place(picView[1], 7995, 480, 4245, 6855, song, 0, side, upper);
    place(picView[2], 7995, 7860, 4245, 2010, song, upper, side, lower);
    // Resized panels lay themselves out when they next show; a hidden console is laid out now as well.
    m_songPanel->fitToSize();
    m_scripturePanel->fitToSize();
    m_informationPanel->fitToSize();
    place(cmdTab[0], 15, 60, 1695, 450, 0, 0, 0, 0);
    place(cmdTab[1], 7995, 60, 1695, 450, song, 0, 0, 0);
    place(cmdTab[2], 7995, 7440, 1695, 450, song, upper, 0, 0);
    // The Blank bar spans the song panel's heading as it always has; the others keep their size.
    place(cmdBack[0], 1710, 90, 6200, 345, 0, 0, song, 0);
    place(cmdBack[1], 9690, 90, 2070, 345, song, 0, 0, 0);
    place(cmdMenu, 11850, 90, 375, 345, song + side, 0, 0, 0);
    place(cmdToggle, 9690, 7440, 1050, 375, song, upper, 0, 0);
    if (cboText->parentWidget() == picArea)
        place(cboText, 10800, 7440, 1305, 375, song + side, upper, 0, 0);
    // The song notes cover the information panel and its tab row.
    place(picPattern, 7995, 7440, 4245, 2430, song, upper, side, lower);
    place(txtPattern, 60, 60, 4125, 2310, 0, 0, side, lower);
    for (const FrameLabel& f : m_frameLabels)
        if (f.label)
            place(f.label, f.left, f.top, f.width, f.height, f.onVerseColumn ? l.titleWidth : song, 0, 0, 0);
    // The routing buttons stay beyond the right edge however wide the window is.
    int left = 14670;
    for (QWidget* w :
        {static_cast<QWidget*>(cmdExtra[1]), static_cast<QWidget*>(cmdExtra[2]), static_cast<QWidget*>(cmdExtra[3]),
            static_cast<QWidget*>(cmdFavx), static_cast<QWidget*>(cmdSetSearch), static_cast<QWidget*>(cmdSetQuick)}) {
        if (w)
            place(w, left, 120, 600, 300, l.extra.width(), 0, 0, 0);
        left += 660;
    }
}

void forControl::closeEvent(QCloseEvent* event)
{
    // Stored before the program's shutdown runs, not on the focus change that hiding brings later.
    if (m_songPanel)
        m_songPanel->saveKeyBox();
    emit closing();
    event->accept();
}
