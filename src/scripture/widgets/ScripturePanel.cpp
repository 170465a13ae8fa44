/*
 * Builds the console's scripture panel: book, chapter and verse lists, a history drop-down, one
 * area that shows the preview, the cross references or word-search results, and the quick-select
 * box with its buttons and translation choosers. ScriptureNavigation holds the selection. The
 * panel forwards list, button and key actions to it, refills lists from its signals, and syncLists
 * copies its indices and preview text back into the widgets. Keys in the input box reach inputKey
 * through eventFilter and go to QuickSelect, or, once the text starts with "?" or "/", to a
 * delayed word search through BibleSearch. CrossReferences reports through its changed signal, and
 * applyCrossReferences mirrors it and locks navigation while a reference is viewed. Projection and
 * other console actions go through optional ScriptureHooks callbacks, each checked before use.
 */
#include "scripture/widgets/ScripturePanel.h"

#include "base/ErrorReport.h"
#include "base/Twips.h"
#include "information/InformationDisplay.h"
#include "scripture/BibleTranslations.h"
#include "scripture/modBible.h"
#include "scripture/widgets/forAb.h"
#include "scripture/widgets/forTranslations.h"
#include "ui/ThemedButton.h"
#include "ui/WidgetHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Creates a named label and places it in the stretch layout with a fixed height of 240, so every
// heading row has the same height. The label is returned so callers can change its caption later.
QLabel* heading(QWidget* parent, StretchLayout& stretch, const QString& name, const QString& caption, int l, int t,
    int w, Grow grow)
{
    auto* label = named(new QLabel(caption, parent), name);
    stretch.place(label, l, t, w, 240, grow);
    return label;
}

// Word search tints the box's own background amber, so it stands apart from quick select (plain or
// inverted) in any theme while the typed text keeps its colour.
QColor searchBackground(const QColor& typingBack)
{
    const QColor amber(255, 196, 0);
    // Keeps 65% of the typing background and adds 35% amber, with integer division truncating. For
    // example, white (255,255,255) becomes (255, (16575+6860)/100 = 234, 16575/100 = 165).
    const auto mix = [](int a, int b) { return (a * 65 + b * 35) / 100; };
    return QColor(mix(typingBack.red(), amber.red()), mix(typingBack.green(), amber.green()),
        mix(typingBack.blue(), amber.blue()));
}

bool startsSearch(const QString& text)
{
    // Only the first character decides. runSearch drops that character and searches for the rest
    // of the text.
    return text.startsWith(u'?') || text.startsWith(u'/');
}

// Draws a search result: the reference in bold and the matched words marked. The current row, once
// marked whole, shows the verse wrapped as its preview; the others one line.
class SearchHitDelegate : public QStyledItemDelegate {
public:
    // Each role is filled by runSearch on every result item, except WholeRole, which the expand
    // timer sets on the current row only.
    static constexpr int RunningRole = Qt::UserRole; // running verse number
    static constexpr int MarksRole = Qt::UserRole + 1; // QList<QPoint>: start and length in the display text
    static constexpr int ReferenceRole = Qt::UserRole + 2; // characters of the reference at the start
    static constexpr int WholeRole = Qt::UserRole + 3; // true: drawn wrapped, up to MaxLines
    static constexpr int Margin = 2;
    static constexpr int MaxLines = 3;

    explicit SearchHitDelegate(QListWidget* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    // The style draws the background and selection with the text removed. The text is then drawn
    // from the layout, in the highlighted-text colour on selected rows and clipped to the row, so
    // wrapped lines never spill into the next row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget* widget = opt.widget;
        widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QTextLayout layout;
        lay(layout, index, opt.font, opt.rect.width());
        layout.draw(painter, QPointF(opt.rect.left() + Margin, opt.rect.top() + Margin));
        painter->restore();
    }

    // The height comes from laying out the same text at the list's viewport width. A row marked
    // whole therefore grows to as many as MaxLines lines, while other rows stay one line tall,
    // with Margin added above and below.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QTextLayout layout;
        const int width = m_list->viewport()->width();
        const qreal height = lay(layout, index, option.font, width);
        return QSize(width, int(std::ceil(height)) + 2 * Margin);
    }

private:
    // Lays the row's text out for the width; returns its height.
    qreal lay(QTextLayout& layout, const QModelIndex& index, const QFont& font, int width) const
    {
        const bool whole = index.data(WholeRole).toBool();
        QString text = index.data(Qt::DisplayRole).toString();
        const int reference = index.data(ReferenceRole).toInt();
        const QList<QPoint> marks = index.data(MarksRole).value<QList<QPoint>>();
        // A long verse starts a little before its first matched word, so that the word is in sight.
        int cut = 0;
        const int lead = whole ? 60 : 12; // characters kept before the first matched word
        // Text is cut only when the first mark lies more than lead+8 characters past the
        // reference. A cut that would save just a few characters is not worth the ellipsis.
        if (!marks.isEmpty() && marks.front().x() - reference > lead + 8) {
            const qsizetype space = text.lastIndexOf(u' ', marks.front().x() - lead);
            // The space must lie after the reference, so the ellipsis never replaces any of the
            // reference.
            if (space > reference) {
                cut = int(space + 1) - reference - 1; // the "…" takes one character
                text = text.left(reference) + QChar(0x2026) + text.mid(space + 1);
            }
        }
        QList<QTextLayout::FormatRange> formats;
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        // The reference offset counts everything before the verse text, and its last three
        // characters are the " - " separator. The max keeps the length at zero or more when the
        // reference is shorter than three.
        formats.append({0, std::max(reference - 3, 0), bold}); // the reference before " - "
        QTextCharFormat marked = bold;
        // A fixed yellow background with black text keeps marks readable in any palette, including
        // on a selected row.
        marked.setBackground(QColor(255, 221, 87));
        marked.setForeground(Qt::black);
        for (const QPoint& m : marks) {
            const int start = m.x() - cut;
            // Marks that fall inside the reference, or inside the part replaced by the ellipsis
            // (their shifted start ends up at or before the reference), are dropped. No highlight
            // ever lands on the reference or the "…".
            if (m.x() >= reference && start > reference)
                formats.append({start, m.y(), marked});
        }
        layout.setText(text);
        layout.setFont(font);
        layout.setFormats(formats);
        QTextOption wrap;
        // Rows that are not whole stay on one line, and the row's clip cuts off whatever is wider
        // than the list.
        wrap.setWrapMode(whole ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout.setTextOption(wrap);
        layout.beginLayout();
        qreal height = 0;
        // Three lines at most, so that the neighbouring results stay in sight.
        for (int n = 0; n < MaxLines; ++n) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // The max keeps the line width positive when the viewport is narrower than the two
            // margins.
            line.setLineWidth(std::max(width - 2 * Margin, 1));
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        return height;
    }

    QListWidget* m_list;
};

} // namespace

