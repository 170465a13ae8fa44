#include "scripture/widgets/ScripturePanel.h"

#include "base/ErrorReport.h"
#include "base/Twips.h"
#include "information/InformationDisplay.h"
#include "scripture/modBible.h"
#include "scripture/widgets/forAb.h"
#include "ui/ThemedButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace {

template <typename T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

void placeTw(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

QLabel* heading(QWidget* parent, const QString& name, const QString& caption, int l, int t, int w)
{
    auto* label = named(new QLabel(caption, parent), name);
    placeTw(label, l, t, w, 240);
    return label;
}

void setColors(QWidget* w, const QColor& text, const QColor& back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, back);
    w->setPalette(p);
}

QColor fromVb(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

ScripturePanel::ScripturePanel(const modBible& bible, ScriptureHooks hooks, QWidget* parent)
    : ScripturePanel(bible, std::make_unique<ScriptureNavigation>(bible), nullptr, std::move(hooks), parent)
{
}

ScripturePanel::ScripturePanel(
    const modBible& bible, ScriptureNavigation& navigation, ScriptureHooks hooks, QWidget* parent)
    : ScripturePanel(bible, nullptr, &navigation, std::move(hooks), parent)
{
}

ScripturePanel::ScripturePanel(const modBible& bible, std::unique_ptr<ScriptureNavigation> own,
    ScriptureNavigation* external, ScriptureHooks hooks, QWidget* parent)
    : QFrame(parent)
    , m_ownNavigation(std::move(own))
    , navigation(external ? *external : *m_ownNavigation)
    , quickSelect(bible)
    , crossReferences(bible, navigation)
    , m_bible(bible)
    , m_hooks(std::move(hooks))
{
    setObjectName(u"picView1"_s);
    setAutoFillBackground(true);
    buildControls();

    connect(&navigation, &ScriptureNavigation::chapterListRebuilt, this, [this] {
        fillList(lstChap, navigation.chapterList());
        fillList(lstVerse, {});
    });
    connect(&navigation, &ScriptureNavigation::verseListRebuilt, this,
        [this] { fillList(lstVerse, navigation.verseList()); });
    connect(&navigation, &ScriptureNavigation::verseSelected, this, [this] {
        syncLists();
        // The cross references follow the selected verse unless one is being viewed.
        crossReferences.FillXRef();
    });
    connect(&navigation, &ScriptureNavigation::historyChanged, this, [this] { fillHistory(); });
    connect(&navigation, &ScriptureNavigation::showVerseRequested, this, [this] { showVerseWork(); });
    connect(&crossReferences, &CrossReferences::changed, this, [this] { applyCrossReferences(); });

    connect(lstBook, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing)
            navigation.selectBook(row);
        syncLists();
    });
    connect(lstChap, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing)
            navigation.selectChapter(row);
        syncLists();
    });
    connect(lstVerse, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing)
            navigation.selectVerse(row);
        syncLists();
    });
    connect(lstChap, &QListWidget::itemDoubleClicked, this, [this] { navigation.ChapterDoubleClick(); });
    connect(lstVerse, &QListWidget::itemDoubleClicked, this, [this] { navigation.verseDoubleClick(); });
    connect(cboVerseHistory, &QComboBox::activated, this, [this](int index) { historyChosen(index); });
    m_historyClick.setSingleShot(true);
    m_historyClick.setInterval(QApplication::doubleClickInterval());
    connect(&m_historyClick, &QTimer::timeout, this, [this] {
        cboVerseHistory->hidePopup();
        historyChosen(m_historyRow);
    });
    cboVerseHistory->view()->viewport()->installEventFilter(this);
    txtVerse->viewport()->installEventFilter(this);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdScroll[0], &QPushButton::clicked, this, [this] { cmdScroll_Click(0); });
    connect(cmdScroll[1], &QPushButton::clicked, this, [this] { cmdScroll_Click(1); });
    connect(cmdSHelp, &QPushButton::clicked, this, [this] { cmdSHelp_Click(); });
    connect(txtInput, &QLineEdit::textChanged, this, [this] { ExpandInput(); });
    connect(lstCross, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { crossReferences.lstCrossClick(lstCross->row(item)); });
    connect(lstCross, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { crossReferences.lstCrossDblClick(lstCross->row(item)); });
    connect(tmrXRef, &QTimer::timeout, this, [this] {
        crossReferences.tmrXRefTimer();
        paintCrossExit();
    });
    for (QObject* o : {static_cast<QObject*>(lstBook), static_cast<QObject*>(lstVerse), static_cast<QObject*>(txtInput),
             static_cast<QObject*>(lstCrossExit), static_cast<QObject*>(lblVerseSearch),
             static_cast<QObject*>(cmdUpdate)})
        o->installEventFilter(this);
    setShowCrossReferences(false);
    ExpandInput();
}

