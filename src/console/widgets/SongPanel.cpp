/*
 * Runs the song panel of the console. It fills the title list and three book-number drop-downs
 * from the song library, shows the chosen song's verses and choruses, and sends a part to the
 * projection when its button is pressed. Song state lives in SongSelection: the panel calls it to
 * choose, split and mark songs, and repaints its part buttons and history box from that object's
 * signals. A lyric search swaps the title list for a result list and disables the letter, number
 * and part controls until leaveSearch restores them. eventFilter reshapes the keys of the search,
 * key, history and number boxes, and m_stretch keeps every control's place as the panel is
 * resized.
 */
#include "console/widgets/SongPanel.h"

#include "base/ErrorReport.h"
#include "base/VbConvert.h"
#include "console/ConsoleLayout.h"
#include "console/widgets/ConsoleParts.h"
#include "console/widgets/forControl.h"
#include "songs/SongSelection.h"
#include "ui/MsgBoxEx.h"
#include "ui/ThemedButton.h"
#include "ui/WidgetHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardItemModel>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Sorted lists keep their entries in text order without regard to case, as the operator reads them.
bool titleLess(const QString& a, const QString& b)
{
    // Ties under case-insensitive comparison fall back to case-sensitive order, so the order is
    // total: "abc" and "ABC" first compare equal, then "ABC" < "abc" puts "ABC" first.
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

void insertSorted(QComboBox* combo, const QString& text, int data)
{
    // Linear scan to the first entry that sorts after text; equal entries are passed over, so a
    // duplicate lands after the existing ones.
    int at = 0;
    while (at < combo->count() && !titleLess(text, combo->itemText(at)))
        ++at;
    combo->insertItem(at, text, data);
}

bool isPrintable(const QKeyEvent* key)
{
    // Judges only the first character of the key's text; a key with no text, such as an arrow, is
    // not printable.
    return !key->text().isEmpty() && key->text().at(0).isPrint();
}

// An Alt chord is a command (a button's access key, a verse), never text. Ctrl+Alt is AltGr on some
// keyboards: that types real characters.
bool isAltChord(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    return mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ControlModifier);
}

} // namespace

SongPanel::SongPanel(ConsoleServices& services, SongSelection& selection, QWidget* parent)
    : QFrame(parent)
    , m_services(services)
    , m_selection(selection)
{
    setObjectName(u"picView0"_s);
    setAutoFillBackground(true);
    buildControls();
    // SongSelection owns the part marks and the history; the panel only mirrors them when they
    // change.
    connect(&m_selection, &SongSelection::partMarksChanged, this, &SongPanel::applyPartMarks);
    connect(&m_selection, &SongSelection::historyChanged, this, &SongPanel::mirrorHistory);
}

SongPanel::~SongPanel()
{
    // Qt deletes the child boxes after this body runs, in QObject's destructor. Removing the
    // filter first keeps events the boxes get while being destroyed from reaching eventFilter on a
    // half-destroyed panel.
    detachFilters();
}

void SongPanel::detachFilters()
{
    for (QObject* box : std::initializer_list<QObject*> {
             txtSearch, lstSearch, cboHistory, txtKey, cboNumber[0], cboNumber[1], cboNumber[2]}) {
        if (box)
            box->removeEventFilter(this);
    }
}

void SongPanel::saveKeyBox()
{
    // Commits the key box as if it had lost focus, so a typed key is stored even when focus never
    // leaves the box.
    txtKey_LostFocus();
}

SongLibraryPort* SongPanel::songs() const
{
    return m_selection.library();
}

