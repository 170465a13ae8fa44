#include "console/widgets/forControl.h"

#include "app/DataFolders.h"
#include "app/ErrorReport.h"
#include "app/SettingsStore.h"
#include "console/DispatcherProjection.h"
#include "console/widgets/ConsoleParts.h"
#include "console/widgets/PlaceholderPanels.h"
#include "console/widgets/SongPanel.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "ui/MsgBoxEx.h"
#include "ui/ThemedButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace {

template <typename T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

void setTextColors(QWidget* w, int vbText, int vbBack)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, vbColor(vbText));
    pal.setColor(QPalette::Base, vbColor(vbBack));
    pal.setColor(QPalette::WindowText, vbColor(vbText));
    pal.setColor(QPalette::ButtonText, vbColor(vbText));
    pal.setColor(QPalette::Button, vbColor(vbBack));
    w->setPalette(pal);
}

void setBackground(QWidget* w, int vb)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, vbColor(vb));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setLabelColor(QLabel* label, int vb)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, vbColor(vb));
    label->setPalette(pal);
}

} // namespace

forControl::forControl(ConsoleServices services, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_services(services)
{
    setObjectName(u"forControl"_s);
    setWindowTitle(u"Versalum"_s);
    QFont font(u"Tahoma"_s);
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(Twips::toPixels(WidthTw), Twips::toPixels(HeightTw));
    m_timedBox = [](QWidget* owner, const QString& text, const QString& title, int seconds) {
        return MsgBoxEx(owner, text, UserMessages::Buttons::Ok, title, seconds);
    };
    buildFrame();
    buildHiddenControls();
    // Key preview: the console sees every key before the focused control does.
    qApp->installEventFilter(this);
}

forControl::~forControl()
{
    if (m_dispatcherProjection)
        m_dispatcherProjection->dispatcher().removeSource(m_songPanel);
}

void forControl::attachProjection(ProjectionDispatcher& dispatcher, ProjectionState& state)
{
    m_dispatcherProjection = std::make_unique<DispatcherProjection>(dispatcher, state);
    m_services.projection = m_dispatcherProjection.get();
    dispatcher.addSource(m_songPanel);
    ProjectionHooks& hooks = state.hooks;
    hooks.activePanel = [this] { return ActivePanel; };
    hooks.textWindowOpen = [this] { return TextWindowOpen; };
    hooks.songNumber = [this](int index) {
        return index >= 0 && index < 3 ? m_songPanel->cboNumber[std::size_t(index)]->currentText() : QString();
    };
    hooks.blackScreenOption = [this] { return m_services.settings.BlackScreen; };
    hooks.resetSongButtons = [this] { m_songPanel->ResetSongButtons(); };
    hooks.moveFocusAfterBlank = [this](int panel) {
        switch (panel) {
        case Panel::Song:
            if (m_songPanel->txtSearch->isEnabled())
                m_songPanel->txtSearch->setFocus();
            else
                m_songPanel->cmdCycle->setFocus();
            break;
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

    m_songPanel = new SongPanel(*this, picArea);
    m_scripturePanel = new ScripturePlaceholder(picArea);
    m_informationPanel = new InformationPlaceholder(picArea);
    picView = {m_songPanel, m_scripturePanel, m_informationPanel};
    placeTw(picView[0], 15, 480, 7890, 9390);
    placeTw(picView[1], 7995, 480, 4245, 6855);
    placeTw(picView[2], 7995, 7860, 4245, 2010);

    cmdBack[0] = named(new ThemedButton(u"&Blank Screen"_s, picArea), u"cmdBack0"_s);
    placeTw(cmdBack[0], 1710, 90, 6200, 345);
    cmdBack[1] = named(new ThemedButton(u"Blac&k Screen"_s, picArea), u"cmdBack1"_s);
    placeTw(cmdBack[1], 9690, 90, 2070, 345);
    for (int i = 0; i < 2; ++i)
        connect(cmdBack[i], &QPushButton::clicked, this, [this, i] { cmdBack_Click(i); });
    cmdMenu = named(new ThemedButton(u"\u2026"_s, picArea), u"cmdMenu"_s);
    QFont menuFont(u"Arial Black"_s, 9);
    menuFont.setPointSizeF(9.75);
    menuFont.setBold(true);
    cmdMenu->setFont(menuFont);
    placeTw(cmdMenu, 11850, 90, 375, 345);

    cboText = named(new QComboBox(picArea), u"cboText"_s);
    cboText->addItems({u"Message"_s, u"Events"_s, u"Verses"_s, u"Prayers"_s});
    placeTw(cboText, 10800, 7440, 1305, 375);
    connect(cboText, &QComboBox::activated, this, [this] { cboText_Click(); });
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
    connect(cmdFavx, &QPushButton::clicked, this, [this] { m_songPanel->cboFav->setFocus(); });
    cmdSetSearch = named(new QPushButton(u"Search"_s, this), u"cmdSetSearch"_s);
    place(cmdSetSearch);
    connect(cmdSetSearch, &QPushButton::clicked, this, [this] { m_songPanel->txtSearch->setFocus(); });
    cmdSetQuick = named(new QPushButton(u"Scripture Quick Select (B C V)"_s, this), u"cmdSetQuick"_s);
    place(cmdSetQuick);
    connect(cmdSetQuick, &QPushButton::clicked, this, [this] { m_scripturePanel->txtInput->setFocus(); });
    for (int b = 0; b < 3; ++b) {
        txtNum[b] = named(new QLineEdit(this), u"txtNum%1"_s.arg(b));
        place(txtNum[b]);
    }
    rtbText = named(new QTextEdit(this), u"rtbText"_s);
    place(rtbText);
    txtSong = named(new QPlainTextEdit(this), u"txtSong"_s);
    place(txtSong);
    txtChorus = named(new QPlainTextEdit(this), u"txtChorus"_s);
    place(txtChorus);
    txtTitle = named(new QLineEdit(this), u"txtTitle"_s);
    place(txtTitle);
    m_songPanel->cmdV[0] = named(new ThemedButton(u"V"_s, this), u"cmdV0"_s);
    place(m_songPanel->cmdV[0]);
    m_songPanel->cmdC[0] = named(new ThemedButton(u"C"_s, this), u"cmdC0"_s);
    place(m_songPanel->cmdC[0]);
    for (QWidget* w : {static_cast<QWidget*>(txtNum[0]), static_cast<QWidget*>(txtNum[1]),
             static_cast<QWidget*>(txtNum[2]), static_cast<QWidget*>(rtbText), static_cast<QWidget*>(txtSong),
             static_cast<QWidget*>(txtChorus), static_cast<QWidget*>(txtTitle)})
        w->setFocusPolicy(Qt::NoFocus);
}

void forControl::Form_Load(const QString& commandLine, bool singleMonitorMode)
{
    try {
        // 1. Give the monitors time to wake, unless started with "FAST".
        const int delay = commandLine.trimmed() == u"FAST"_s ? 0 : StartupDelayMinutes;
        if (delay > 0)
            m_timedBox(this,
                u"If the monitors are powered up and ready, then click the OK button; otherwise, please wait "
                u"until this dialog box closes."_s,
                u"Monitor Delay"_s, delay * 60);
        // 2.-3. Placement.
        placeTw(picArea, 75, 30, 14415, 9915);
        if (singleMonitorMode) {
            const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                  : QRect(0, 0, 1920, 1080);
            move(screen.width() - width(), screen.height() - 50 - height());
        } else {
            move(Twips::toPixels(m_services.settings.X), Twips::toPixels(m_services.settings.Y));
        }
        // 4. State resets.
        BlackShowing = false;
        FirstStepShowsVerse = true;
        m_songPanel->SongPanelTarget = true;
        ShiftDown = CtrlDown = AltDown = false;
        m_songPanel->SongPartKind.clear();
        ScreenBlank = true;
        // 5. Buttons that wait for content.
        for (const QString& name :
            {u"cmdScroll0"_s, u"cmdScroll1"_s, u"cmdUpdate"_s, u"cmdShowMessage"_s, u"cmdShowVerses"_s,
                u"cmdShowEvents"_s, u"cmdShowPrayers"_s, u"cmdSkip"_s, u"cmdHold"_s, u"cmdReset"_s})
            setEnabledByName(name, false);
        // 6.
        picPattern->move(cmdTab[2]->pos());
        // 7.
        SwitchTab(Panel::Song);
        // 8.
        cmdToggle->hide();
        m_songPanel->cmdSelectSong[0]->hide();
        m_songPanel->cmdSelectSong[1]->hide();
        placeTw(m_songPanel->lstTitle, Twips::fromPixels(m_songPanel->lstTitle->x()), 2220,
            Twips::fromPixels(m_songPanel->lstTitle->width()), 5925);
        // 9. Captions.
        for (int i = 1; i <= 14; ++i)
            m_songPanel->cmdV[i]->setText(QString::number(i));
        for (int i = 1; i <= 6; ++i)
            m_songPanel->cmdC[i]->setText(QString::number(i));
        for (int i = 0; i < 26; ++i)
            m_songPanel->cmdLetter[i]->setText(QString(QChar(u'A' + i)));
        // 10.
        ChangeFontSize();
        SetTopButtons();
        // 11. The song library.
        if (m_services.songs && !m_services.songs->loadLibrary()) {
            emit closing();
            return;
        }
        m_songPanel->FillSongNumberLists();
        // 12. Song number colours when none are stored.
        {
            const QString section = SettingsSection::Computer;
            const int f1 = m_services.store.readInt(section, u"Book 1 Fore Color"_s, 0);
            const int f2 = m_services.store.readInt(section, u"Book 2 Fore Color"_s, 0);
            const int b1 = m_services.store.readInt(section, u"Book 1 Back Color"_s, 0);
            const int b2 = m_services.store.readInt(section, u"Book 2 Back Color"_s, 0);
            if (f1 == 0 && f2 == 0 && b1 == 0 && b2 == 0)
                bookNumberColors
                    = defaultBookNumberColors(m_services.songs ? m_services.songs->bookName(1) : QString());
            else
                bookNumberColors = {f1, b1, f2, b2};
        }
        // 13.
        m_songPanel->cboHistory->clear();
        // 14. Button looks.
        for (ThemedButton* button : findChildren<ThemedButton*>()) {
            button->setButtonStyle(m_services.settings.ButtonStyle);
            button->setButtonShape(
                isTabButton(button->objectName()) ? m_services.settings.TabShape : m_services.settings.ButtonShape);
        }
        // 15.-16. Calendar, rotation and the book list are loaded by the information and scripture panels.
        // 17.
        CrossRefFollow = true;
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

void forControl::paintPanel(int panel, bool active)
{
    const InterfaceColors& c = m_services.colors;
    const int back = active ? c[InterfaceColor::ActiveColor] : c[InterfaceColor::InactiveColor];
    const int text = active ? c[InterfaceColor::ActiveColorText] : c[InterfaceColor::InactiveColorText];
    setBackground(picView[panel], back);
    cmdTab[panel]->setColors(back, text);
}

void forControl::paintHeadings(int panel, bool active)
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

void forControl::SwitchTab(int n)
{
    try {
        SongPanel& song = *m_songPanel;
        ScripturePlaceholder& bible = *m_scripturePanel;
        InformationPlaceholder& info = *m_informationPanel;
        // 1. The panel that was active.
        switch (ActivePanel) {
        case Panel::Song:
            paintHeadings(Panel::Song, false);
            song.setPartButtonsEnabled(false);
            break;
        case Panel::Scripture:
            paintHeadings(Panel::Scripture, false);
            bible.cmdScroll[0]->setEnabled(false);
            bible.cmdScroll[1]->setEnabled(false);
            bible.cmdUpdate->setEnabled(false);
            break;
        case Panel::Information:
            for (ThemedButton* b : {info.cmdShowMessage, info.cmdShowEvents, info.cmdShowVerses, info.cmdShowPrayers,
                     info.cmdHold, info.cmdSkip})
                b->setEnabled(false);
            info.txtMessage->setFocusPolicy(Qt::ClickFocus);
            info.txtPrayers->setFocusPolicy(Qt::ClickFocus);
            break;
        }
        bible.lstCross->setEnabled(false);
        bible.lstCrossExit->setEnabled(false);
        paintPanel(ActivePanel, false);
        // 2.
        song.cmdReset->setEnabled(!song.txtSearch->text().trimmed().isEmpty());
        // 3.
        ActivePanel = n;
        info.lstEvents->setEnabled(false);
        // 4. The new one.
        switch (n) {
        case Panel::Song:
            song.setPartButtonsEnabled(true);
            paintHeadings(Panel::Song, true);
            song.lstTitle->setFocus();
            FirstStepShowsVerse = true;
            break;
        case Panel::Scripture:
            bible.cmdScroll[0]->setEnabled(true);
            bible.cmdScroll[1]->setEnabled(true);
            bible.cmdUpdate->setEnabled(true);
            song.cmdSelectSong[0]->setEnabled(false);
            song.cmdSelectSong[1]->setEnabled(false);
            if (CrossRefFollow) {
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
            song.cmdSelectSong[0]->setEnabled(false);
            song.cmdSelectSong[1]->setEnabled(false);
            switch (cboText->currentIndex()) {
            case 0:
                info.cmdShowMessage->setEnabled(!info.txtMessage->toPlainText().isEmpty());
                cboText->setFocus();
                info.txtMessage->setFocusPolicy(Qt::StrongFocus);
                break;
            case 1:
                info.cmdShowEvents->setEnabled(EventCount >= 1);
                info.lstEvents->setEnabled(EventCount >= 1);
                info.cmdHold->setEnabled(EventCount >= 2);
                info.cmdSkip->setEnabled(EventCount >= 2);
                info.lstEvents->show();
                break;
            case 2:
                info.cmdShowVerses->setEnabled(RotationCount >= 1);
                info.cmdHold->setEnabled(RotationCount >= 2);
                info.cmdSkip->setEnabled(RotationCount >= 2);
                break;
            case 3:
                info.cmdShowPrayers->setEnabled(!info.txtPrayers->toPlainText().isEmpty());
                cboText->setFocus();
                info.txtPrayers->setFocusPolicy(Qt::StrongFocus);
                break;
            }
            FirstStepShowsVerse = true;
            break;
        }
        paintPanel(n, true);
    } catch (const std::exception& error) {
        m_services.messages.report(u"SwitchTab"_s, u"forControl"_s, error);
    }
}

void forControl::cmdTab_Click(int index)
{
    if (index != ActivePanel)
        SwitchTab(index);
    switch (index) {
    case Panel::Song: m_songPanel->cmdCycle->setFocus(); break;
    case Panel::Scripture:
        if (CrossRefClicked)
            m_scripturePanel->lstCross->setFocus();
        else
            m_scripturePanel->cmdUpdate->setFocus();
        break;
    case Panel::Information: cboText->setFocus(); break;
    }
}

// Shows the information display chosen in the list; the displays themselves come with the panel's work.
void forControl::cboText_Click()
{
    InformationPlaceholder& info = *m_informationPanel;
    const int entry = cboText->currentIndex();
    info.cmdShowMessage->setVisible(entry == 0);
    info.cmdShowEvents->setVisible(entry == 1);
    info.cmdShowVerses->setVisible(entry == 2);
    info.cmdShowPrayers->setVisible(entry == 3);
    info.txtMessage->setVisible(entry == 0);
    info.lstEvents->setVisible(entry == 1);
    info.txtPrayers->setVisible(entry == 3);
    if (ActivePanel == Panel::Information)
        SwitchTab(Panel::Information);
}

void forControl::focusByPanel(QWidget* songTarget)
{
    switch (ActivePanel) {
    case Panel::Song:
        if (songTarget)
            songTarget->setFocus();
        break;
    case Panel::Scripture: m_scripturePanel->cmdUpdate->setFocus(); break;
    case Panel::Information: cboText->setFocus(); break;
    }
}

void forControl::SetTopButtons()
{
    try {
        const InterfaceSettings& s = m_services.settings;
        const InterfaceColors& c = m_services.colors;
        SongPanel& song = *m_songPanel;
        for (QWidget* w : {static_cast<QWidget*>(song.txtKey), static_cast<QWidget*>(song.shpSong[1]),
                 static_cast<QWidget*>(song.lblSongKey), static_cast<QWidget*>(song.cmdKeyHelp)})
            w->setVisible(s.ShowSongKey);
        song.setShowKeyOnProjector(
            s.ShowSongKey && m_services.store.readBool(SettingsSection::Display, u"Show Key On Projector"_s, false));

        cmdBack[0]->setColors(
            c[InterfaceColor::BlankButtonBackgroundColor], c[InterfaceColor::BlankButtonForegroundColor]);
        placeTw(cmdBack[0], 1710, 90, 6200, 345);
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

        ScripturePlaceholder& bible = *m_scripturePanel;
        bible.txtVerse->setVisible(!s.XRefButton);
        bible.lstCross->setVisible(s.XRefButton);
        bible.lstCrossExit->setVisible(s.XRefButton);
        if (auto* head = child<QLabel>(u"lblBibleScriptureHead"_s))
            head->setText(s.XRefButton ? u"Cross Ref."_s : u"Verse"_s);
    } catch (const std::exception& error) {
        m_services.messages.report(u"SetTopButtons"_s, u"forControl"_s, error);
    }
}

void forControl::ChangeFontSize()
{
    const int size = m_services.settings.FontSizeNormal;
    for (const QString& name : {u"lstTitle"_s, u"lstVerses"_s, u"lstChoruses"_s, u"lstBook"_s, u"lstChap"_s,
             u"lstVerse"_s, u"txtVerse"_s, u"lstSearch"_s, u"txtMessage"_s, u"cboNumber0"_s, u"cboNumber1"_s,
             u"cboNumber2"_s, u"txtSearch"_s, u"txtInput"_s, u"txtKey"_s, u"lstCross"_s, u"lstCrossExit"_s}) {
        if (QWidget* w = child<QWidget>(name)) {
            QFont f = w->font();
            f.setPointSize(size);
            w->setFont(f);
        }
    }
}

void forControl::UpdateFormColors()
{
    try {
        const InterfaceColors& c = m_services.colors;
        using namespace InterfaceColor;
        // 1. Panels and tabs.
        for (int p = 0; p < Panel::Count; ++p)
            paintPanel(p, p == ActivePanel);
        // 2. The window.
        setBackground(this, c[FormColor]);
        setBackground(picArea, c[FormColor]);
        // 3. Every control by kind.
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
        show();
        raise();
        activateWindow();
        m_informationPanel->txtMessage->setPlainText(m_services.settings.Message);
        m_informationPanel->txtPrayers->setPlainText(m_services.settings.Prayer);
        if (!startAutomaticDisplay) {
            SwitchTab(Panel::Song);
            return;
        }
        const int a = AutoShow;
        if (a <= 0) {
            cboText->setCurrentIndex(0);
            cboText_Click();
            return;
        }
        SwitchTab(Panel::Information);
        cboText->setCurrentIndex(qMin(a, 4) - 1);
        cboText_Click();
        InformationPlaceholder& info = *m_informationPanel;
        const std::array<ThemedButton*, 4> showButtons
            = {info.cmdShowMessage, info.cmdShowEvents, info.cmdShowVerses, info.cmdShowPrayers};
        ThemedButton* show = showButtons[std::size_t(qMin(a, 4) - 1)];
        if (!show->isEnabled()) {
            SwitchTab(Panel::Song);
            return;
        }
        const std::array<QString, 4> kinds = {u"messages"_s, u"events"_s, u"verses"_s, u"prayers"_s};
        const int answer = m_timedBox(this,
            u"Click the OK button to bypass the automatic display of %1."_s.arg(kinds[std::size_t(qMin(a, 4) - 1)]),
            u"Bypass Auto Display"_s, 5);
        if (answer == UserMessages::Ok) {
            if (a == 2) {
                SwitchTab(Panel::Information);
                cboText->setCurrentIndex(a - 1);
                cboText_Click();
            }
            SwitchTab(Panel::Song);
        } else {
            show->setValue(true);
        }
    } catch (const std::exception& error) {
        m_services.messages.report(u"ShowControlPanel"_s, u"forControl"_s, error);
    }
}

void forControl::cmdExtra_Click(int index)
{
    switch (routeExtraButton(index, ActivePanel)) {
    case ExtraRoute::Cycle: m_songPanel->cmdCycle->setValue(true); break;
    case ExtraRoute::ScrollNext: m_scripturePanel->cmdScroll[1]->setValue(true); break;
    case ExtraRoute::ScrollPrevious: m_scripturePanel->cmdScroll[0]->setValue(true); break;
    case ExtraRoute::Update: m_scripturePanel->cmdUpdate->setValue(true); break;
    case ExtraRoute::None: break;
    }
}

void forControl::cmdBack_Click(int index)
{
    try {
        if (ProjectionPort* projection = m_services.projection) {
            if (projection->automaticDisplayRunning())
                projection->stopAutomaticDisplay();
            projection->cmdBack_Click(index);
        }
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
    ModifierDown = ShiftDown || CtrlDown || AltDown;
    FormKeyInput in;
    in.key = event->key();
    in.shift = ShiftDown;
    in.ctrl = CtrlDown;
    in.alt = AltDown;
    in.keypad = mods & Qt::KeypadModifier;
    in.activePanel = ActivePanel;
    in.verseCount = m_songPanel->SongVerseCount();
    in.chorusCount = m_songPanel->SongChorusCount();
    const FormKeyAction action = routeFormKey(in);
    CrossRefClicked = false;
    switch (action.kind) {
    case FormKeyAction::NextPanel: SwitchTab(nextPanel(ActivePanel)); break;
    case FormKeyAction::PreviousPanel: SwitchTab(previousPanel(ActivePanel)); break;
    case FormKeyAction::ShowVerse: m_songPanel->cmdV[action.part]->setValue(true); break;
    case FormKeyAction::ShowChorus: m_songPanel->cmdC[action.part]->setValue(true); break;
    case FormKeyAction::None: break;
    }
    return action.consumed();
}

bool forControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPattern->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        picPattern->hide(); // txtPattern_DblClick
        return true;
    }
    const QEvent::Type type = event->type();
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
        }
    }
    return QWidget::eventFilter(watched, event);
}

void forControl::resizeEvent(QResizeEvent* event)
{
    // The width never changes, whatever resized the window.
    if (!isMinimized() && width() != Twips::toPixels(WidthTw))
        resize(Twips::toPixels(WidthTw), height());
    QWidget::resizeEvent(event);
}

void forControl::closeEvent(QCloseEvent* event)
{
    emit closing();
    event->accept();
}