ScripturePanel::~ScripturePanel()
{
    if (m_ab)
        delete m_ab;
}

void ScripturePanel::buildControls()
{
    heading(this, u"lblBibleBookHead"_s, u"Book"_s, 120, 120, 1900);
    heading(this, u"lblBibleChapterHead"_s, u"Chapter"_s, 2100, 120, 950);
    heading(this, u"lblBibleVerseHead"_s, u"Verse"_s, 3130, 120, 1000);
    lstBook = named(new QListWidget(this), u"lstBook"_s);
    placeTw(lstBook, 120, 360, 1900, 3000);
    lstChap = named(new QListWidget(this), u"lstChap"_s);
    placeTw(lstChap, 2100, 360, 950, 3000);
    lstVerse = named(new QListWidget(this), u"lstVerse"_s);
    placeTw(lstVerse, 3130, 360, 1000, 3000);
    lstVerse->setWordWrap(false);

    heading(this, u"lblBibleHistory"_s, u"History"_s, 120, 3420, 1000);
    cboVerseHistory = named(new QComboBox(this), u"cboVerseHistory"_s);
    placeTw(cboVerseHistory, 120, 3660, 4010, 330);

    lblBibleScriptureHead = heading(this, u"lblBibleScriptureHead"_s, u"Verse"_s, 120, 4110, 2000);
    txtVerse = named(new QPlainTextEdit(this), u"txtVerse"_s);
    txtVerse->setReadOnly(true);
    placeTw(txtVerse, 120, 4350, 4010, 1380);
    lstCrossExit = named(new QLineEdit(this), u"lstCrossExit"_s);
    lstCrossExit->setReadOnly(true);
    lstCrossExit->setCursor(Qt::ArrowCursor);
    lstCrossExit->setFocusPolicy(Qt::NoFocus);
    placeTw(lstCrossExit, 120, 4350, 4010, 330);
    lstCross = named(new QListWidget(this), u"lstCross"_s);
    placeTw(lstCross, 120, 4710, 4010, 1020);

    lblVerseSearch = heading(this, u"lblVerseSearch"_s, u"Scripture &Quick Select (B C V):"_s, 120, 5820, 3600);
    txtInput = named(new QLineEdit(this), u"txtInput"_s);
    placeTw(txtInput, 120, 6080, 1980, 360);
    lblVerseSearch->setBuddy(txtInput);
    cmdSHelp = named(new ThemedButton(u"?"_s, this), u"cmdSHelp"_s);
    placeTw(cmdSHelp, 3830, 5790, 300, 270);
    cmdScroll[0] = named(new ThemedButton(u"\u25C0"_s, this), u"cmdScroll0"_s);
    placeTw(cmdScroll[0], 2160, 6080, 390, 360);
    cmdUpdate = named(new ThemedButton(u"Show Verse"_s, this), u"cmdUpdate"_s);
    placeTw(cmdUpdate, 2590, 6080, 1110, 360);
    cmdScroll[1] = named(new ThemedButton(u"\u25B6"_s, this), u"cmdScroll1"_s);
    placeTw(cmdScroll[1], 3740, 6080, 390, 360);

    tmrXRef = new QTimer(this);
    tmrXRef->setObjectName(u"tmrXRef"_s);
    tmrXRef->setInterval(500);
}