void SongPanel::buildControls()
{
    // Past the classic size the title column takes its share of the extra width, the verse column the rest;
    // the verse list takes its share of the extra height, the chorus list the rest.
    constexpr double T = ConsoleLayout::TitleShare;
    // The verse list grows by 60% of the extra height; the chorus heading and the chorus list's
    // top move down by that share, and the chorus list takes the remaining 40%.
    constexpr double VerseShare = 0.6;
    // Left column: search, book numbers, titles, letters, history.
    lblSearch = named(new QLabel(u"Sear&ch:"_s, this), u"lblSearch"_s);
    m_stretch.place(lblSearch, 120, 150, 760, 300);
    txtSearch = named(new QLineEdit(this), u"txtSearch"_s);
    // The share list gives how far the left, right, top and bottom edges follow the extra size.
    // Here the right edge moves by T of the extra width and the left edge stays.
    m_stretch.place(txtSearch, 900, 100, 2100, 360, {0, T, 0, 0});
    lblSearch->setBuddy(txtSearch);
    // The filter gives the search box its own key handling in eventFilter.
    txtSearch->installEventFilter(this);
    // Alt+R, as the keystroke list and the tool tip promise.
    cmdReset = named(new ThemedButton(u"&Reset"_s, this), u"cmdReset"_s);
    m_stretch.place(cmdReset, 3060, 100, 840, 360, {T, T, 0, 0});
    connect(cmdReset, &QPushButton::clicked, this, &SongPanel::cmdReset_Click);

    shpSong[0] = new ConsoleShape(u"shpSong0"_s, this);
    m_stretch.place(shpSong[0], 120, 540, 3780, 1335, {0, T, 0, 0});
    for (int b = 0; b < 3; ++b) {
        // Three book rows 420 apart (tops 600, 1020 and 1440); SetBookCombos later re-places the
        // rows in use.
        lblSongBook[b] = named(new QLabel(this), u"lblSongBook%1"_s.arg(b));
        m_stretch.place(lblSongBook[b], 240, 600 + 420 * b, 2100, 300);
        cboNumber[b] = named(new QComboBox(this), u"cboNumber%1"_s.arg(b));
        m_stretch.place(cboNumber[b], 2400, 600 + 420 * b, 1380, 375, {T, T, 0, 0});
        cboNumber[b]->installEventFilter(this);
        // b is the book index, not the entry; cboNumber_Click reads the entry from the box itself.
        connect(cboNumber[b], &QComboBox::activated, this, [this, b] { cboNumber_Click(b); });
    }

    lblSongTitleHead = named(new QLabel(u"Title"_s, this), u"lblSongTitleHead"_s);
    m_stretch.place(lblSongTitleHead, 120, 1960, 3000, 260);
    lstTitle = named(new QListWidget(this), u"lstTitle"_s);
    m_stretch.place(lstTitle, 120, 2220, 3780, 5925, {0, T, 0, 1});
    connect(lstTitle, &QListWidget::currentRowChanged, this, [this] { lstTitle_Click(); });
    connect(lstTitle, &QListWidget::itemDoubleClicked, this, [this] { lstTitle_DblClick(); });
    lstSearch = named(new QListWidget(this), u"lstSearch"_s);
    // Same place as lstTitle but 525 shorter (5400 against 5925), leaving room for the hint label
    // placed at 7650 below it.
    m_stretch.place(lstSearch, 120, 2220, 3780, 5400, {0, T, 0, 1});
    lstSearch->hide();
    lstSearch->installEventFilter(this);
    connect(lstSearch, &QListWidget::currentRowChanged, this, [this] { lstSearch_Click(); });
    connect(lstSearch, &QListWidget::itemDoubleClicked, this, [this] { lstSearch_DblClick(); });
    lblSongLstSearch
        = named(new QLabel(u"Click song to view the lyrics/choruses. Double-click song to select."_s, this),
            u"lblSongLstSearch"_s);
    lblSongLstSearch->setWordWrap(true);
    m_stretch.place(lblSongLstSearch, 120, 7650, 3780, 480, {0, T, 1, 1});
    lblSongLstSearch->hide();

    // Two rows of 13 letters: letter i goes to column i % 13 and row i / 13, so Z (25) is column
    // 12 of the second row. The share T*column/12 spreads the columns over the title column's
    // growth, with the last column moving by the full T.
    for (int i = 0; i < 26; ++i) {
        cmdLetter[i] = named(new ThemedButton(QString(QChar(u'A' + i)), this), u"cmdLetter%1"_s.arg(i));
        // Clicking a letter leaves keyboard focus where it was.
        cmdLetter[i]->setFocusPolicy(Qt::NoFocus);
        m_stretch.place(cmdLetter[i], 120 + (i % 13) * 291, 8220 + (i / 13) * 315, 285, 300,
            {T * (i % 13) / 12, T * (i % 13) / 12, 1, 1});
        connect(cmdLetter[i], &QPushButton::clicked, this, [this, i] { cmdLetter_Click(i); });
    }

    lblSongHistory = named(new QLabel(u"History"_s, this), u"lblSongHistory"_s);
    m_stretch.place(lblSongHistory, 120, 8940, 760, 300, {0, 0, 1, 1});
    cboHistory = named(new QComboBox(this), u"cboHistory"_s);
    m_stretch.place(cboHistory, 900, 8880, 3000, 375, {0, T, 1, 1});
    cboHistory->installEventFilter(this);
    connect(cboHistory, &QComboBox::activated, this, [this](int index) { cboHistory_Choose(index, false); });
    // The two select buttons share the history row's place; showSearchResults shows them instead
    // of the history box during a search.
    cmdSelectSong[0] = named(new ThemedButton(u"Sho&w Verse 1"_s, this), u"cmdSelectSong0"_s);
    m_stretch.place(cmdSelectSong[0], 120, 8880, 1850, 375, {0, T / 2, 1, 1});
    cmdSelectSong[1] = named(new ThemedButton(u"Show Chor&us"_s, this), u"cmdSelectSong1"_s);
    m_stretch.place(cmdSelectSong[1], 2050, 8880, 1850, 375, {T / 2, T, 1, 1});
    for (int i = 0; i < 2; ++i) {
        connect(cmdSelectSong[i], &QPushButton::clicked, this, [this, i] { cmdSelectSong_Click(i); });
        cmdSelectSong[i]->hide();
    }

    linSong = new ConsoleShape(u"linSong"_s, this, true);
    m_stretch.place(linSong, 3990, 120, 30, 9150, {T, T, 0, 1});

    // Right column: key, favourites, part buttons, verse and chorus lists.
    shpSong[1] = new ConsoleShape(u"shpSong1"_s, this);
    m_stretch.place(shpSong[1], 4110, 60, 1800, 460, {T, T, 0, 0});
    lblSongKey = named(new QLabel(u"Key:"_s, this), u"lblSongKey"_s);
    m_stretch.place(lblSongKey, 4200, 150, 450, 300, {T, T, 0, 0});
    txtKey = named(new QLineEdit(this), u"txtKey"_s);
    // At most 10 characters fit in the key box.
    txtKey->setMaxLength(10);
    m_stretch.place(txtKey, 4680, 100, 720, 360, {T, T, 0, 0});
    txtKey->installEventFilter(this);
    // The projected title carries the key as the box shows it, typed or stored.
    connect(txtKey, &QLineEdit::textChanged, this, [this](const QString& key) { m_selection.setKeyText(key); });
    cmdKeyHelp = named(new ThemedButton(u"?"_s, this), u"cmdKeyHelp"_s);
    m_stretch.place(cmdKeyHelp, 5460, 100, 360, 360, {T, T, 0, 0});
    connect(cmdKeyHelp, &QPushButton::clicked, this, &SongPanel::ShowKeyHelp);

    lblSongFavorites = named(new QLabel(u"Favorites:"_s, this), u"lblSongFavorites"_s);
    m_stretch.place(lblSongFavorites, 6000, 150, 1700, 300, {T, T, 0, 0});
    cboFav = named(new QComboBox(this), u"cboFav"_s);
    m_stretch.place(cboFav, 4110, 600, 3660, 375, {T, 1, 0, 0});
    connect(cboFav, &QComboBox::activated, this, &SongPanel::cboFav_Click);
    cmdFav[0] = named(new ThemedButton(u"&Add current song"_s, this), u"cmdFav0"_s);
    m_stretch.place(cmdFav[0], 4110, 1040, 1800, 375, {T, T, 0, 0});
    cmdFav[1] = named(new ThemedButton(u"&Delete this song"_s, this), u"cmdFav1"_s);
    m_stretch.place(cmdFav[1], 5970, 1040, 1800, 375, {1, 1, 0, 0});
    for (int i = 0; i < 2; ++i)
        connect(cmdFav[i], &QPushButton::clicked, this, [this, i] { cmdFav_Click(i); });

    lblSongShowVerse = named(new QLabel(u"Show Verse:"_s, this), u"lblSongShowVerse"_s);
    m_stretch.place(lblSongShowVerse, 4110, 1530, 2000, 260, {T, T, 0, 0});
    QFont partFont = font();
    partFont.setBold(true);
    // Verse buttons 1 to 14 sit seven to a row, 525 apart, with rows 405 apart. Verse 9 is column
    // 1 of row 1, at left 4635 and top 2205. Index 0 is never created.
    for (int i = 1; i <= 14; ++i) {
        cmdV[i] = named(new ThemedButton(QString::number(i), this), u"cmdV%1"_s.arg(i));
        cmdV[i]->setFont(partFont);
        m_stretch.place(cmdV[i], 4110 + ((i - 1) % 7) * 525, 1800 + ((i - 1) / 7) * 405, 480, 375, {T, T, 0, 0});
        connect(cmdV[i], &QPushButton::clicked, this, [this, i] { cmdV_Click(i); });
    }
    lblSongShowChorus = named(new QLabel(u"Show Chorus:"_s, this), u"lblSongShowChorus"_s);
    m_stretch.place(lblSongShowChorus, 4110, 2640, 2000, 260, {T, T, 0, 0});
    for (int i = 1; i <= 6; ++i) {
        cmdC[i] = named(new ThemedButton(QString::number(i), this), u"cmdC%1"_s.arg(i));
        cmdC[i]->setFont(partFont);
        m_stretch.place(cmdC[i], 4110 + (i - 1) * 525, 2910, 480, 375, {T, T, 0, 0});
        connect(cmdC[i], &QPushButton::clicked, this, [this, i] { cmdC_Click(i); });
    }
    // The cycle button stands in the seventh column and is 645 tall, spanning from the chorus
    // heading's top (2640) to the chorus buttons' bottom (2910 + 375).
    cmdCycle = named(new ThemedButton(u"\u21BB"_s, this), u"cmdCycle"_s);
    QFont cycleFont = font();
    cycleFont.setPointSize(12);
    cycleFont.setBold(true);
    cmdCycle->setFont(cycleFont);
    m_stretch.place(cmdCycle, 4110 + 6 * 525, 2640, 510, 645, {T, T, 0, 0});
    connect(cmdCycle, &QPushButton::clicked, this, &SongPanel::cmdCycle_Click);

    lblSongLyricsHead = named(new QLabel(u"Verse"_s, this), u"lblSongLyricsHead"_s);
    m_stretch.place(lblSongLyricsHead, 4110, 3420, 2000, 260, {T, T, 0, 0});
    lstVerses = named(new QListWidget(this), u"lstVerses"_s);
    m_stretch.place(lstVerses, 4110, 3680, 3660, 3000, {T, 1, 0, VerseShare});
    connect(lstVerses, &QListWidget::itemClicked, this, [this] { lstVerses_Click(); });
    lblSongChorusHead = named(new QLabel(u"Chorus"_s, this), u"lblSongChorusHead"_s);
    m_stretch.place(lblSongChorusHead, 4110, 6760, 2000, 260, {T, T, VerseShare, VerseShare});
    lstChoruses = named(new QListWidget(this), u"lstChoruses"_s);
    m_stretch.place(lstChoruses, 4110, 7020, 3660, 2235, {T, 1, VerseShare, 1});
    connect(lstChoruses, &QListWidget::itemClicked, this, [this] { lstChoruses_Click(); });

    // Lyric lines wrap instead of scrolling sideways: the operator reads the whole line at a glance.
    for (QListWidget* list : {lstVerses, lstChoruses}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setWordWrap(true);
        list->setResizeMode(QListView::Adjust);
    }
    // A wrapped title looked like two songs: one line per song, cut with "…", the whole title as tool tip.
    // Rows of one height let the view measure one title instead of every one of thousands.
    for (QListWidget* list : {lstTitle, lstSearch}) {
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setWordWrap(false);
        list->setTextElideMode(Qt::ElideRight);
        list->setUniformItemSizes(true);
    }
    // Book lists can hold thousands of numbers; uniform row heights spare the view from measuring
    // each one.
    for (QComboBox* combo : cboNumber) {
        if (auto* view = qobject_cast<QListView*>(combo->view()))
            view->setUniformItemSizes(true);
    }
    // Only labels created above are found; a label added later keeps its own background.
    for (QLabel* label : findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TranslucentBackground);
    QFont headFont = font();
    headFont.setBold(true);
    for (QLabel* label : {lblSongTitleHead, lblSongLyricsHead, lblSongChorusHead, lblSongShowVerse, lblSongShowChorus})
        label->setFont(headFont);
}

