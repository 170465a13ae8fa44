/*
 * The song manager window: a sorted list of every song title on the left, and boxes on the right
 * for a song's title, three book numbers, key, verses and chorus. Choosing a title reads that
 * record from modSongBook into the boxes. New, Modify and Rename unlock boxes through SetForm and
 * set ManagerMode; Save hands the boxes to SongManager, and both Save and Discard go back to
 * browsing through ResetForm. Import, Delete and Chords also go through the same SongManager, and
 * a separate help window shows sample files beside the manager. An event filter selects line text
 * on focus, limits which keys the number and key boxes accept, and turns Tab in the song boxes
 * into a line-continuation mark. Closing asks before dropping an edit, clears the book's
 * manager-open flag and emits the last chosen title.
 */
#include "songs/widgets/forUpdate.h"

#include "base/Progress.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/VbConvert.h"
#include "songs/SongText.h"
#include "songs/modSongBook.h"
#include "songs/widgets/forChords.h"
#include "ui/AnchorLayout.h"
#include "ui/WidgetHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Module name passed with every error this file reports.
const QString Module = u"forUpdate"_s;
// The folder the Import dialog showed last: a church keeps its exports in one place.
const SettingKey<QString> LastImportFolder {SettingsSection::Computer, u"Last Import Folder"_s, QString()};

// Turns CRLF into LF in a copy, so each line of the song file is one block in the box; a lone "\r"
// is left as it is.
QString boxText(const QString& fileText)
{
    return QString(fileText).replace(u"\r\n"_s, u"\n"_s);
}

QPlainTextEdit* songBox(QWidget* parent, const QString& name)
{
    // The box keeps Tab as a key press rather than moving focus, so the event filter decides
    // between inserting a tab and moving on.
    auto* box = named(new QPlainTextEdit(parent), name);
    box->setLineWrapMode(QPlainTextEdit::NoWrap); // a line on screen is a line of the song file
    box->setTabChangesFocus(false);
    return box;
}
} // namespace