void ScripturePanel::fillBookList()
{
    navigation.fillBookList();
    {
        const QSignalBlocker block(lstBook);
        lstBook->clear();
        const QStringList& books = navigation.bookList();
        for (int k = 0; k < books.size(); ++k) {
            auto* item = new QListWidgetItem(books[k], lstBook);
            item->setData(Qt::UserRole, k + 1);
        }
    }
    syncLists();
}

void ScripturePanel::fillList(QListWidget* list, const QStringList& entries)
{
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(entries);
}

void ScripturePanel::setRow(QListWidget* list, int row)
{
    if (list->currentRow() != row) {
        const QSignalBlocker block(list);
        list->setCurrentRow(row);
    }
    if (m_autoScroll && list->currentItem())
        list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtTop);
}

void ScripturePanel::syncLists()
{
    m_syncing = true;
    setRow(lstBook, navigation.bookIndex());
    setRow(lstChap, navigation.chapterIndex());
    setRow(lstVerse, navigation.verseIndex());
    m_syncing = false;
    if (txtVerse->toPlainText() != navigation.previewText()) {
        txtVerse->setPlainText(navigation.previewText());
        txtVerse->repaint();
    }
}

void ScripturePanel::fillHistory()
{
    const QSignalBlocker block(cboVerseHistory);
    cboVerseHistory->clear();
    for (const VerseHistoryEntry& entry : navigation.history())
        cboVerseHistory->addItem(entry.text, entry.itemData);
    cboVerseHistory->setCurrentIndex(navigation.historyIndex());
}

void ScripturePanel::setActivePanel(::Panel panel)
{
    navigation.setActivePanel(panel);
    enableCommands();
}

void ScripturePanel::enableCommands()
{
    // Only the active panel's buttons work, and none while a cross reference is viewed.
    const bool on = crossReferences.CrossRefFollow && navigation.ActivePanel == Panel::Scripture;
    for (QWidget* w :
        {static_cast<QWidget*>(cmdScroll[0]), static_cast<QWidget*>(cmdScroll[1]), static_cast<QWidget*>(cmdUpdate)})
        w->setEnabled(on);
}

void ScripturePanel::showVerseWork()
{
    if (m_hooks.automaticDisplayRunning && m_hooks.automaticDisplayRunning() && m_hooks.stopAutomaticDisplay)
        m_hooks.stopAutomaticDisplay();
    if (m_hooks.projection)
        m_hooks.projection->ProjectionChange(0, ContentKind::Scripture);
    if (m_hooks.clearSongMarking)
        m_hooks.clearSongMarking();
}

void ScripturePanel::cmdUpdate_Click()
{
    if (navigation.pressShowVerse())
        cmdScroll[1]->setFocus();
}

void ScripturePanel::cmdScroll_Click(int index)
{
    if (m_hooks.automaticDisplayRunning && m_hooks.automaticDisplayRunning() && m_hooks.stopAutomaticDisplay)
        m_hooks.stopAutomaticDisplay();
    navigation.scrollClick(index);
    syncLists();
    cmdScroll[1]->setFocus();
}

void ScripturePanel::setShowCrossReferences(bool on)
{
    m_showCrossReferences = on && m_bible.CrossRefsAvailable;
    txtVerse->setVisible(!m_showCrossReferences);
    lstCross->setVisible(m_showCrossReferences);
    lstCrossExit->setVisible(m_showCrossReferences);
    lblBibleScriptureHead->setText(m_showCrossReferences ? u"Cross Ref."_s : u"Verse"_s);
    if (m_showCrossReferences)
        crossReferences.FillXRef();
}

void ScripturePanel::setCrossRefColors(const QColor& background, const QColor& text)
{
    m_crossBack = background;
    m_crossText = text;
    paintCrossExit();
}