// Creates and owns a ScriptureNavigation of its own.
ScripturePanel::ScripturePanel(const modBible& bible, ScriptureHooks hooks, QWidget* parent)
    : ScripturePanel(bible, std::make_unique<ScriptureNavigation>(bible), nullptr, std::move(hooks), parent)
{
}

// Shares a navigation owned elsewhere. The panel keeps a reference to it, so it must outlive the
// panel.
ScripturePanel::ScripturePanel(
    const modBible& bible, ScriptureNavigation& navigation, ScriptureHooks hooks, QWidget* parent)
    : ScripturePanel(bible, nullptr, &navigation, std::move(hooks), parent)
{
}

// Both public constructors end here. navigation is bound to the external object when one is given,
// else to the owned one, which must already be set at that point because it is dereferenced.
ScripturePanel::ScripturePanel(const modBible& bible, std::unique_ptr<ScriptureNavigation> own,
    ScriptureNavigation* external, ScriptureHooks hooks, QWidget* parent)
    : QFrame(parent)
    , m_ownNavigation(std::move(own))
    , navigation(external ? *external : *m_ownNavigation)
    , quickSelect(bible)
    , crossReferences(bible, navigation)
    , bibleSearch(bible)
    , m_bible(bible)
    , m_hooks(std::move(hooks))
{
    setObjectName(u"picView1"_s);
    setAutoFillBackground(true);
    // The connections below use the widget pointers, so the controls must exist first.
    buildControls();

    // A new chapter list empties the verse list; the verses come back through verseListRebuilt
    // once a chapter is chosen.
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
    connect(&navigation, &ScriptureNavigation::translationChanged, this, [this] {
        syncTranslations();
        syncLists();
        if (m_searchMode)
            runSearch();
    });
    // The verse on the screen follows a new translation at once.
    connect(&navigation, &ScriptureNavigation::shownTextChanged, this, [this] {
        // Projects only while the scripture panel is the active one, so changing the translation
        // never replaces other content that is on the screen.
        if (m_hooks.projection && navigation.ActivePanel == Panel::Scripture)
            m_hooks.projection->ProjectionChange(0, ContentKind::Scripture);
    });
    connect(&crossReferences, &CrossReferences::changed, this, [this] { applyCrossReferences(); });

    // A row chosen by the user is forwarded to navigation. The following syncLists then shows
    // whatever rows navigation settled on. m_syncing keeps rows that syncLists itself sets from
    // being sent back.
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
    // A history pick waits one double-click interval on this timer, and a double-click within it
    // cancels the pick; see historyPopupEvent.
    m_historyClick.setSingleShot(true);
    m_historyClick.setInterval(QApplication::doubleClickInterval());
    connect(&m_historyClick, &QTimer::timeout, this, [this] {
        cboVerseHistory->hidePopup();
        historyChosen(m_historyRow);
    });
    // Mouse events arrive at item views' viewports, not at the views themselves, so the filters go
    // on the viewports.
    cboVerseHistory->view()->viewport()->installEventFilter(this);
    txtVerse->viewport()->installEventFilter(this);
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdScroll[0], &QPushButton::clicked, this, [this] { cmdScroll_Click(0); });
    connect(cmdScroll[1], &QPushButton::clicked, this, [this] { cmdScroll_Click(1); });
    connect(cmdSHelp, &QPushButton::clicked, this, [this] { cmdSHelp_Click(); });
    connect(txtInput, &QLineEdit::textChanged, this, [this] { txtInput_Change(); });
    m_searchDelay.setSingleShot(true);
    m_searchDelay.setInterval(SearchDelayMs);
    connect(&m_searchDelay, &QTimer::timeout, this, [this] { runSearch(); });
    // The current result grows to show its whole verse, but only after a double-click could have come:
    // rows moving under the mouse between its two clicks would show another verse.
    m_searchExpand.setSingleShot(true);
    m_searchExpand.setInterval(QApplication::doubleClickInterval());
    connect(&m_searchExpand, &QTimer::timeout, this, [this] {
        const int current = lstBibleSearch->currentRow();
        for (int row = 0; row < lstBibleSearch->count(); ++row) {
            QListWidgetItem* item = lstBibleSearch->item(row);
            if (item->data(SearchHitDelegate::WholeRole).toBool() != (row == current))
                item->setData(SearchHitDelegate::WholeRole, row == current);
        }
        lstBibleSearch->doItemsLayout();
        if (QListWidgetItem* item = lstBibleSearch->currentItem())
            lstBibleSearch->scrollToItem(item);
    });
    connect(lstBibleSearch, &QListWidget::currentRowChanged, this, [this](int row) {
        // While runSearch refills the list, row changes select no verse and start no expansion.
        if (m_fillingResults)
            return;
        m_searchExpand.start();
        lstBibleSearch_Click(row);
    });
    // itemClicked also handles a click on the row that is already current, which raises no
    // currentRowChanged.
    connect(lstBibleSearch, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { lstBibleSearch_Click(lstBibleSearch->row(item)); });
    connect(lstBibleSearch, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { lstBibleSearch_DblClick(lstBibleSearch->row(item)); });
    connect(cboTranslation, &QComboBox::activated, this,
        [this](int index) { chooseTranslation(cboTranslation->itemData(index).toString()); });
    connect(cboSecondTranslation, &QComboBox::activated, this,
        [this](int index) { chooseSecondTranslation(cboSecondTranslation->itemData(index).toString()); });
    connect(cmdTranslations, &QPushButton::clicked, this, [this] { openTranslations(); });
    // With WidgetWithChildrenShortcut these shortcuts fire only while focus is inside the panel.
    auto* manage = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), this);
    manage->setContext(Qt::WidgetWithChildrenShortcut);
    connect(manage, &QShortcut::activated, this, [this] { openTranslations(); });
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [this] { nextTranslation(); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] { enterSearchMode(); });
    connect(lstCross, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { crossReferences.lstCrossClick(lstCross->row(item)); });
    connect(lstCross, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { crossReferences.lstCrossDblClick(lstCross->row(item)); });
    connect(tmrXRef, &QTimer::timeout, this, [this] {
        crossReferences.tmrXRefTimer();
        paintCrossExit();
    });
    // eventFilter handles Enter in the book and verse lists, keys in the input box and the
    // results, clicks on the cross-reference bar and the quick-select label, and Enter on "Show
    // Verse".
    for (QObject* o : {static_cast<QObject*>(lstBook), static_cast<QObject*>(lstVerse), static_cast<QObject*>(txtInput),
             static_cast<QObject*>(lstCrossExit), static_cast<QObject*>(lblVerseSearch),
             static_cast<QObject*>(cmdUpdate), static_cast<QObject*>(lstBibleSearch)})
        o->installEventFilter(this);
    // The area starts with the preview rather than the cross references. ExpandInput gives the
    // input box its first colours.
    setShowCrossReferences(false);
    ExpandInput();
}