// The flags give a title bar and a maximize button but no close-button hint, so the menu's Close
// and closeEvent are the usual ways out.
forUpdate::forUpdate(modSongBook& book, DataFolders& folders, UserMessages& messages, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint)
    , m_book(book)
    , m_messages(messages)
    , m_manager(book, folders, messages)
{
    setObjectName(u"forUpdate"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // The default import dialog opens in importFolder() with the filters from importFilter().
    chooseImportFiles = [this](QWidget* owner) {
        return QFileDialog::getOpenFileNames(owner, u"Select the song(s) to import"_s, importFolder(), importFilter());
    };
    buildControls();
}

forUpdate::~forUpdate()
{
    delete m_help;
}

void forUpdate::buildControls()
{
    auto* area = new QWidget(this);
    setCentralWidget(area);
    const auto label = [area](int index, const QString& text, int left, int top, int width, int height) {
        auto* l = named(new QLabel(text, area), u"lblSongBook%1"_s.arg(index));
        placeTw(l, left, top, width, height);
        return l;
    };
    // lblSongBook indices: 0 to 2 label the book numbers, 3 the key, 4 the title, 5 the verses and
    // 6 the list.
    lblSongBook[6] = label(6, u"All Songs"_s, 120, 60, 3600, 270);
    lstTitle = named(new QListWidget(area), u"lstTitle"_s);
    placeTw(lstTitle, 120, 330, 3600, 8200);

    lblSongBook[4] = label(4, u"Song Title"_s, 3900, 60, 5250, 270);
    txtTitle = named(new QLineEdit(area), u"txtTitle"_s);
    txtTitle->setMaxLength(SongRecord::TitleWidth);
    placeTw(txtTitle, 3900, 330, 5250, 345);
    for (int b = 0; b < 3; ++b) {
        // The book columns are 1770 twips apart: book 2 starts at 3900 + 3540 = 7440, and its
        // 1100-wide box ends at 8540, inside the 5250-wide right side.
        lblSongBook[b] = label(b, QString(), 3900 + 1770 * b, 760, 1700, 480);
        lblSongBook[b]->setWordWrap(true);
        lblSongBook[b]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        txtNum[b] = named(new QLineEdit(area), u"txtNum%1"_s.arg(b));
        // At most five characters; the event filter also keeps them to digits.
        txtNum[b]->setMaxLength(5);
        placeTw(txtNum[b], 3900 + 1770 * b, 1260, 1100, 345);
    }
    lblSongBook[3] = label(3, u"Song Key"_s, 3900, 1700, 1500, 270);
    txtKey = named(new QLineEdit(area), u"txtKey"_s);
    txtKey->setMaxLength(3);
    placeTw(txtKey, 3900, 1970, 1000, 345);
    cmdKeyHelp = named(new QPushButton(u"?"_s, area), u"cmdKeyHelp"_s);
    placeTw(cmdKeyHelp, 4950, 1970, 345, 345);
    cmdSave[0] = named(new QPushButton(u"Save"_s, area), u"cmdSave0"_s);
    cmdSave[1] = named(new QPushButton(u"Discard"_s, area), u"cmdSave1"_s);
    placeTw(cmdSave[0], 6500, 1920, 1250, 420);
    placeTw(cmdSave[1], 7900, 1920, 1250, 420);

    lblSongBook[5] = label(5, u"Song Verses"_s, 3900, 2430, 5250, 270);
    txtSong = songBox(area, u"txtSong"_s);
    placeTw(txtSong, 3900, 2700, 5250, 3500);
    lblChorus = named(new QLabel(u"Song Chorus"_s, area), u"lblChorus"_s);
    placeTw(lblChorus, 3900, 6300, 5250, 270);
    txtChorus = songBox(area, u"txtChorus"_s);
    placeTw(txtChorus, 3900, 6570, 5250, 1960);
    const QString tabTip = u"Tab at the start of a line continues the line above; elsewhere it moves on."_s;
    txtSong->setToolTip(tabTip);
    txtChorus->setToolTip(tabTip + u" A chorus without a heading is saved with \"Chorus: \" in front."_s);

    mnuFile = named(menuBar()->addMenu(u"&File"_s), u"mnuFile"_s);
    QMenu* songs = named(mnuFile->addMenu(u"&Songs"_s), u"mnuSongs"_s);
    // Each menu action gets an object name and is connected to a member slot that takes no
    // arguments.
    const auto add = [this](QMenu* menu, const QString& text, const QString& name, void (forUpdate::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(songs, u"&Import"_s, u"mnuImport"_s, &forUpdate::mnuImport_Click);
    add(songs, u"&New"_s, u"mnuNew"_s, &forUpdate::mnuNew_Click);
    add(songs, u"&Rename Selected Song"_s, u"mnuRename"_s, &forUpdate::mnuRename_Click);
    add(songs, u"&Modify Selected Song"_s, u"mnuModify"_s, &forUpdate::mnuModify_Click);
    mnuDelete = add(songs, u"&Delete Selected Song"_s, u"mnuDelete"_s, &forUpdate::mnuDelete_Click);
    add(songs, u"C&hords of Selected Song"_s, u"mnuChords"_s, &forUpdate::mnuChords_Click);
    add(mnuFile, u"&Refresh"_s, u"mnuRefresh"_s, &forUpdate::mnuRefresh_Click);
    add(mnuFile, u"&Close"_s, u"mnuClose"_s, &forUpdate::mnuClose_Click);
    QMenu* help = named(menuBar()->addMenu(u"&Help"_s), u"mnuHelpMenu"_s);
    add(help, u"&Import Song Help"_s, u"mnuHelp"_s, &forUpdate::mnuHelp_Click);
    add(help, u"&New/Update Song Help"_s, u"mnuEditHelp"_s, &forUpdate::mnuEditHelp_Click);

    connect(lstTitle, &QListWidget::currentRowChanged, this, &forUpdate::lstTitle_Click);
    connect(cmdSave[0], &QPushButton::clicked, this, [this] { cmdSave_Click(0); });
    connect(cmdSave[1], &QPushButton::clicked, this, [this] { cmdSave_Click(1); });
    connect(cmdKeyHelp, &QPushButton::clicked, this, &forUpdate::cmdKeyHelp_Click);
    // These boxes and the three number boxes go through eventFilter for focus selection, the key
    // check and the key filtering.
    for (QWidget* w : {static_cast<QWidget*>(txtTitle), static_cast<QWidget*>(txtKey), static_cast<QWidget*>(txtSong),
             static_cast<QWidget*>(txtChorus)})
        w->installEventFilter(this);
    for (QLineEdit* box : txtNum)
        box->installEventFilter(this);

    // Typing a song goes down the form: title, numbers, key, verses, chorus, then Save.
    const std::array<QWidget*, 11> order {lstTitle, txtTitle, txtNum[0], txtNum[1], txtNum[2], txtKey, txtSong,
        txtChorus, cmdSave[0], cmdSave[1], cmdKeyHelp};
    // Each pair of neighbours is linked once, so the 11 widgets give 10 links in the order shown.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The titles take a third of any extra width, the song boxes the rest and all extra height.
    const int menu = menuBar()->sizeHint().height();
    // The form's fixed twip size turned into pixels, less the menu bar's height.
    const QSize classic(Twips::toPixels(WidthTw), Twips::toPixels(HeightTw) - menu);
    auto* anchors = new AnchorLayout(area, this);
    anchors->setClassicSize(classic - QSize(0, menu));
    // Extra height is shared out by the fourth figure: the verses take 0.6, and the chorus label
    // and box move down by that share while the chorus grows by 0.4. With 100 extra pixels, the
    // verses grow 60 and the chorus moves 60 and grows 40.
    constexpr double titles = 1.0 / 3, song = 1 - titles;
    anchors->add(lblSongBook[6], AnchorLayout::Fixed);
    anchors->add(lstTitle, {0, 0, titles, 1});
    anchors->add(lblSongBook[4], {titles, 0, song, 0});
    anchors->addLine(txtTitle, {titles, 0, song, 0});
    for (int b = 0; b < 3; ++b) {
        anchors->add(lblSongBook[b], {titles, 0, 0, 0});
        anchors->addLine(txtNum[b], {titles, 0, 0, 0});
    }
    anchors->add(lblSongBook[3], {titles, 0, 0, 0});
    anchors->addLine(txtKey, {titles, 0, 0, 0});
    anchors->add(cmdKeyHelp, {titles, 0, 0, 0});
    anchors->add(cmdSave[0], AnchorLayout::Right);
    anchors->add(cmdSave[1], AnchorLayout::Right);
    anchors->add(lblSongBook[5], {titles, 0, song, 0});
    anchors->add(txtSong, {titles, 0, song, 0.6});
    anchors->add(lblChorus, {titles, 0.6, song, 0});
    anchors->add(txtChorus, {titles, 0.6, song, 0.4});
    resize(classic);
    anchors->relayout();
    // The window opens in browse mode: edit boxes empty and disabled, Save and Discard hidden.
    ResetForm();
}

void forUpdate::Form_Load(int selectedTitlePosition, const QFont& boxFont, const QPoint& topLeft)
{
    // Cleared again in closeEvent once a close is accepted.
    m_book.setSongManagerOpen(true);
    for (QWidget* w : {static_cast<QWidget*>(txtSong), static_cast<QWidget*>(txtChorus),
             static_cast<QWidget*>(txtTitle), static_cast<QWidget*>(lstTitle)})
        w->setFont(boxFont);
    for (int b = 0; b < 3; ++b)
        lblSongBook[b]->setText(m_book.bookNames()[b] + u" Song Number"_s);
    fillTitles(0);
    // A row in the sorted list; fillTitles(0) has already selected row 0, so an out-of-range
    // position just keeps that.
    if (selectedTitlePosition >= 0 && selectedTitlePosition < lstTitle->count())
        lstTitle->setCurrentRow(selectedTitlePosition);
    mnuDelete->setVisible(true);
    updateCaption();
    move(topLeft);
    show();
    lstTitle->setFocus();
}

void forUpdate::updateCaption()
{
    setWindowTitle(u"Songs - "_s + QString::number(m_book.songCount()) + u" total songs"_s);
}

// Records run from 1 to songCount. The titles are sorted ignoring case, with ties broken
// case-sensitively: "Amazing" sorts before "amazing" because 'A' < 'a'. The stable sort keeps
// fully equal titles in record order. If selectRecord is 0 or not found, the first row is chosen.
void forUpdate::fillTitles(int selectRecord)
{
    lstTitle->blockSignals(true);
    lstTitle->clear();
    std::vector<std::pair<QString, int>> titles;
    for (int i = 1; i <= m_book.songCount(); ++i)
        titles.emplace_back(m_book.record(i).title(), i);
    std::stable_sort(titles.begin(), titles.end(), [](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.first < b.first;
    });
    int row = 0;
    for (const auto& [title, record] : titles) {
        auto* item = new QListWidgetItem(title, lstTitle);
        item->setData(Qt::UserRole, record);
        if (record == selectRecord)
            row = lstTitle->count() - 1;
    }
    // Signals are off while filling; clearing the row to -1 and then setting it makes
    // currentRowChanged fire even when the row is the same, so lstTitle_Click shows the song
    // again.
    lstTitle->blockSignals(false);
    lstTitle->setCurrentRow(-1);
    if (lstTitle->count() > 0)
        lstTitle->setCurrentRow(row);
}

int forUpdate::selectedRecord() const
{
    const QListWidgetItem* item = lstTitle->currentItem();
    // The record number is held in the item's UserRole; 0 means no selection, and callers treat
    // anything below 1 as nothing chosen.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

QString forUpdate::selectedTitle() const
{
    const QListWidgetItem* item = lstTitle->currentItem();
    return item ? item->text() : QString();
}

void forUpdate::lstTitle_Click()
{
    const int record = selectedRecord();
    if (record < 1)
        return;
    // Remembered so closeEvent can report the last title the operator picked.
    m_chosenTitle = selectedTitle();
    ShowTheSong(record);
}

void forUpdate::ShowTheSong(int record)
{
    const SongRecord& r = m_book.record(record);
    txtTitle->setText(r.title());
    for (int b = 0; b < 3; ++b)
        txtNum[b]->setText(r.BookNumber(b + 1) > 0 ? QString::number(r.BookNumber(b + 1)) : QString());
    txtKey->setText(r.key());
    try {
        const SongTexts texts = m_book.readSong(record);
        txtSong->setPlainText(boxText(texts.verseText));
        txtChorus->setPlainText(boxText(texts.chorusText));
    } catch (const VersalumError& e) {
        txtSong->clear();
        txtChorus->clear();
        m_messages.report(u"ShowTheSong"_s, Module, e);
    }
}

// ---------------------------------------------------------------- editing

void forUpdate::SetForm()
{
    // Menu and list are locked while editing because Save uses the list's selection as the record
    // being changed. The title box stays disabled here; New and Rename enable it. The help page
    // last used is shown again.
    mnuFile->setEnabled(false);
    lstTitle->setEnabled(false);
    for (QLineEdit* box : txtNum)
        box->setEnabled(true);
    txtKey->setEnabled(true);
    cmdKeyHelp->setEnabled(true);
    for (QPlainTextEdit* box : {txtSong, txtChorus}) {
        box->setEnabled(true);
        box->setReadOnly(false);
    }
    cmdSave[0]->show();
    cmdSave[1]->show();
    showHelp(m_helpPage);
    activateWindow();
    txtNum[0]->setFocus();
}

void forUpdate::ResetForm()
{
    // -1 means not editing; Save casts ManagerMode straight to SongManager::Mode.
    ManagerMode = -1;
    txtTitle->clear();
    for (QLineEdit* box : txtNum)
        box->clear();
    txtKey->clear();
    txtSong->clear();
    txtChorus->clear();
    for (QWidget* w : {static_cast<QWidget*>(txtTitle), static_cast<QWidget*>(txtNum[0]),
             static_cast<QWidget*>(txtNum[1]), static_cast<QWidget*>(txtNum[2]), static_cast<QWidget*>(txtKey),
             static_cast<QWidget*>(cmdKeyHelp), static_cast<QWidget*>(txtSong), static_cast<QWidget*>(txtChorus)})
        w->setEnabled(false);
    txtSong->setReadOnly(true);
    txtChorus->setReadOnly(true);
    mnuFile->setEnabled(true);
    lstTitle->setEnabled(true);
    cmdSave[0]->hide();
    cmdSave[1]->hide();
}

void forUpdate::mnuNew_Click()
{
    // SetForm first, then the boxes shown for the selected song are emptied for the new one.
    SetForm();
    txtTitle->setEnabled(true);
    txtTitle->clear();
    for (QLineEdit* box : txtNum)
        box->clear();
    txtKey->clear();
    txtSong->clear();
    txtChorus->clear();
    txtTitle->setFocus(); // a new song starts with its title
    ManagerMode = int(SongManager::Mode::New);
}

void forUpdate::mnuModify_Click()
{
    // Modify needs a selected song and leaves the title disabled, so only numbers, key and text
    // can change.
    if (selectedRecord() < 1)
        return;
    SetForm();
    ManagerMode = int(SongManager::Mode::Modify);
}

void forUpdate::mnuRename_Click()
{
    if (selectedRecord() < 1)
        return;
    SetForm();
    // Rename leaves only the title box open.
    for (QWidget* w : {static_cast<QWidget*>(txtNum[0]), static_cast<QWidget*>(txtNum[1]),
             static_cast<QWidget*>(txtNum[2]), static_cast<QWidget*>(txtKey), static_cast<QWidget*>(cmdKeyHelp),
             static_cast<QWidget*>(txtSong), static_cast<QWidget*>(txtChorus)})
        w->setEnabled(false);
    txtTitle->setEnabled(true);
    txtTitle->setFocus();
    ManagerMode = int(SongManager::Mode::Rename);
}

void forUpdate::cmdSave_Click(int index)
{
    if (index == 0) {
        Save();
        return;
    }
    // Discard
    ResetForm();
    // Discard refills the list and selects its first title, not the one that was being edited, so
    // the typed text is replaced by that song.
    fillTitles(0);
    lstTitle->setFocus();
    closeHelp();
}

void forUpdate::Save()
{
    SongManager::Entry entry;
    entry.title = txtTitle->text();
    for (int b = 0; b < 3; ++b)
        entry.numbers[b] = txtNum[b]->text();
    entry.key = txtKey->text();
    entry.verseText = txtSong->toPlainText();
    entry.chorusText = txtChorus->toPlainText();
    const bool renaming = SongManager::Mode(ManagerMode) == SongManager::Mode::Rename;
    // The record and the old title are taken before SongManager::Save, which returns the record
    // the song ends up in.
    const int record = selectedRecord();
    const auto titleOf = [this](int r) {
        // Titles are right-trimmed before comparing, so trailing spaces in the stored title do not
        // make it look renamed.
        return r >= 1 && r <= m_book.songCount() ? VbConvert::rtrim(m_book.record(r).title()) : QString();
    };
    const QString before = renaming ? titleOf(record) : QString();
    const SongManager::SaveResult result
        = m_manager.Save(SongManager::Mode(ManagerMode), record, selectedTitle(), entry);
    // songRenamed fires only for a saved rename whose trimmed title actually changed and whose old
    // title was not empty.
    if (renaming && result.saved && !before.isEmpty() && titleOf(result.record) != before)
        emit songRenamed(before, titleOf(result.record));
    if (!result.saved) {
        // Everything typed stays in the boxes; the focus goes where the problem is.
        using F = SongManager::Field;
        QWidget* target = nullptr;
        switch (result.focus) {
        case F::Title: target = txtTitle; break;
        case F::Verses: target = txtSong; break;
        case F::Chorus: target = txtChorus; break;
        case F::Number1:
        case F::Number2:
        // Number1 to Number3 map onto the box indices in order: Number2 gives 1, so the focus goes
        // to txtNum[1].
        case F::Number3: target = txtNum[int(result.focus) - int(F::Number1)]; break;
        case F::None: break;
        }
        // In Rename mode only the title is enabled, so a problem reported in another field leaves
        // the focus where it is.
        if (target && target->isEnabled())
            target->setFocus();
        return;
    }
    ResetForm();
    // The saved song is shown, so the operator sees what was stored.
    fillTitles(result.record);
    updateCaption();
    lstTitle->setFocus();
    closeHelp();
}

// ---------------------------------------------------------------- other commands

void forUpdate::mnuDelete_Click()
{
    const int record = selectedRecord();
    if (record < 1)
        return;
    // The record and title go to DeleteSong; false means nothing was removed.
    const bool deleted = m_manager.DeleteSong(record, selectedTitle());
    // The question box may have taken the activation: the keys come back here.
    activateWindow();
    lstTitle->setFocus();
    if (!deleted)
        return;
    fillTitles(0);
    // With no songs left there is nothing to select, so the chosen title and the boxes are
    // cleared.
    if (lstTitle->count() == 0) {
        m_chosenTitle.clear();
        ResetForm();
    }
    updateCaption();
}

void forUpdate::mnuChords_Click()
{
    const int record = selectedRecord();
    // Chords cannot be opened while a song is being edited.
    if (record < 1 || editing())
        return;
    forChords chords(m_manager, m_messages, record, selectedTitle(), this);
    // The hook sees the chords dialog before it runs modally.
    if (chordsOpened)
        chordsOpened(chords);
    chords.exec();
    activateWindow();
    lstTitle->setFocus();
}

QString forUpdate::importFilter()
{
    // OpenSong files carry no extension at all, so "All song files" has to offer every file; the content
    // says what each one is. The narrower filters follow for a folder full of other things.
    return u"All song files (*);;"
           u"Versalum import files (*.txt);;"
           u"OpenLyrics (*.xml);;"
           u"ChordPro (*.cho *.chopro *.chordpro *.crd *.pro);;"
           u"Text lyric sheets (*.txt)"_s;
}

QString forUpdate::importFolder() const
{
    // The last folder is used only while it still exists as a directory; otherwise the user's
    // Documents folder.
    const QString last = LastImportFolder.read(m_book.settings());
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void forUpdate::mnuImport_Click()
{
    // A missing dialog function counts as a cancel.
    const QStringList files = chooseImportFiles ? chooseImportFiles(this) : QStringList();
    if (files.isEmpty())
        return; // cancelled
    // Only the folder of the first chosen file is remembered.
    LastImportFolder.write(m_book.settings(), QFileInfo(files.first()).absolutePath());
    NoProgress none;
    // The import runs without a progress display.
    m_manager.ImportFiles(files, none);
    fillTitles(selectedRecord());
    updateCaption();
}

void forUpdate::mnuRefresh_Click()
{
    // Refresh only sets the book's rebuild flag; this window's list is not refilled here.
    m_book.setRebuildDatabase(true);
}

void forUpdate::mnuClose_Click()
{
    closeHelp();
    close();
}

void forUpdate::mnuHelp_Click()
{
    showHelp(0);
}

void forUpdate::mnuEditHelp_Click()
{
    showHelp(1);
}

void forUpdate::cmdKeyHelp_Click()
{
    m_messages.show(
        UserMessages::Icon::Information, SongKeys::helpText(), UserMessages::Buttons::Ok, SongKeys::HelpTitle);
    if (txtKey->isEnabled())
        txtKey->setFocus();
    else
        lstTitle->setFocus();
}

void forUpdate::showHelp(int page)
{
    m_helpPage = page;
    // The help window is created on first use and reused while it exists.
    if (!m_help)
        m_help = new forUpdateHelp();
    m_help->showPage(page);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without a screen the rectangle is invalid, and placeBeside then keeps the help to the right
    // without checking.
    m_help->placeBeside(frameGeometry(), screen ? screen->availableGeometry() : QRect());
    m_help->show();
    m_help->raise();
}

void forUpdate::closeHelp()
{
    if (m_help) {
        // The open tab is remembered, so the next SetForm shows the page the operator left.
        m_helpPage = m_help->page();
        m_help->close();
    }
}

bool forUpdate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* line = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(line, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::FocusOut && watched == txtKey && txtKey->isEnabled()) {
        // A key not in the list gives way to the one stored (none for a new song).
        const std::optional<QString> key = SongKeys::leaveManagerKey(txtKey->text());
        if (key)
            txtKey->setText(*key);
        else
            txtKey->setText(ManagerMode == int(SongManager::Mode::New) || selectedRecord() < 1
                    ? QString()
                    : m_book.record(selectedRecord()).key());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys with Ctrl or Alt pass through untouched, so shortcuts still work.
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (watched == txtSong || watched == txtChorus) {
        if (key->key() != Qt::Key_Tab || !plain || (key->modifiers() & Qt::ShiftModifier))
            return false;
        auto* box = static_cast<QPlainTextEdit*>(watched);
        const QTextCursor cursor = box->textCursor();
        // A tab at the start of a line marks it as the continuation of the line above (the song file's
        // way of wrapping a long line); anywhere else Tab moves on, as in any form.
        if (!box->isReadOnly() && cursor.atBlockStart() && cursor.blockNumber() > 0)
            box->insertPlainText(u"\t"_s);
        else
            focusNextChild();
        // Tab is consumed in both cases, so the box never inserts its own tab.
        return true;
    }
    const QString text = key->text();
    // Keys without printable text, such as arrows and Backspace, are never filtered.
    if (text.isEmpty() || !text[0].isPrint() || !plain)
        return false;
    for (QLineEdit* box : txtNum) {
        if (watched == box)
            return !text[0].isDigit(); // digits only
    }
    if (watched == txtKey)
        return text == u"-"_s ? false : SongKeys::filterKeyPress(text[0].unicode()) == 0;
    return false;
}

void forUpdate::closeEvent(QCloseEvent* event)
{
    // Closing during an edit asks first; any answer but Yes keeps the window open with its edit.
    if (editing()
        && m_messages.show(UserMessages::Icon::Question, u"Discard your changes?"_s, UserMessages::Buttons::YesNo)
            != UserMessages::Yes) {
        event->ignore();
        return;
    }
    closeHelp();
    m_book.setSongManagerOpen(false);
    event->accept();
    // Emits the title last chosen in the list, which is empty if none was picked or the last song
    // was deleted.
    emit closed(m_chosenTitle);
}

// ---------------------------------------------------------------- help window

forUpdateHelp::forUpdateHelp(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // A tool window with two tabs, page 0 for importing and page 1 for new or modified songs,
    // matching the numbers showHelp is given.
    setObjectName(u"forUpdateHelp"_s);
    setWindowTitle(u"Help"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabs = named(new QTabWidget(this), u"tabHelp"_s);
    QFont mono(u"Courier New"_s);
    mono.setStyleHint(QFont::TypeWriter);
    for (int page = 0; page < 2; ++page) {
        auto* pageWidget = new QWidget(m_tabs);
        auto* layout = new QVBoxLayout(pageWidget);
        const auto samples = SongManagerHelp::samples(page);
        for (size_t i = 0; i < samples.size(); ++i) {
            // Each sample gets a label and a read-only, unwrapped monospace box, so columns line
            // up as in a file.
            layout->addWidget(new QLabel(samples[i].title, pageWidget));
            auto* box = named(new QPlainTextEdit(pageWidget), u"txtSample%1_%2"_s.arg(page).arg(i));
            box->setReadOnly(true);
            box->setLineWrapMode(QPlainTextEdit::NoWrap);
            box->setFont(mono);
            box->setPlainText(boxText(samples[i].text));
            layout->addWidget(box, 1);
        }
        auto* rules = named(new QPlainTextEdit(pageWidget), u"txtRules%1"_s.arg(page));
        rules->setReadOnly(true);
        rules->setPlainText(boxText(SongManagerHelp::rules(page)));
        // The rules box gets stretch 2 against 1 for each sample box.
        layout->addWidget(rules, 2);
        m_tabs->addTab(pageWidget, page == 0 ? u"Import Song"_s : u"New/Modify Song"_s);
    }
    auto* close = named(new QPushButton(u"Close"_s, this), u"cmdClose"_s);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(close, 0, Qt::AlignRight);
    // 6000 twips wide and as tall as the manager form.
    resize(Twips::toPixels(6000), Twips::toPixels(forUpdate::HeightTw));
}

void forUpdateHelp::showPage(int page)
{
    m_tabs->setCurrentIndex(page);
}

int forUpdateHelp::page() const
{
    return m_tabs->currentIndex();
}

void forUpdateHelp::placeBeside(const QRect& manager, const QRect& screen)
{
    // With the manager's right edge at 1000, a 500-wide help and the screen's right edge at 1279,
    // the help would start at 1001 and reach 1501, past 1279, so it goes to the left of the
    // manager instead.
    int left = manager.right() + 1;
    if (screen.isValid() && left + width() > screen.right())
        left = manager.left() - frameGeometry().width();
    move(left, manager.top());
}