void ScripturePanel::applyCrossReferences()
{
    const CrossReferences& x = crossReferences;
    lstCrossExit->setText(x.referenceBoxText);
    {
        const QSignalBlocker block(lstCross);
        if (lstCross->count() != x.crossList.size()) {
            lstCross->clear();
            lstCross->addItems(x.crossList);
        } else {
            for (int i = 0; i < x.crossList.size(); ++i)
                lstCross->item(i)->setText(x.crossList[i]);
        }
        lstCross->setCurrentRow(x.crossIndex);
    }
    // Viewing a cross reference locks the verse navigation.
    const bool follow = x.CrossRefFollow;
    for (QWidget* w : {static_cast<QWidget*>(lstBook), static_cast<QWidget*>(lstChap), static_cast<QWidget*>(lstVerse),
             static_cast<QWidget*>(cboVerseHistory)})
        w->setEnabled(follow);
    enableCommands();
    if (x.blinkTimerRunning && !tmrXRef->isActive())
        tmrXRef->start();
    else if (!x.blinkTimerRunning)
        tmrXRef->stop();
    syncLists();
    paintCrossExit();
}

void ScripturePanel::paintCrossExit()
{
    if (crossReferences.blinkSwapped)
        setColors(lstCrossExit, m_crossBack, m_crossText);
    else
        setColors(lstCrossExit, m_crossText, m_crossBack);
}

void ScripturePanel::setTypingColors(int vbText, int vbBackground)
{
    // Both 0 means never chosen: black on white.
    if (vbText == 0 && vbBackground == 0)
        vbBackground = 0xFFFFFF;
    m_typingText = fromVb(vbText);
    m_typingBack = fromVb(vbBackground);
    ExpandInput();
}

void ScripturePanel::ExpandInput()
{
    if (quickSelect.ExpandInput(txtInput->text()))
        setColors(txtInput, m_typingBack, m_typingText);
    else
        setColors(txtInput, m_typingText, m_typingBack);
}

void ScripturePanel::cmdSHelp_Click()
{
    if (m_ab) {
        m_ab->close();
        return;
    }
    try {
        auto* ab = new forAb(window());
        ab->setAttribute(Qt::WA_DeleteOnClose);
        ab->Form_Load(m_hooks.programDataFolder);
        m_ab = ab;
        connect(ab, &forAb::abbreviationChosen, this, [this](const QString& text) { takeAbbreviation(text); });
        const QRect console = m_hooks.consoleFrame ? m_hooks.consoleFrame() : window()->frameGeometry();
        ab->placeBeside(console, m_hooks.keystrokesWidth ? m_hooks.keystrokesWidth() : 0,
            m_hooks.singleMonitorMode && m_hooks.singleMonitorMode());
        ab->show();
    } catch (const VersalumError& error) {
        delete m_ab;
        if (m_hooks.messages)
            m_hooks.messages->report(u"cmdSHelp_Click"_s, u"forControl"_s, error);
    }
}

void ScripturePanel::takeAbbreviation(const QString& text)
{
    window()->raise();
    window()->activateWindow();
    m_keepInputOnFocus = true;
    txtInput->setFocus();
    m_keepInputOnFocus = false;
    txtInput->setText(text);
    txtInput->setCursorPosition(int(text.size()));
}

void ScripturePanel::lblVerseSearch_Click()
{
    if (!m_hooks.topLevelWindows)
        return;
    const std::optional<QString> title = QuickSelect::findTheWordTitle(m_hooks.topLevelWindows());
    if (!title)
        return;
    try {
        const QString reference = QuickSelect::referenceFromTitle(*title);
        txtInput->setFocus();
        txtInput->clear();
        txtInput->setText(reference);
    } catch (const VersalumError& error) {
        if (m_hooks.messages)
            m_hooks.messages->report(u"lblVerseSearch_Click"_s, u"forControl"_s, error);
    }
}