ScripturePanel::~ScripturePanel()
{
    if (m_ab)
        delete m_ab;
}

void ScripturePanel::resizeEvent(QResizeEvent* event)
{
    fitToSize();
    QFrame::resizeEvent(event);
}

void ScripturePanel::buildControls()
{
    // Past the classic size the verse list takes most of the extra width (a verse's words are what is cut; book
    // names and chapter numbers fit early), the book and chapter lists a little; the lists take their share of
    // the extra height, the preview the rest.
    constexpr double Book = 0.10;
    constexpr double Chapter = 0.15;
    constexpr double L = ListsShare;
    // The chapter column's Grow starts at Book, where the book column's ends, and the verse
    // column's starts at Chapter. This keeps the three columns touching as they widen.
    heading(this, m_stretch, u"lblBibleBookHead"_s, u"Book"_s, 120, 120, 1900, {0, Book, 0, 0});
    heading(this, m_stretch, u"lblBibleChapterHead"_s, u"Chapter"_s, 2100, 120, 950, {Book, Chapter, 0, 0});
    heading(this, m_stretch, u"lblBibleVerseHead"_s, u"Verse"_s, 3130, 120, 1000, {Chapter, 1, 0, 0});
    lstBook = named(new QListWidget(this), u"lstBook"_s);
    m_stretch.place(lstBook, 120, 360, 1900, 3000, {0, Book, 0, L});
    lstChap = named(new QListWidget(this), u"lstChap"_s);
    m_stretch.place(lstChap, 2100, 360, 950, 3000, {Book, Chapter, 0, L});
    lstVerse = named(new QListWidget(this), u"lstVerse"_s);
    m_stretch.place(lstVerse, 3130, 360, 1000, 3000, {Chapter, 1, 0, L});
    lstVerse->setWordWrap(false);
    lstVerse->setTextElideMode(Qt::ElideRight);
    lstVerse->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    heading(this, m_stretch, u"lblBibleHistory"_s, u"History"_s, 120, 3420, 1000, {0, 0, L, L});
    cboVerseHistory = named(new QComboBox(this), u"cboVerseHistory"_s);
    m_stretch.place(cboVerseHistory, 120, 3660, 4010, 330, {0, 1, L, L});

    lblBibleScriptureHead
        = heading(this, m_stretch, u"lblBibleScriptureHead"_s, u"Verse"_s, 120, 4110, 2000, {0, 0, L, L});
    txtVerse = named(new QPlainTextEdit(this), u"txtVerse"_s);
    txtVerse->setReadOnly(true);
    m_stretch.place(txtVerse, 120, 4350, 4010, 1380, {0, 1, L, 1});
    // The preview, this bar with the cross-reference list below it, and the search list all share
    // one rectangle. layoutScriptureArea shows only one of them at a time.
    lstCrossExit = named(new QLineEdit(this), u"lstCrossExit"_s);
    lstCrossExit->setReadOnly(true);
    lstCrossExit->setCursor(Qt::ArrowCursor);
    // The bar is read-only, takes no focus and shows an arrow cursor, so it acts as a clickable
    // bar; eventFilter handles its mouse release.
    lstCrossExit->setFocusPolicy(Qt::NoFocus);
    m_stretch.place(lstCrossExit, 120, 4350, 4010, 330, {0, 1, L, L});
    lstCross = named(new QListWidget(this), u"lstCross"_s);
    m_stretch.place(lstCross, 120, 4710, 4010, 1020, {0, 1, L, 1});

    lblVerseSearch = heading(
        this, m_stretch, u"lblVerseSearch"_s, u"Scripture &Quick Select (B C V):"_s, 120, 5820, 3600, {0, 0, 1, 1});
    txtInput = named(new QLineEdit(this), u"txtInput"_s);
    m_stretch.place(txtInput, 120, 6080, 1980, 360, {0, 1, 1, 1});
    lblVerseSearch->setBuddy(txtInput);
    // Named after the quick-select label so it takes the scripture panel's heading colours.
    lblVerseSearchReason
        = heading(this, m_stretch, u"lblVerseSearchReason"_s, QString(), 120, 6470, 4010, {0, 1, 1, 1});
    cmdSHelp = named(new ThemedButton(u"?"_s, this), u"cmdSHelp"_s);
    m_stretch.place(cmdSHelp, 3830, 5790, 300, 270, {1, 1, 1, 1});
    cmdScroll[0] = named(new ThemedButton(u"\u25C0"_s, this), u"cmdScroll0"_s);
    m_stretch.place(cmdScroll[0], 2160, 6080, 390, 360, {1, 1, 1, 1});
    cmdUpdate = named(new ThemedButton(u"Show Verse"_s, this), u"cmdUpdate"_s);
    m_stretch.place(cmdUpdate, 2590, 6080, 1110, 360, {1, 1, 1, 1});
    cmdScroll[1] = named(new ThemedButton(u"\u25B6"_s, this), u"cmdScroll1"_s);
    m_stretch.place(cmdScroll[1], 3740, 6080, 390, 360, {1, 1, 1, 1});

    cboTranslation = named(new QComboBox(this), u"cboTranslation"_s);
    cboTranslation->setToolTip(u"The translation the verses are read in (Ctrl+T: the next one)"_s);
    m_stretch.place(cboTranslation, 2180, 4060, 820, 270, {1, 1, L, L});
    cboSecondTranslation = named(new QComboBox(this), u"cboSecondTranslation"_s);
    cboSecondTranslation->setToolTip(u"A second translation shown with the first"_s);
    m_stretch.place(cboSecondTranslation, 3040, 4060, 820, 270, {1, 1, L, L});
    cmdTranslations = named(new ThemedButton(u"..."_s, this), u"cmdTranslations"_s);
    cmdTranslations->setToolTip(u"Bible translations: import, remove, order (Ctrl+Shift+T)"_s);
    m_stretch.place(cmdTranslations, 3890, 4060, 240, 270, {1, 1, L, L});

    lstBibleSearch = named(new QListWidget(this), u"lstBibleSearch"_s);
    m_stretch.place(lstBibleSearch, 120, 4350, 4010, 1380, {0, 1, L, 1});
    // The delegate is parented to the list, so it is deleted with it.
    lstBibleSearch->setItemDelegate(new SearchHitDelegate(lstBibleSearch));
    lstBibleSearch->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows differ in height once one grows to its whole verse, so scrolling goes by pixel rather
    // than by item.
    lstBibleSearch->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    lstBibleSearch->hide();

    tmrXRef = new QTimer(this);
    tmrXRef->setObjectName(u"tmrXRef"_s);
    // Each 500 ms tick lets CrossReferences flip blinkSwapped, and paintCrossExit then swaps the
    // bar's colours.
    tmrXRef->setInterval(500);
}