// ---------------------------------------------------------------- lists

namespace {
// A book of thousands of numbers goes into its list as one insertion instead of one per number.
void appendNumbers(QComboBox* combo, const std::vector<std::pair<QString, int>>& entries)
{
    // Without a standard item model, each entry is added with its own addItem call. Both paths
    // store the record under Qt::UserRole, which itemData reads by default.
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    if (!model) {
        for (const auto& [text, record] : entries)
            combo->addItem(text, record);
        return;
    }
    QList<QStandardItem*> rows;
    rows.reserve(qsizetype(entries.size()));
    for (const auto& [text, record] : entries) {
        auto* item = new QStandardItem(text);
        item->setData(record, Qt::UserRole);
        rows.append(item);
    }
    model->invisibleRootItem()->appendRows(rows);
}
} // namespace

void SongPanel::FillSongNumberLists()
{
    try {
        // Blocked so that clearing and refilling do not fire currentRowChanged and lstTitle_Click
        // for each row.
        lstTitle->blockSignals(true);
        lstTitle->clear();
        for (QComboBox* combo : cboNumber) {
            combo->clear();
            // Entry 0 is always the "---" placeholder with record 0; records start at 1, so
            // entries from index 1 on are songs.
            combo->addItem(u"---"_s, 0);
        }
        if (SongLibraryPort* lib = songs()) {
            const int count = lib->songCount();
            std::vector<std::pair<QString, int>> titles;
            std::array<std::vector<std::pair<QString, int>>, 3> numbers;
            titles.reserve(std::size_t(count));
            // Records run from 1 to songCount, so titles[i - 1] belongs to record i until titles
            // is sorted below.
            for (int i = 1; i <= count; ++i) {
                const SongLibraryPort::Song s = lib->song(i);
                titles.emplace_back(VbConvert::rtrim(s.title), i);
                // A book number of zero or less means the song is not in that book, and it gets no
                // entry there.
                for (int b = 0; b < 3; ++b)
                    if (s.bookNumbers[b] > 0)
                        numbers[b].emplace_back(formatBookNumber(s.bookNumbers[b]), i);
            }
            // A number two songs share in a book names each of them, so that either can be chosen.
            for (auto& entries : numbers) {
                QHash<QString, int> uses;
                for (const auto& entry : entries)
                    ++uses[entry.first];
                // Must run before titles is sorted, since titles[record - 1] relies on record
                // order. Two songs numbered "12" in one book become "12 – " followed by each
                // song's title.
                for (auto& [text, record] : entries)
                    if (uses.value(text) > 1)
                        text += u" \u2013 "_s + titles[std::size_t(record - 1)].first;
            }
            std::stable_sort(
                titles.begin(), titles.end(), [](const auto& a, const auto& b) { return titleLess(a.first, b.first); });
            for (const auto& [title, record] : titles) {
                auto* item = new QListWidgetItem(title);
                item->setData(Qt::UserRole, record);
                item->setToolTip(title);
                lstTitle->addItem(item);
            }
            for (int b = 0; b < 3; ++b) {
                // Numbers sort by their text with a stable sort, so songs sharing a number keep
                // record order.
                std::stable_sort(numbers[b].begin(), numbers[b].end(),
                    [](const auto& x, const auto& y) { return x.first < y.first; });
                appendNumbers(cboNumber[b], numbers[b]);
                // The drop-down opens wide enough for the titles of shared numbers.
                int widest = 0;
                const QFontMetrics metrics(cboNumber[b]->view()->font());
                for (const auto& entry : numbers[b])
                    if (entry.first.contains(u'\u2013'))
                        widest = std::max(widest, metrics.horizontalAdvance(entry.first));
                // The view is made 40 pixels wider than the widest shared entry; with no shared
                // numbers the minimum width is reset to 0.
                cboNumber[b]->view()->setMinimumWidth(widest > 0 ? widest + 40 : 0);
            }
        }
        lstTitle->blockSignals(false);
        SetBookCombos();
        if (lstTitle->count() > 0) {
            // The list was just emptied, so moving to row 0 emits currentRowChanged and runs
            // lstTitle_Click; the direct call below covers the case where that still left no song
            // chosen.
            lstTitle->setCurrentRow(0);
            if (lstTitle->currentRow() == 0 && m_selection.CurrentSong() == 0)
                lstTitle_Click();
        }
        // Favourites are matched against the freshly filled titles.
        LoadFavorites();
    } catch (const std::exception& error) {
        // Signals are unblocked here too; otherwise a failure would leave the title list silent.
        lstTitle->blockSignals(false);
        m_services.messages.report(u"FillSongNumberLists"_s, u"forControl"_s, error);
    }
}