bool ScripturePanel::inputKey(QKeyEvent* key)
{
    int code = 0;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: code = QuickSelect::KeyEnter; break;
    case Qt::Key_Escape: code = QuickSelect::KeyEscape; break;
    case Qt::Key_Backspace: code = QuickSelect::KeyBackspace; break;
    default:
        // Keys that type nothing (arrows, Home, Delete) keep their editing role.
        if (key->text().isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        code = key->text().at(0).unicode();
    }
    const QuickSelect::KeyResult result = quickSelect.InputKeyPress(code, txtInput->text(), navigation);
    syncLists();
    if (result.emptyBox)
        txtInput->clear();
    if (result.selectBoxText) {
        m_keepInputOnFocus = true;
        txtInput->setFocus();
        m_keepInputOnFocus = false;
        txtInput->selectAll();
    }
    if (result.key == QuickSelect::ReferenceSelected) {
        if (cmdUpdate->isEnabled())
            cmdUpdate->setFocus();
        return true;
    }
    if (result.key == 0 || code == QuickSelect::KeyEnter || code == QuickSelect::KeyEscape)
        return true;
    if (result.key == code)
        return false;
    txtInput->insert(QString(QChar(result.key))); // an upper-case letter typed as lower case
    return true;
}

void ScripturePanel::historyChosen(int index)
{
    if (index < 0 || index >= cboVerseHistory->count())
        return;
    if (cboVerseHistory->currentIndex() != index) {
        const QSignalBlocker block(cboVerseHistory);
        cboVerseHistory->setCurrentIndex(index);
    }
    navigation.selectHistory(index);
    syncLists();
}

// The history is a drop-down list, whose pop-up closes on the first click. A click on an entry therefore
// waits one double-click interval: a second click makes it a double-click, which shows the verse.
bool ScripturePanel::historyPopupEvent(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress)
        m_historyDoubled = false;
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QModelIndex index = cboVerseHistory->view()->indexAt(mouse->position().toPoint());
    if (type == QEvent::MouseButtonRelease) {
        if (m_historyDoubled) { // the release that ends a double-click
            m_historyDoubled = false;
            return true;
        }
        if (!index.isValid())
            return false;
        m_historyRow = index.row();
        m_historyClick.start();
        return true;
    }
    m_historyClick.stop();
    m_historyDoubled = true;
    if (index.isValid())
        m_historyRow = index.row();
    cboVerseHistory->hidePopup();
    historyChosen(m_historyRow);
    // cboVerseHistory_DblClick
    if (cmdUpdate->isEnabled())
        cmdUpdate->click();
    return true;
}

bool ScripturePanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == cboVerseHistory->view()->viewport())
        return historyPopupEvent(event) || QFrame::eventFilter(watched, event);
    if (watched == txtVerse->viewport() && type == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier)) {
        // The preview's tool tip promises it: Shift-click adds the verse to the rotation.
        if (m_hooks.addVerseToRotation)
            m_hooks.addVerseToRotation();
        return true;
    }
    if (watched == txtInput) {
        if (type == QEvent::KeyPress)
            return inputKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::FocusIn && !m_keepInputOnFocus)
            txtInput->clear(); // a new reference replaces the old
    } else if (type == QEvent::KeyPress && watched == cmdUpdate) {
        // Enter on "Show Verse" shows, so a typed reference takes Enter, Enter.
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            cmdUpdate->click();
            return true;
        }
    } else if (type == QEvent::KeyPress && (watched == lstBook || watched == lstVerse)) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (watched == lstBook) {
                navigation.bookEnter();
                syncLists();
                lstVerse->setFocus();
            } else {
                navigation.verseEnter();
                syncLists();
            }
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease) {
        if (watched == lstCrossExit) {
            if (crossReferences.lstCrossExitClick())
                cmdScroll[1]->setFocus();
        } else if (watched == lblVerseSearch) {
            lblVerseSearch_Click();
        }
    }
    return QFrame::eventFilter(watched, event);
}

forAb* ScripturePanel::abbreviationWindow() const
{
    return m_ab.data();
}