void ScripturePanel::fillBookList()
{
    // Navigation builds its book list first. Each item keeps its 1-based list position in
    // UserRole. The QSignalBlocker keeps the clear and refill from sending rows to navigation.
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
    fillTranslations();
    // Built once the console runs, so start-up does not wait for it; a search meanwhile reads the text.
    QTimer::singleShot(IndexDelayMs, this, [this] {
        bibleSearch.startIndexing();
        // Both the KJV search and the current translation's search are started. activeSearch falls
        // back to the KJV search when there is no other.
        activeSearch().startIndexing();
    });
}

void ScripturePanel::fillTranslations()
{
    const QSignalBlocker block(cboTranslation);
    const QSignalBlocker blockSecond(cboSecondTranslation);
    cboTranslation->clear();
    cboSecondTranslation->clear();
    // Item 0 of the second chooser, with empty data, stands for no second translation.
    cboSecondTranslation->addItem(u"(none)"_s, QString());
    if (BibleTranslations* translations = navigation.translations()) {
        for (const BibleTranslations::Entry& entry : translations->entries()) {
            const QString tip = entry.header.name + u" ("_s + entry.header.language + u')';
            cboTranslation->addItem(entry.header.abbreviation, entry.header.abbreviation);
            cboTranslation->setItemData(cboTranslation->count() - 1, tip, Qt::ToolTipRole);
            cboSecondTranslation->addItem(entry.header.abbreviation, entry.header.abbreviation);
            cboSecondTranslation->setItemData(cboSecondTranslation->count() - 1, tip, Qt::ToolTipRole);
        }
    } else {
        // Without a translations object only the KJV is listed. The count of 1 then hides the
        // second chooser and disables the first.
        cboTranslation->addItem(BibleTranslations::KjvAbbreviation, BibleTranslations::KjvAbbreviation);
    }
    // Without a second translation installed there is nothing to pair.
    cboSecondTranslation->setVisible(cboTranslation->count() > 1);
    cboTranslation->setEnabled(cboTranslation->count() > 1);
    cmdTranslations->setVisible(navigation.translations() != nullptr);
    syncTranslations();
}