void SongPanel::resizeEvent(QResizeEvent* event)
{
    // Repositions every placed control from its base place and shares before the base class
    // handles the event.
    m_stretch.resizeTo(size());
    QFrame::resizeEvent(event);
}

void SongPanel::SetBookCombos()
{
    std::array<bool, 3> inUse {};
    for (int j = 0; j < 3; ++j) {
        // Without a library every book counts as unused, and its label shows only ":".
        const bool used = songs() && songs()->bookInUse(j);
        inUse[j] = used;
        lblSongBook[j]->setText((songs() ? songs()->bookName(j) : QString()) + u":"_s);
        lblSongBook[j]->setVisible(used);
        cboNumber[j]->setVisible(used);
        // Unused books are hidden and also disabled, so neither clicks nor keys reach them.
        cboNumber[j]->setEnabled(used);
    }
    const BookRowsLayout layout = bookRowsLayout(inUse);
    for (int j = 0; j < 3; ++j) {
        if (!inUse[j])
            continue;
        // Rows in use are re-placed at the tops that bookRowsLayout computes; rows not in use are
        // left where they are.
        m_stretch.replace(cboNumber[j], 2400, layout.listTop[j], 1380, 375);
        // The label centred on its list's row.
        m_stretch.replace(lblSongBook[j], 240, layout.listTop[j] + 30, 2100, 300);
    }
    shpSong[0]->setVisible(layout.frameVisible);
    if (layout.frameVisible)
        m_stretch.replace(shpSong[0], 120, layout.frameTop, 3780, layout.frameHeight);
}

QString SongPanel::selectedTitle() const
{
    const QListWidgetItem* item = lstTitle->currentItem();
    return item ? item->text() : QString();
}

void SongPanel::selectTitle(const QString& title)
{
    const QList<QListWidgetItem*> found = lstTitle->findItems(title, Qt::MatchExactly);
    // An empty or unknown title falls back to the first row.
    selectTitlePosition(found.isEmpty() || title.isEmpty() ? 0 : lstTitle->row(found.first()));
}

void SongPanel::selectTitlePosition(int position)
{
    // Out-of-range positions are ignored, including -1 and any position on an empty list.
    if (position < 0 || position >= lstTitle->count())
        return;
    // setCurrentRow emits nothing when the row is already current, so the click is run directly to
    // redisplay the song.
    if (lstTitle->currentRow() == position)
        lstTitle_Click();
    else
        lstTitle->setCurrentRow(position);
}

void SongPanel::lstTitle_Click()
{
    const QListWidgetItem* item = lstTitle->currentItem();
    if (!item || !songs())
        return;
    // A title whose song file is missing stays selected, but its song is not shown.
    if (songs()->songFileExists(item->data(Qt::UserRole).toInt()))
        showSelectedTitle();
}

void SongPanel::showSelectedTitle()
{
    try {
        if (const QListWidgetItem* item = lstTitle->currentItem()) {
            // Records the song and the title row it came from before the song is read and shown.
            m_selection.chooseSong(item->data(Qt::UserRole).toInt(), lstTitle->currentRow(), true);
            ShowTheSong();
        }
        // Runs even with no current item, so the verse and chorus lists are rebuilt either way.
        ProcessSong();
        if (m_services.settings.AutoScroll && lstTitle->currentItem())
            lstTitle->scrollToItem(lstTitle->currentItem(), QAbstractItemView::PositionAtTop);
    } catch (const std::exception& error) {
        m_services.messages.report(u"lstTitleClick"_s, u"forControl"_s, error);
    }
}

void SongPanel::lstTitle_DblClick()
{
    // Does nothing unless the song panel is the active one.
    if (m_activePanel != Panel::Song)
        return;
    showSelectedTitle();
    // The first part goes on the screen: verse 1, or chorus 1 in a song of choruses only.
    if (m_selection.SongVerseCount() > 0) {
        m_selection.setPartPosition(PartKind::Verse, 1);
        cmdV_Click(1);
    } else if (m_selection.SongChorusCount() > 0) {
        m_selection.setPartPosition(PartKind::Chorus, 1);
        cmdC_Click(1);
    }
}

void SongPanel::ShowTheSong()
{
    // Nothing changes when the current song cannot be read.
    if (!m_selection.readCurrentSong())
        return;
    const SongLibraryPort::Song& s = m_selection.song();
    const int record = m_selection.CurrentSong();
    // While the flag is off, cboNumber_Click ignores a chosen number, so setting the three boxes
    // here cannot choose another song.
    m_songNumberEventsOn = false;
    for (int b = 0; b < 3; ++b) {
        int found = -1;
        if (s.bookNumbers[b] != 0) {
            // Each song is listed once in a book, under its number (with its title when shared).
            for (int e = 1; e < cboNumber[b]->count(); ++e)
                if (cboNumber[b]->itemData(e).toInt() == record) {
                    found = e;
                    break;
                }
        }
        // A song not in the book, or not found in its list, shows "---" (entry 0).
        cboNumber[b]->setCurrentIndex(found > 0 ? found : 0);
    }
    m_songNumberEventsOn = true;
    // Fires textChanged, which hands the stored key to the selection as the key text.
    txtKey->setText(m_selection.storedKey());
    emit notesShown(m_selection.notesText());
}