void ScripturePanel::syncTranslations()
{
    const QSignalBlocker block(cboTranslation);
    const QSignalBlocker blockSecond(cboSecondTranslation);
    const QString chosen
        = navigation.translation().isEmpty() ? BibleTranslations::KjvAbbreviation : navigation.translation();
    // findData returns -1 for an abbreviation that is not listed, and the max then selects the
    // first item ("(none)" for the second chooser).
    cboTranslation->setCurrentIndex(std::max(0, cboTranslation->findData(chosen)));
    cboSecondTranslation->setCurrentIndex(std::max(0, cboSecondTranslation->findData(navigation.secondTranslation())));
}

bool ScripturePanel::chooseTranslation(const QString& abbreviation)
{
    QString error;
    // When navigation refuses, its reason is shown under the box and both choosers go back to the
    // translations that navigation actually holds.
    if (!navigation.setTranslation(abbreviation, &error)) {
        lblVerseSearchReason->setText(error);
        syncTranslations();
        return false;
    }
    lblVerseSearchReason->clear();
    // Its index is built meanwhile; a search until then reads the text.
    if (BibleTranslations* translations = navigation.translations())
        translations->search(abbreviation);
    return true;
}

bool ScripturePanel::chooseSecondTranslation(const QString& abbreviation)
{
    QString error;
    if (!navigation.setSecondTranslation(abbreviation, &error)) {
        lblVerseSearchReason->setText(error);
        syncTranslations();
        return false;
    }
    lblVerseSearchReason->clear();
    return true;
}

void ScripturePanel::nextTranslation()
{
    if (cboTranslation->count() < 2)
        return;
    // Wraps around: with 3 translations and index 2 current, the next one is index 0.
    const int next = (cboTranslation->currentIndex() + 1) % cboTranslation->count();
    chooseTranslation(cboTranslation->itemData(next).toString());
}

void ScripturePanel::openTranslations()
{
    BibleTranslations* translations = navigation.translations();
    if (!translations)
        return;
    // The dialog is modal. Any change made in it refills the choosers while it is still open.
    forTranslations dialog(*translations, navigation, window());
    connect(&dialog, &forTranslations::translationsChanged, this, [this] { fillTranslations(); });
    dialog.exec();
}

BibleSearch& ScripturePanel::activeSearch()
{
    BibleTranslations* translations = navigation.translations();
    // The KJV search is used when no translations object exists or it has no search for the
    // current translation.
    BibleSearch* search = translations ? translations->search(navigation.translation()) : nullptr;
    return search ? *search : bibleSearch;
}

void ScripturePanel::fillList(QListWidget* list, const QStringList& entries)
{
    // Blocking signals keeps the refill from sending row changes to navigation.
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(entries);
    // The verse column is narrow: its entries end in "…" where they are cut, and the whole verse is the tool tip.
    if (list == lstVerse) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setToolTip(entries.at(row));
    }
}

void ScripturePanel::setRow(QListWidget* list, int row)
{
    // The row is set only when it differs, with signals blocked. When m_autoScroll is on, the
    // current item is scrolled to the top even if the row did not change.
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
    // The preview is rewritten only when its text changed, so an unchanged verse is not reset.
    // repaint draws it at once rather than at the next event-loop pass.
    if (txtVerse->toPlainText() != navigation.previewText()) {
        txtVerse->setPlainText(navigation.previewText());
        txtVerse->repaint();
    }
}

void ScripturePanel::fillHistory()
{
    const QSignalBlocker block(cboVerseHistory);
    cboVerseHistory->clear();
    // Each entry holds its verse's text: shown on one line cut to the box's width, so the drop-down stays as
    // wide as the box (on the console's monitor, never over the projector); the whole entry is its tool tip.
    const QFontMetrics metrics(cboVerseHistory->view()->font());
    // Room is the box width minus the pop-up's scroll bar and two average characters. For example,
    // 300 px minus 17 px minus 2×7 px gives 269 px, and never less than 40 px is used.
    const int room = cboVerseHistory->width() - cboVerseHistory->view()->verticalScrollBar()->sizeHint().width()
        - 2 * metrics.averageCharWidth();
    for (const VerseHistoryEntry& entry : navigation.history()) {
        QString line = entry.text;
        // "\r\n" is replaced first, so each line break becomes one space rather than two.
        line.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ');
        cboVerseHistory->addItem(metrics.elidedText(line, Qt::ElideRight, qMax(room, 40)), entry.itemData);
        cboVerseHistory->setItemData(cboVerseHistory->count() - 1, entry.text, Qt::ToolTipRole);
    }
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
    // Running automatic display is stopped before the verse is projected. Each hook is skipped
    // when it is absent.
    if (m_hooks.automaticDisplayRunning && m_hooks.automaticDisplayRunning() && m_hooks.stopAutomaticDisplay)
        m_hooks.stopAutomaticDisplay();
    if (m_hooks.projection)
        m_hooks.projection->ProjectionChange(0, ContentKind::Scripture);
    if (m_hooks.clearSongMarking)
        m_hooks.clearSongMarking();
}

void ScripturePanel::cmdUpdate_Click()
{
    pressShowVerse();
}

void ScripturePanel::cmdScroll_Click(int index)
{
    if (m_hooks.automaticDisplayRunning && m_hooks.automaticDisplayRunning() && m_hooks.stopAutomaticDisplay)
        m_hooks.stopAutomaticDisplay();
    navigation.scrollClick(index);
    syncLists();
    // Focus goes to the forward arrow, so the next key press acts on it.
    cmdScroll[1]->setFocus();
}

void ScripturePanel::setShowCrossReferences(bool on)
{
    // Cross references can be shown only when modBible loaded them. The area is laid out before
    // the list is filled.
    m_showCrossReferences = on && m_bible.CrossRefsAvailable;
    layoutScriptureArea();
    if (m_showCrossReferences)
        crossReferences.FillXRef();
}

// The area under the history shows the search results in word search, else the cross references or
// the preview.
void ScripturePanel::layoutScriptureArea()
{
    // Search mode takes priority: in it only the results are visible, whatever
    // m_showCrossReferences holds.
    txtVerse->setVisible(!m_searchMode && !m_showCrossReferences);
    lstCross->setVisible(!m_searchMode && m_showCrossReferences);
    lstCrossExit->setVisible(!m_searchMode && m_showCrossReferences);
    lstBibleSearch->setVisible(m_searchMode);
    // The result count needs the area's whole width.
    m_stretch.place(lblBibleScriptureHead, 120, 4110, m_searchMode ? 4010 : 2000, 240,
        {0, m_searchMode ? 1.0 : 0.0, ListsShare, ListsShare});
    if (!m_searchMode)
        lblBibleScriptureHead->setText(m_showCrossReferences ? u"Cross Ref."_s : u"Verse"_s);
}

void ScripturePanel::setCrossRefColors(const QColor& background, const QColor& text)
{
    m_crossBack = background;
    m_crossText = text;
    paintCrossExit();
}

void ScripturePanel::txtInput_Change()
{
    // Only a switch between quick select and word search rebuilds the area. Entering search copies
    // the cross-reference list's font to the results and starts indexing. Leaving search cancels a
    // pending search and empties the results.
    const bool search = startsSearch(txtInput->text());
    if (search != m_searchMode) {
        m_searchMode = search;
        if (search) {
            lstBibleSearch->setFont(lstCross->font());
            lblBibleScriptureHead->setText(u"Word Search"_s);
            activeSearch().startIndexing();
        } else {
            m_searchDelay.stop();
            lstBibleSearch->clear();
        }
        layoutScriptureArea();
    }
    ExpandInput();
    // Each keystroke restarts the delay, so the search runs SearchDelayMs after the last change.
    if (m_searchMode)
        m_searchDelay.start();
}

void ScripturePanel::enterSearchMode()
{
    // m_keepInputOnFocus stops the FocusIn handler in eventFilter from clearing the box. The "?"
    // is added only when not already searching, and the cursor goes to the end.
    m_keepInputOnFocus = true;
    txtInput->setFocus();
    m_keepInputOnFocus = false;
    if (!m_searchMode)
        txtInput->setText(u"?"_s);
    txtInput->setCursorPosition(int(txtInput->text().size()));
}

void ScripturePanel::leaveSearchMode()
{
    // The cleared text reaches txtInput_Change, which leaves search mode and hides the results.
    txtInput->clear();
    txtInput->setFocus();
}

void ScripturePanel::runSearch()
{
    // Both timers are stopped: Enter can run the search before the delay ends, and a pending
    // expansion refers to rows about to be replaced.
    m_searchDelay.stop();
    m_searchExpand.stop();
    if (!m_searchMode)
        return;
    BibleSearch& search = activeSearch();
    // mid(1) drops the leading "?" or "/".
    BibleSearchResult result = search.search(txtInput->text().mid(1));
    m_fillingResults = true;
    lstBibleSearch->clear();
    for (BibleSearchHit& hit : result.hits) {
        search.markWords(result, hit);
        const QString display = ScriptureNavigation::historyEntryText(
            m_bible.BookRecords[size_t(hit.book)].Name, QString::number(hit.chapter), hit.verse, hit.text);
        // The offset is the length of the reference in front of the verse text. Marks are
        // positions within hit.text, so they move by it: with a display of 30 characters and a
        // text of 18, the offset is 12 and a mark at 4 becomes 16.
        const int offset = int(display.size() - hit.text.size());
        QList<QPoint> marks;
        for (const auto& [start, length] : hit.marks)
            marks.append(QPoint(start + offset, length));
        auto* item = new QListWidgetItem(display, lstBibleSearch);
        item->setData(SearchHitDelegate::RunningRole, hit.running);
        item->setData(SearchHitDelegate::ReferenceRole, offset);
        item->setData(SearchHitDelegate::MarksRole, QVariant::fromValue(marks));
    }
    m_fillingResults = false;
    QString caption;
    if (result.emptyQuery)
        caption = u"Word Search"_s;
    else if (result.total == 0)
        caption = u"No verse found"_s;
    else
        caption = u"Found "_s + QString::number(result.total) + (result.total == 1 ? u" verse"_s : u" verses"_s);
    if (result.book)
        caption += u" in "_s + m_bible.BookRecords[size_t(result.book)].Name;
    // The result may list fewer hits than it counted. The caption then says how many are shown.
    if (result.total > int(result.hits.size()))
        caption += u", first "_s + QString::number(result.hits.size()) + u" listed"_s;
    lblBibleScriptureHead->setText(caption);
}

void ScripturePanel::lstBibleSearch_Click(int row)
{
    const QListWidgetItem* item = lstBibleSearch->item(row);
    if (!item)
        return;
    // A running number out of range gives book 0, and the row is ignored.
    const modBible::Place place = m_bible.versePlace(item->data(SearchHitDelegate::RunningRole).toInt());
    if (place.book == 0)
        return;
    // The click that ends a double-click must not select the verse again: that would forget it was shown.
    if (crossReferences.CrossRefFollow && navigation.CurrentBook == place.book
        && navigation.CurrentChapter == place.chapter && navigation.CurrentVerse == place.verse)
        return;
    // A cross reference being viewed locks the lists: leave it quietly, without projecting.
    if (!crossReferences.CrossRefFollow) {
        // CrossRefClicked is cleared before the exit so that lstCrossExitClick leaves without
        // projecting.
        crossReferences.CrossRefClicked = false;
        crossReferences.lstCrossExitClick();
    }
    // ListPosition is 1-based and the lists' rows are 0-based, hence the -1. Chapter and verse
    // rows likewise start at 0 for chapter 1 and verse 1.
    navigation.selectBook(m_bible.BookRecords[size_t(place.book)].ListPosition - 1);
    navigation.selectChapter(place.chapter - 1);
    navigation.selectVerse(place.verse - 1);
    syncLists();
}