void SongPanel::ProcessSong()
{
    if (!m_selection.splitParts()) {
        // The message was shown: the first title is chosen instead and nothing more is filled here.
        if (lstTitle->count() > 0 && lstTitle->currentRow() != 0)
            lstTitle->setCurrentRow(0);
        return;
    }
    auto fill = [](QListWidget* list, const std::vector<QString>& partsOf) {
        list->clear();
        for (std::size_t n = 0; n < partsOf.size(); ++n) {
            // Each CRLF-separated line becomes its own row, tagged with its part number n + 1, so
            // a click on any line of verse 2 picks verse 2.
            const QStringList pieces = partsOf[n].split(u"\r\n"_s);
            for (const QString& piece : pieces) {
                auto* item = new QListWidgetItem(piece);
                item->setData(Qt::UserRole, int(n + 1));
                list->addItem(item);
            }
        }
    };
    fill(lstVerses, m_selection.SongVerses());
    fill(lstChoruses, m_selection.SongChoruses());
    // Buttons are reset after both lists are filled; UpdateSongButton(0) then passes 0 to
    // markPartButton.
    ResetSongButtons();
    UpdateSongButton(0);
}

// ---------------------------------------------------------------- part buttons

void SongPanel::colourPartButton(int button, PartButtonLook look)
{
    ThemedButton* b = nullptr;
    // Button numbers are 1 to 14 for verses and 101 to 106 for choruses (100 + chorus); any other
    // number is ignored.
    if (button >= 1 && button <= 14)
        b = cmdV[button];
    else if (button >= 101 && button <= 106)
        b = cmdC[button - 100];
    if (!b)
        return;
    const InterfaceColors& c = m_services.colors;
    using namespace InterfaceColor;
    // The buttons are seen on the active panel.
    const PartButtonColors looks = partButtonColors(c[ActiveColor], {c[ButtonBackgroundColor], c[ButtonTextColor]},
        {c[ActiveButton], c[ActiveButtonText]}, {c[InactiveButton], c[InactiveButtonText]});
    // Current and Shown each pick their own colours; every other look falls back to normal.
    const ButtonColors& worn = look == PartButtonLook::Current ? looks.current
        : look == PartButtonLook::Shown                        ? looks.shown
                                                               : looks.normal;
    b->setColors(worn.back, worn.text);
}

void SongPanel::applyPartMarks(const std::vector<SongButtonMarks::Change>& changes)
{
    for (const SongButtonMarks::Change& change : changes)
        colourPartButton(change.button, change.look);
}

void SongPanel::ResetSongButtons()
{
    for (int i = 1; i <= 14; ++i) {
        // Only as many buttons as the song has parts stay visible: with 3 verses, cmdV 1 to 3 show
        // and 4 to 14 hide.
        cmdV[i]->setVisible(i <= m_selection.SongVerseCount());
        colourPartButton(i, PartButtonLook::Normal);
    }
    for (int i = 1; i <= 6; ++i) {
        cmdC[i]->setVisible(i <= m_selection.SongChorusCount());
        colourPartButton(100 + i, PartButtonLook::Normal);
    }
    m_selection.resetParts();
}

void SongPanel::UpdateSongButton(int n)
{
    m_selection.markPartButton(n);
}

void SongPanel::setPartButtonsEnabled(bool enabled)
{
    for (int i = 1; i <= 14; ++i)
        cmdV[i]->setEnabled(enabled);
    for (int i = 1; i <= 6; ++i)
        cmdC[i]->setEnabled(enabled);
    cmdCycle->setEnabled(enabled);
}

void SongPanel::showPart(PartKind kind, int index)
{
    try {
        // at() throws std::out_of_range for an index past the array, and the catch below reports
        // it; an uncreated slot such as index 0 yields null and returns.
        ThemedButton* button = kind == PartKind::Verse ? cmdV.at(std::size_t(index)) : cmdC.at(std::size_t(index));
        if (!button || !button->isEnabled())
            return;
        ProjectionPort* projection = m_services.projection;
        // Stopping an automatic display also blanks the screen, but only before a verse, not
        // before a chorus.
        if (projection && projection->automaticDisplayRunning()) {
            projection->stopAutomaticDisplay();
            if (kind == PartKind::Verse)
                emit blankRequested();
        }
        // Order of steps: usage is recorded, the part becomes the shown one, the projection
        // changes, the button is marked and the title joins the history, then focus returns to the
        // cycle button.
        UpdateUsage();
        m_selection.setShownPart(kind, index);
        if (projection)
            projection->ProjectionChange(
                index, kind == PartKind::Verse ? ContentKind::SongVerse : ContentKind::SongChorus);
        // Chorus buttons are addressed as 100 + number, matching colourPartButton.
        UpdateSongButton(kind == PartKind::Verse ? index : 100 + index);
        UpdateListHistory();
        cmdCycle->setFocus();
    } catch (const std::exception& error) {
        m_services.messages.report(kind == PartKind::Verse ? u"cmdV_Click"_s : u"cmdC_Click"_s, u"forControl"_s, error);
    }
}

void SongPanel::cmdV_Click(int index)
{
    // The index must name a real button within the song's verse count; a press for a verse the
    // song lacks does nothing.
    if (index >= 1 && index <= 14 && index <= m_selection.SongVerseCount())
        showPart(PartKind::Verse, index);
}

void SongPanel::cmdC_Click(int index)
{
    if (index >= 1 && index <= 6 && index <= m_selection.SongChorusCount())
        showPart(PartKind::Chorus, index);
}

void SongPanel::cmdCycle_Click()
{
    if (ProjectionPort* projection = m_services.projection)
        if (projection->automaticDisplayRunning())
            projection->stopAutomaticDisplay();
    // Nothing is shown when the selection has no next part.
    if (const auto next = m_selection.nextCyclePart())
        showPart(next->kind, next->number);
    cmdCycle->setFocus();
}

void SongPanel::cmdSelectSong_Click(int index)
{
    lstSearch_DblClick();
    // Whatever was marked belongs to the song before the search: nothing is left to mark "shown".
    m_selection.setLastMarkedButton(125);
    if (index == 0)
        cmdV_Click(1);
    else
        cmdC_Click(1);
}

void SongPanel::lstVerses_Click()
{
    // During a search, a click on a lyric line only returns focus to the search box.
    if (lstSearch->isVisible()) {
        txtSearch->setFocus();
        return;
    }
    const QListWidgetItem* item = lstVerses->currentItem();
    // Empty lines are ignored; every other line carries its part number.
    if (m_activePanel != Panel::Song || !item || item->text().isEmpty())
        return;
    const int part = item->data(Qt::UserRole).toInt();
    lstVerses->clearSelection();
    cmdV_Click(part);
}

void SongPanel::lstChoruses_Click()
{
    if (lstSearch->isVisible()) {
        txtSearch->setFocus();
        return;
    }
    const QListWidgetItem* item = lstChoruses->currentItem();
    if (m_activePanel != Panel::Song || !item || item->text().isEmpty())
        return;
    const int part = item->data(Qt::UserRole).toInt();
    lstChoruses->clearSelection();
    cmdC_Click(part);
}