void ScripturePanel::lstBibleSearch_DblClick(int row)
{
    if (!lstBibleSearch->item(row))
        return; // without a result, "Show Verse" would show whatever the lists hold
    lstBibleSearch_Click(row);
    // "Show Verse" projects it; next and previous go on from it.
    cmdUpdate_Click();
}

bool ScripturePanel::searchListKey(QKeyEvent* key)
{
    // Enter on a result acts as a double-click and projects it. Escape empties the box, which ends
    // word search and puts focus back in the box.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: lstBibleSearch_DblClick(lstBibleSearch->currentRow()); return true;
    case Qt::Key_Escape: leaveSearchMode(); return true;
    default: return false;
    }
}

void ScripturePanel::applyCrossReferences()
{
    const CrossReferences& x = crossReferences;
    lstCrossExit->setText(x.referenceBoxText);
    {
        const QSignalBlocker block(lstCross);
        // The list is rebuilt only when the number of references changes; otherwise the texts are
        // rewritten in place.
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
    // QTimer::start restarts a running timer, so the timer is started only when it is inactive,
    // keeping an existing blink in step.
    if (x.blinkTimerRunning && !tmrXRef->isActive())
        tmrXRef->start();
    else if (!x.blinkTimerRunning)
        tmrXRef->stop();
    syncLists();
    paintCrossExit();
}

void ScripturePanel::paintCrossExit()
{
    // Each blink tick flips blinkSwapped, which swaps the bar's text and background colours.
    if (crossReferences.blinkSwapped)
        setBoxColors(lstCrossExit, m_crossBack, m_crossText);
    else
        setBoxColors(lstCrossExit, m_crossText, m_crossBack);
}

void ScripturePanel::setTypingColors(int vbText, int vbBackground)
{
    // Both 0 means never chosen: black on white.
    if (vbText == 0 && vbBackground == 0)
        vbBackground = 0xFFFFFF;
    m_typingText = vbColor(vbText);
    m_typingBack = vbColor(vbBackground);
    ExpandInput();
}

void ScripturePanel::ExpandInput()
{
    // Any edit clears the previous reason, so a red failure message vanishes with the next change.
    // The box is amber-tinted in word search, inverted when quickSelect.ExpandInput returns true,
    // and plain otherwise.
    lblVerseSearchReason->clear();
    if (m_searchMode)
        setBoxColors(txtInput, m_typingText, searchBackground(m_typingBack));
    else if (quickSelect.ExpandInput(txtInput->text()))
        setBoxColors(txtInput, m_typingBack, m_typingText);
    else
        setBoxColors(txtInput, m_typingText, m_typingBack);
}

void ScripturePanel::cmdSHelp_Click()
{
    // The "?" button toggles the abbreviation window: a second press closes the open one.
    if (m_ab) {
        m_ab->close();
        return;
    }
    try {
        auto* ab = new forAb(window());
        // WA_DeleteOnClose makes Qt free the window once it is closed.
        ab->setAttribute(Qt::WA_DeleteOnClose);
        ab->Form_Load(m_hooks.programDataFolder);
        m_ab = ab;
        connect(ab, &forAb::abbreviationChosen, this, [this](const QString& text) { takeAbbreviation(text); });
        const QRect console = m_hooks.consoleFrame ? m_hooks.consoleFrame() : window()->frameGeometry();
        const int keysWidth = m_hooks.keystrokesWidth ? m_hooks.keystrokesWidth() : 0;
        const bool single = m_hooks.singleMonitorMode && m_hooks.singleMonitorMode();
        ab->placeBeside(console, keysWidth, single);
        ab->show();
        ab->placeBeside(console, keysWidth, single); // its frame is known only now
    } catch (const VersalumError& error) {
        delete m_ab;
        if (m_hooks.messages)
            m_hooks.messages->report(u"cmdSHelp_Click"_s, u"forControl"_s, error);
    }
}

void ScripturePanel::takeAbbreviation(const QString& text)
{
    // The abbreviation window had focus, so the console window is raised and activated before the
    // chosen text is typed.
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
    // Finds a window title among the top-level windows and turns it into a reference. Nothing
    // happens when no title is found, and a conversion failure is reported.
    const std::optional<QString> title = QuickSelect::findTheWordTitle(m_hooks.topLevelWindows());
    if (!title)
        return;
    try {
        const QString reference = QuickSelect::referenceFromTitle(*title);
        txtInput->setFocus();
        // setText emits no textChanged when the text is unchanged. Clearing first makes the change
        // handler always run.
        txtInput->clear();
        txtInput->setText(reference);
    } catch (const VersalumError& error) {
        if (m_hooks.messages)
            m_hooks.messages->report(u"lblVerseSearch_Click"_s, u"forControl"_s, error);
    }
}

QString ScripturePanel::enterReference(const QString& typed)
{
    if (m_searchMode)
        leaveSearchMode();
    // The text change clears the old reason through ExpandInput. The synthetic Return then passes
    // through eventFilter to inputKey, which sets a new reason if the reference selected nothing.
    // That text is returned.
    txtInput->setText(typed);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QCoreApplication::sendEvent(txtInput, &enter);
    return lblVerseSearchReason->text();
}

void ScripturePanel::clearQuickSelect()
{
    txtInput->clear();
}

bool ScripturePanel::selectReference(const QString& reference)
{
    const bool selected = quickSelect.selectReference(reference, navigation);
    syncLists();
    return selected;
}

bool ScripturePanel::pressScroll(bool forward)
{
    ThemedButton* arrow = cmdScroll[forward ? 1 : 0];
    // A disabled arrow (another panel active, or a cross reference being viewed) refuses the
    // press.
    if (!arrow->isEnabled())
        return false;
    arrow->setValue(true);
    return true;
}

bool ScripturePanel::pressShowVerse()
{
    // Focus moves to the forward arrow only when navigation actually showed the verse.
    if (!navigation.pressShowVerse())
        return false;
    cmdScroll[1]->setFocus();
    return true;
}

// Returns true when the key is consumed. False lets the line edit handle it as usual.
bool ScripturePanel::inputKey(QKeyEvent* key)
{
    if (m_searchMode) {
        // Word search takes any text; Enter lists at once and moves to the results.
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            runSearch();
            if (lstBibleSearch->count() > 0) {
                lstBibleSearch->setFocus();
                if (lstBibleSearch->currentRow() < 0)
                    lstBibleSearch->setCurrentRow(0);
            }
            return true;
        case Qt::Key_Down:
            if (lstBibleSearch->count() > 0)
                lstBibleSearch->setFocus();
            return lstBibleSearch->count() > 0;
        case Qt::Key_Escape: leaveSearchMode(); return true;
        default: return false;
        }
    }
    // "?" or "/" typed as the first character starts word search.
    if ((key->text() == u"?"_s || key->text() == u"/"_s)
        && (txtInput->hasSelectedText() ? txtInput->selectionStart() == 0 : txtInput->cursorPosition() == 0))
        return false;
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
        // Only the first character of the typed text is passed, as its UTF-16 code.
        code = key->text().at(0).unicode();
    }
    const QuickSelect::KeyResult result = quickSelect.InputKeyPress(code, txtInput->text(), navigation);
    syncLists();
    if (result.emptyBox)
        txtInput->clear();
    if (!result.reason.isEmpty()) {
        // A reference that selected nothing must be plain to see: the box turns red and says why.
        setBoxColors(txtInput, Qt::white, QColor(0xB0, 0x1C, 0x1C));
        lblVerseSearchReason->setText(result.reason);
    }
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
    // QuickSelect's returned key decides what the box gets. 0 swallows the key, the same code lets
    // the line edit type it, and any other code is inserted in its place. Enter and Escape are
    // always consumed.
    if (result.key == 0 || code == QuickSelect::KeyEnter || code == QuickSelect::KeyEscape)
        return true;
    if (result.key == code)
        return false;
    txtInput->insert(QString(QChar(result.key))); // an upper-case letter typed as lower case
    return true;
}