void SongPanel::cboNumber_Click(int index)
{
    QComboBox* combo = cboNumber[index];
    // The argument is the book; the chosen entry comes from the box itself.
    const int entry = combo->currentIndex();
    if (entry > 0 && m_songNumberEventsOn) {
        // Choosing the matching title row runs lstTitle_Click, which chooses the song from the
        // title list.
        m_selection.setCurrentSong(combo->itemData(entry).toInt());
        for (int row = 0; row < lstTitle->count(); ++row)
            if (lstTitle->item(row)->data(Qt::UserRole).toInt() == m_selection.CurrentSong()) {
                selectTitlePosition(row);
                break;
            }
        // ShowTheSong then sets the number boxes of all three books and the key box.
        if (m_activePanel == Panel::Song)
            ShowTheSong();
    } else if (entry == 0) {
        // "---" while the song has a number in this book: the number is put back.
        m_songNumberEventsOn = false;
        for (int e = 1; e < combo->count(); ++e)
            if (combo->itemData(e).toInt() == m_selection.CurrentSong()) {
                combo->setCurrentIndex(e);
                break;
            }
        m_songNumberEventsOn = true;
    }
    focusByPanel(cmdCycle);
}

// ---------------------------------------------------------------- search

bool SongPanel::searchMode() const
{
    // isHidden reflects only an explicit hide, so the answer holds even while the panel itself is
    // not shown.
    return !lstSearch->isHidden();
}

void SongPanel::showSearchResults(bool on)
{
    if (!on)
        lstTitle->show();
    lstSearch->setVisible(on);
    cmdSelectSong[0]->setVisible(on);
    cmdSelectSong[1]->setVisible(on);
    lblSongLstSearch->setVisible(on);
    lstTitle->setVisible(!on);
    cboHistory->setVisible(!on);
    lblSongHistory->setVisible(!on);
}

void SongPanel::SetButtonsAfterSearch()
{
    for (ThemedButton* b : cmdLetter)
        b->setEnabled(false);
    setPartButtonsEnabled(false);
}

void SongPanel::SearchLyrics()
{
    try {
        // Blocked while refilling, so added rows do not each run lstSearch_Click.
        lstSearch->blockSignals(true);
        lstSearch->clear();
        if (SongLibraryPort* lib = songs())
            for (const auto& [title, record] : lib->searchLyrics(txtSearch->text())) {
                auto* item = new QListWidgetItem(VbConvert::rtrim(title));
                item->setData(Qt::UserRole, record);
                item->setToolTip(item->text());
                lstSearch->addItem(item);
            }
        if (lstSearch->count() == 0) {
            // Without hits, a search already in search mode shows one unselectable placeholder
            // row; outside search mode the title list stays and nothing changes.
            if (searchMode()) {
                // A search narrowed to nothing says so and leaves the menu usable; Backspace brings the hits back.
                auto* none = new QListWidgetItem(NoSongsFound);
                none->setFlags(Qt::NoItemFlags);
                lstSearch->addItem(none);
                emit searchModeChanged(false);
            }
            lstSearch->blockSignals(false);
            return;
        }
        lstSearch->blockSignals(false);
        showSearchResults(true);
        // The song's texts are emptied before the first hit is chosen below.
        m_selection.clearTexts();
        emit searchModeChanged(true);
        lblSongTitleHead->setText(u"Search Results"_s);
        txtKey->setEnabled(false);
        for (QComboBox* combo : cboNumber)
            combo->setEnabled(false);
        for (ThemedButton* b : cmdLetter)
            b->setEnabled(false);
        cmdReset->setEnabled(true);
        // Signals are live again, so a change of current row here runs lstSearch_Click for the
        // first hit.
        lstSearch->setCurrentRow(0);
        lstSearch->setFocus();
        // Also disables the part buttons until leaveSearch enables them again.
        SetButtonsAfterSearch();
    } catch (const std::exception& error) {
        lstSearch->blockSignals(false);
        m_services.messages.report(u"SearchLyrics"_s, u"modSongBook"_s, error);
    }
}

void SongPanel::lstSearch_Click()
{
    if (const QListWidgetItem* item = lstSearch->currentItem()) {
        m_selection.chooseSong(item->data(Qt::UserRole).toInt(), lstSearch->currentRow(), false);
        ShowTheSong();
    }
    ProcessSong();
    const bool songsActive = m_activePanel == Panel::Song;
    // A select button needs the song panel to be active and the song to have a verse or chorus to
    // show.
    cmdSelectSong[0]->setEnabled(songsActive && m_selection.SongVerseCount() > 0);
    cmdSelectSong[1]->setEnabled(songsActive && m_selection.SongChorusCount() > 0);
}

void SongPanel::lstSearch_DblClick()
{
    const QListWidgetItem* item = lstSearch->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    showSearchResults(false);
    // Titles are matched by exact text; both lists take their text from rtrim of the stored title.
    for (int row = 0; row < lstTitle->count(); ++row)
        if (lstTitle->item(row)->text() == text) {
            selectTitlePosition(row);
            break;
        }
    // leaveSearch re-enables the controls, moves lstTitle to the selection's last title position
    // with signals blocked, and shows that song once.
    leaveSearch();
    if (m_activePanel == Panel::Song) {
        ResetSongButtons();
        cmdCycle->setFocus();
    } else {
        txtSearch->setFocus();
    }
}

void SongPanel::leaveSearch()
{
    for (ThemedButton* b : cmdLetter)
        b->setEnabled(true);
    for (int b = 0; b < 3; ++b)
        cboNumber[b]->setEnabled(songs() && songs()->bookInUse(b));
    if (m_activePanel == Panel::Song)
        setPartButtonsEnabled(true);
    txtKey->setEnabled(true);
    emit searchModeChanged(false);
    showSearchResults(false);
    txtSearch->clear();
    cmdReset->setEnabled(false);
    // The selection goes back to the title list's song before the row is restored.
    m_selection.returnToTitleSong();
    lstTitle->blockSignals(true);
    const int position = m_selection.LastTitlePosition();
    if (position >= 0 && position < lstTitle->count())
        lstTitle->setCurrentRow(position);
    lstTitle->blockSignals(false);
    lblSongTitleHead->setText(u"Title"_s);
    showSelectedTitle();
}

void SongPanel::cmdReset_Click()
{
    leaveSearch();
    focusByPanel(txtSearch);
}

void SongPanel::cmdLetter_Click(int letter)
{
    SongLibraryPort* lib = songs();
    if (!lib)
        return;
    // letterJump returns the row to jump to, or a negative value when there is none.
    const int position = lib->letterJump(titles(), lstTitle->currentRow(), letter);
    if (position >= 0) {
        selectTitlePosition(position);
        // Scrolled to the top so the songs under that letter fill the list below it.
        lstTitle->scrollToItem(lstTitle->item(position), QAbstractItemView::PositionAtTop);
    }
}

void SongPanel::clearAfterSearchKey()
{
    lstSearch->blockSignals(true);
    lstSearch->clear();
    lstSearch->blockSignals(false);
    cmdSelectSong[0]->setEnabled(false);
    cmdSelectSong[1]->setEnabled(false);
    lstVerses->clear();
    lstChoruses->clear();
}

void SongPanel::txtSearch_KeyUp(int key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Escape) {
        // Escape with text empties the box and the results but stays in search mode; Escape on an
        // empty box leaves the search.
        if (!txtSearch->text().isEmpty()) {
            txtSearch->clear();
            lstSearch->clear();
        } else {
            cmdReset_Click();
        }
    } else if (!txtSearch->text().isEmpty()) {
        // Every other key release with text runs a fresh search, so the results follow each
        // keystroke.
        clearAfterSearchKey();
        SearchLyrics();
        txtSearch->setFocus();
    } else {
        // The box emptied: the results of the last search go.
        clearAfterSearchKey();
        txtSearch->setFocus();
    }
    // Reset stays enabled while there is text or the results are showing.
    cmdReset->setEnabled(!txtSearch->text().trimmed().isEmpty() || searchMode());
}

// ---------------------------------------------------------------- favourites, history, usage, key

void SongPanel::cboFav_Click(int index)
{
    // Favourite entries carry a title row position, which selectTitlePosition checks for range.
    if (index >= 0)
        selectTitlePosition(cboFav->itemData(index).toInt());
}

void SongPanel::cmdFav_Click(int index)
{
    if (index == 0)
        UpdateFavorite();
    else if (cboFav->currentIndex() >= 0)
        DeleteFavorite();
}

void SongPanel::UpdateFavorite()
{
    const QString title = selectedTitle();
    // A title already among the favourites is not added again, and nothing is added when no song
    // is chosen.
    for (int i = 0; i < cboFav->count(); ++i)
        if (cboFav->itemText(i) == title)
            return;
    if (!m_selection.hasSong())
        return;
    // Inserted in title order, with the current title row as its data.
    insertSorted(cboFav, VbConvert::rtrim(songs()->song(m_selection.CurrentSong()).title), lstTitle->currentRow());
    SaveFavorite();
}

void SongPanel::DeleteFavorite()
{
    cboFav->removeItem(cboFav->currentIndex());
    SaveFavorite();
}

void SongPanel::SaveFavorite()
{
    try {
        QStringList titles;
        // The whole list is saved each time, in the box's sorted order.
        for (int i = 0; i < cboFav->count(); ++i)
            titles.append(cboFav->itemText(i));
        if (songs())
            songs()->saveFavorites(titles);
    } catch (const std::exception& error) {
        m_services.messages.report(u"SaveFavorite"_s, u"modSongBook"_s, error);
    }
}

void SongPanel::LoadFavorites()
{
    if (!songs())
        return;
    cboFav->clear();
    // The library matches saved titles against the current rows, so positions follow the list as
    // it is filled now.
    for (const auto& [title, position] : songs()->loadFavorites(titles()))
        insertSorted(cboFav, title, position);
    // No favourite is preselected, so choosing any entry fires activated.
    cboFav->setCurrentIndex(-1);
}

void SongPanel::UpdateListHistory()
{
    // Songs looked at in the search results join the history once chosen from the title list.
    if (!lstTitle->isVisibleTo(this))
        return;
    // isVisibleTo is false while the results replace the title list, so nothing is added during a
    // search.
    m_selection.addToHistory(selectedTitle(), lstTitle->currentRow());
}

void SongPanel::mirrorHistory()
{
    cboHistory->clear();
    // Rebuilt from scratch each time; each entry's data is its title row position.
    for (const SongHistoryEntry& entry : m_selection.history())
        cboHistory->addItem(entry.title, entry.titlePosition);
    if (cboHistory->count() > 0)
        cboHistory->setCurrentIndex(0);
}

void SongPanel::cboHistory_Choose(int index, bool thenShow)
{
    if (index < 0)
        return;
    selectTitlePosition(cboHistory->itemData(index).toInt());
    // Enter in the history box shows the song's first part as a double-click would; a mouse choice
    // only selects the song.
    if (thenShow) {
        lstTitle_DblClick();
        cmdCycle->setFocus();
    }
}

void SongPanel::UpdateUsage()
{
    m_selection.UpdateUsage(selectedTitle());
}

void SongPanel::txtKey_Enter()
{
    if (m_selection.hasSong())
        txtKey->setText(m_selection.enterKey(txtKey->text()));
}

void SongPanel::txtKey_LostFocus()
{
    // Only a changed key is sent to leaveKey; the box then shows what the selection returns.
    if (m_selection.hasSong() && txtKey->text() != m_selection.storedKey())
        txtKey->setText(m_selection.leaveKey(txtKey->text()));
}

void SongPanel::ShowKeyHelp()
{
    MsgBoxEx(window(),
        u"Use A through G (modified by b or # as needed) for major keys.\r\nUse a through g (modified by b or # "
        u"as needed) for minor keys."_s,
        UserMessages::Buttons::Ok, u"Song Key Information"_s, 5);
}

// ---------------------------------------------------------------- what the console asks of the panel

void SongPanel::disableSelectButtons()
{
    cmdSelectSong[0]->setEnabled(false);
    cmdSelectSong[1]->setEnabled(false);
}

void SongPanel::updateResetButton()
{
    cmdReset->setEnabled(!txtSearch->text().trimmed().isEmpty());
}

void SongPanel::setShowSongKey(bool shown, bool onProjector)
{
    for (QWidget* w : {static_cast<QWidget*>(txtKey), static_cast<QWidget*>(shpSong[1]),
             static_cast<QWidget*>(lblSongKey), static_cast<QWidget*>(cmdKeyHelp)})
        w->setVisible(shown);
    // The projector gets the key only when the key is shown at all and onProjector is set.
    m_selection.setShowKeyOnProjector(shown && onProjector);
}

void SongPanel::prepareForLoad()
{
    cmdSelectSong[0]->hide();
    cmdSelectSong[1]->hide();
    // Returns the title list to its construction place and every part and letter button to its
    // default caption.
    m_stretch.replace(lstTitle, 120, 2220, 3780, 5925);
    for (int i = 1; i <= 14; ++i)
        cmdV[i]->setText(QString::number(i));
    for (int i = 1; i <= 6; ++i)
        cmdC[i]->setText(QString::number(i));
    for (int i = 0; i < 26; ++i)
        cmdLetter[i]->setText(QString(QChar(u'A' + i)));
}

void SongPanel::focusTitles()
{
    lstTitle->setFocus();
}