void ScripturePanel::historyChosen(int index)
{
    // Indexes outside the list are ignored. The combo's row is set with signals blocked, so it
    // does not raise activated again.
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
    // m_historyPressed records a press inside the pop-up. A release without one is the end of the
    // click that opened it.
    if (type == QEvent::MouseButtonPress) {
        m_historyDoubled = false;
        m_historyPressed = true;
    }
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const QModelIndex index = cboVerseHistory->view()->indexAt(mouse->position().toPoint());
    if (type == QEvent::MouseButtonRelease) {
        // The release of the click that opened the drop-down lands on it too: that is no pick, the list stays
        // open for the next click, as every drop-down does.
        if (!std::exchange(m_historyPressed, false))
            return false;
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
    // A double-click cancels the pending single pick, picks the row under the mouse (or the last
    // one clicked), and shows it through "Show Verse" when that button is enabled.
    // m_historyDoubled makes a release that follows it be swallowed.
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
    // The pop-up's events are handled before anything else in this filter.
    if (watched == cboVerseHistory->view()->viewport())
        return historyPopupEvent(event) || QFrame::eventFilter(watched, event);
    // A Shift-release on the preview is always consumed, even when no rotation hook is set.
    if (watched == txtVerse->viewport() && type == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier)) {
        // The preview's tool tip promises it: Shift-click adds the verse to the rotation.
        if (m_hooks.addVerseToRotation)
            m_hooks.addVerseToRotation();
        return true;
    }
    // FocusIn clears the box unless code set m_keepInputOnFocus for a deliberate focus, or word
    // search is on.
    if (watched == txtInput) {
        if (type == QEvent::KeyPress)
            return inputKey(static_cast<QKeyEvent*>(event));
        // A new reference replaces the old; a word search keeps its query.
        if (type == QEvent::FocusIn && !m_keepInputOnFocus && !m_searchMode)
            txtInput->clear();
    } else if (type == QEvent::KeyPress && watched == lstBibleSearch) {
        if (searchListKey(static_cast<QKeyEvent*>(event)))
            return true;
    } else if (type == QEvent::KeyPress && watched == cmdUpdate) {
        // Enter on "Show Verse" shows, so a typed reference takes Enter, Enter.
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            cmdUpdate->click();
            return true;
        }
    } else if (type == QEvent::KeyPress && (watched == lstBook || watched == lstVerse)) {
        // Enter in the book list moves focus to the verse list; Enter in the verse list stays
        // there.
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
    } else if (type == QEvent::Shortcut && watched == lblVerseSearch && txtInput->hasFocus()) {
        // Alt+Q in the box already: select the old reference so the next one replaces it instead of joining it.
        txtInput->selectAll();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

forAb* ScripturePanel::abbreviationWindow() const
{
    // The abbreviation window that the panel holds, or null when it holds none.
    return m_ab.data();
}