void SongPanel::focusCycle()
{
    cmdCycle->setFocus();
}

void SongPanel::focusSearch()
{
    txtSearch->setFocus();
}

void SongPanel::focusFavorites()
{
    cboFav->setFocus();
}

void SongPanel::focusAfterBlank()
{
    // Prefers the search box; while it is disabled, focus goes to the cycle button.
    if (txtSearch->isEnabled())
        txtSearch->setFocus();
    else
        cmdCycle->setFocus();
}

void SongPanel::focusByPanel(QWidget* songTarget)
{
    // On another panel, the console decides where focus goes.
    if (m_activePanel == Panel::Song)
        songTarget->setFocus();
    else
        emit activePanelFocusRequested();
}

bool SongPanel::pressCycle()
{
    // A disabled cycle button refuses the press and reports false.
    if (!cmdCycle->isEnabled())
        return false;
    cmdCycle->setValue(true);
    return true;
}

bool SongPanel::pressPartButton(PartKind kind, int number)
{
    // Numbers outside 1 to 14 for verses or 1 to 6 for choruses give no button and a false result.
    ThemedButton* button = kind == PartKind::Verse && number >= 1 && number <= 14 ? cmdV[std::size_t(number)]
        : kind == PartKind::Chorus && number >= 1 && number <= 6                  ? cmdC[std::size_t(number)]
                                                                                  : nullptr;
    if (!button || !button->isEnabled())
        return false;
    button->setValue(true);
    return true;
}

QStringList SongPanel::titles() const
{
    QStringList all;
    all.reserve(lstTitle->count());
    for (int row = 0; row < lstTitle->count(); ++row)
        all.append(lstTitle->item(row)->text());
    return all;
}

// ---------------------------------------------------------------- keys of the panel's boxes

bool SongPanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == txtSearch) {
        if (type == QEvent::FocusIn) {
            // Entering the box outside search mode starts from an empty box.
            if (!searchMode())
                txtSearch->clear();
            // Reached by its access key (Alt+C) the box selects its old words, so the words typed next
            // replace them; the release of that chord is no search key (a search would move the focus
            // away and back, and the selection would be lost).
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::ShortcutFocusReason)
                m_swallowedKeyUp = true;
        }
        if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Each press starts by clearing the flag; only the cases below that must consume the
            // release set it again.
            m_swallowedKeyUp = false;
            if (isAltChord(key)) {
                // Whatever the console did with the chord, nothing is typed and nothing is searched for.
                m_swallowedKeyUp = true;
                // A printable chord is eaten so its character is not typed; any other chord passes
                // on.
                return isPrintable(key);
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                m_swallowedKeyUp = true;
                // Enter moves into the results when there are any, and is never typed.
                if (lstSearch->count() > 0)
                    lstSearch->setFocus();
                return true;
            }
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                // Up and Down move through the results (each one viewed as it is reached), as the help says.
                if (searchMode() && lstSearch->count() > 0 && lstSearch->item(0)->data(Qt::UserRole).isValid()) {
                    const int step = key->key() == Qt::Key_Down ? 1 : -1;
                    lstSearch->setCurrentRow(std::clamp(lstSearch->currentRow() + step, 0, lstSearch->count() - 1));
                }
                return true;
            }
            // A paste replaces the whole search text with the clipboard text and then clears the
            // clipboard; the key's release then runs a search.
            if (key->matches(QKeySequence::Paste)) {
                QClipboard* clipboard = QGuiApplication::clipboard();
                txtSearch->setText(clipboard->text());
                clipboard->clear();
                return true;
            }
            // The press of Escape is eaten; its release does the work in txtSearch_KeyUp.
            if (key->key() == Qt::Key_Escape)
                return true;
            // Backspace, non-printable keys and Ctrl chords reach the line edit unchanged.
            if (key->key() == Qt::Key_Backspace || !isPrintable(key) || (key->modifiers() & Qt::ControlModifier))
                return false;
            const QChar typed = key->text().at(0);
            std::optional<QChar> passed = typed;
            // The library may drop or replace a typed character; without a library the character
            // passes as typed.
            if (songs())
                passed = songs()->filterSearchKey(txtSearch->text(), typed);
            if (!passed) {
                // A dropped letter, digit or space still searches on release; any other dropped
                // character does not.
                m_swallowedKeyUp = !typed.isLetterOrNumber() && typed != u' ';
                return true;
            }
            if (*passed != typed) {
                // The replacement is inserted in place of the typed character, and the original
                // press is eaten.
                txtSearch->insert(QString(*passed));
                return true;
            }
            return false;
        }
        if (type == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int k = key->key();
            const bool modifierOnly = k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt
                || k == Qt::Key_Meta || k == Qt::Key_AltGr;
            // The release of an Alt chord whose press went to a button or the console (Alt+A, Alt+1) is no
            // search key: searching again would empty the song's verse and chorus lists.
            if (key->isAutoRepeat() || modifierOnly || k == Qt::Key_Up || k == Qt::Key_Down || m_swallowedKeyUp
                || isAltChord(key)) {
                m_swallowedKeyUp = false;
                return false;
            }
            txtSearch_KeyUp(k, key->modifiers());
            // Every other release runs the search handling and is consumed.
            return true;
        }
    } else if (watched == lstSearch && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            lstSearch_DblClick();
            return true;
        }
    } else if (watched == txtKey) {
        if (type == QEvent::FocusIn)
            QMetaObject::invokeMethod(txtKey, &QLineEdit::selectAll, Qt::QueuedConnection);
        else if (type == QEvent::FocusOut)
            txtKey_LostFocus();
        else if (type == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                txtKey_Enter();
                return true;
            }
            if (key->key() == Qt::Key_Escape)
                return true;
            if (key->key() == Qt::Key_Backspace || !isPrintable(key))
                return false;
            const QChar c = key->text().at(0);
            // Only A to G, a to g and # may be typed, with b for flat falling within a to g; any
            // other printable key is eaten.
            const bool allowed = (c >= u'A' && c <= u'G') || (c >= u'a' && c <= u'g') || c == u'#';
            return !allowed;
        }
    } else if (type == QEvent::KeyPress && watched == cboHistory) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter chooses the shown entry and goes on to show its first part.
            cboHistory_Choose(cboHistory->currentIndex(), true);
            return true;
        }
    } else if (type == QEvent::KeyPress) {
        for (int b = 0; b < 3; ++b) {
            if (watched != cboNumber[b])
                continue;
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter acts as a choice of the box's current entry.
                cboNumber_Click(b);
                return true;
            }
            if (key->key() == Qt::Key_Backspace || !isPrintable(key))
                return false;
            // Only digits may be typed into a number box.
            return !key->text().at(0).isDigit();
        }
    }
    return QFrame::eventFilter(watched, event);
}
