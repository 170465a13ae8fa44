/*
 * A window for the three song books: their names, whether each numbers songs in the song tab and
 * on the projector, the colours of the two projected book numbers, song-usage logging with its
 * folder and CSV report, and whether the song key is shown. SetForm fills the controls from the
 * song book, ScreenSettings and the settings store, with m_loading set so the toggle handlers do
 * nothing while it runs. The handlers mark Changed, and BookSettingsChanged for book use; the key
 * boxes apply at once through keyOptionsChanged. Save checks the names, writes the book file and
 * then ScreenSettings. Discard reloads the form, and closing asks first when there are changes.
 */
#include "songs/widgets/forSongBookInfo.h"

#include "backup/SnapshotPort.h"
#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "base/modFileOps.h"
#include "projection/ScreenSettings.h"
#include "songs/SongBookRules.h"
#include "songs/UsageReport.h"
#include "songs/modSongBook.h"
#include "ui/AnchorLayout.h"
#include "ui/WidgetHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
// The captions of the three book frames; index i is book i + 1 in the settings.
const std::array<QString, 3> FrameCaptions {
    u" Echoes From Heaven "_s, u" Hard Cover Hymnal "_s, u" Soft Cover Hymnal "_s};

QColor toColor(int vb)
{
    return vbColor(vb);
}

// Packs a colour as red + 256 × green + 65536 × blue: red 255, green 128, blue 0 gives 255 + 32768
// = 33023.
int toVb(const QColor& c)
{
    return c.red() + 256 * c.green() + 65536 * c.blue();
}
} // namespace

forSongBookInfo::forSongBookInfo(Services services, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , m_s(std::move(services))
{
    setObjectName(u"forSongBookInfo"_s);
    setWindowTitle(u"Hymnals"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // Default colour chooser and folder opener; both members can be replaced, and their callers
    // check them for empty first.
    chooseColor = [](const QColor& current, QWidget* owner) { return QColorDialog::getColor(current, owner); };
    openFolder = [](const QString& folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    buildControls();
}

void forSongBookInfo::buildControls()
{
    auto* area = new QWidget(this);
    setCentralWidget(area);
    // Frames are stacked 1300 units apart: frame i starts at 60 + 1300 × i, so the third starts at
    // 2660.
    for (int i = 0; i < 3; ++i) {
        fraSongInfo[i] = named(new QGroupBox(FrameCaptions[i], area), u"fraSongInfo%1"_s.arg(i));
        placeTw(fraSongInfo[i], 120, 60 + 1300 * i, 5000, 1240);
        auto* name = new QLabel(u"Name:"_s, fraSongInfo[i]);
        placeTw(name, 150, 330, 700, 300);
        txtName[i] = named(new QLineEdit(fraSongInfo[i]), u"txtName%1"_s.arg(i));
        placeTw(txtName[i], 850, 300, 3950, 345);
        chkSong[i] = named(
            new QCheckBox(u"Show numbers for this book in the song tab"_s, fraSongInfo[i]), u"chkSong%1"_s.arg(i));
        placeTw(chkSong[i], 150, 680, 4750, 270);
        chkScreen[i] = named(
            new QCheckBox(u"Show song numbers for this book on projector"_s, fraSongInfo[i]), u"chkScreen%1"_s.arg(i));
        placeTw(chkScreen[i], 150, 940, 4750, 270);
        // textEdited comes only from typing, not from setText, so SetForm and the save writing the
        // names back leave Changed alone.
        connect(txtName[i], &QLineEdit::textEdited, this, [this, i] { txtName_Change(i); });
        // toggled also fires for setChecked, so these handlers return early while m_loading is
        // set.
        connect(chkSong[i], &QCheckBox::toggled, this, [this, i] { chkSong_Click(i); });
        connect(chkScreen[i], &QCheckBox::toggled, this, [this, i] { chkScreen_Click(i); });
    }

    chkSongNum = named(new QCheckBox(u"Show numbers on projection screen"_s, area), u"chkSongNum"_s);
    placeTw(chkSongNum, 5300, 120, 3550, 300);
    fraBook = named(new QGroupBox(area), u"fraBook"_s);
    placeTw(fraBook, 5300, 450, 3550, 2950);
    for (int b = 0; b < 2; ++b) {
        lblBook[b] = named(new QLabel(u"Book %1"_s.arg(b + 1), fraBook), u"lblBook%1"_s.arg(b));
        lblBook[b]->setAlignment(Qt::AlignCenter);
        lblBook[b]->setAutoFillBackground(true);
        QFont big = lblBook[b]->font();
        big.setBold(true);
        big.setPointSize(big.pointSize() + 4);
        lblBook[b]->setFont(big);
        placeTw(lblBook[b], 150 + 1700 * b, 150, 1550, 520);
    }
    const std::array<QString, 4> captions {
        u" Book 1 Text "_s, u" Book 1 Back "_s, u" Book 2 Text "_s, u" Book 2 Back "_s};
    // Indices 13 to 16 match m_colors: k / 2 picks the book's column and k % 2 picks text or back.
    // For example i = 16 gives k = 3, which is column 1 at x 1800 and row 1 at y 1850.
    for (int i = 13; i <= 16; ++i) {
        const int k = i - 13;
        auto* frame = new QGroupBox(captions[k], fraBook);
        placeTw(frame, 100 + 1700 * (k / 2), 800 + 1050 * (k % 2), 1650, 980);
        cmdColor[i] = named(new QPushButton(u"Set Color"_s, frame), u"cmdColor%1"_s.arg(i));
        placeTw(cmdColor[i], 100, 330, 1000, 400);
        picCur[i] = named(new QPushButton(frame), u"picCur%1"_s.arg(i));
        picCur[i]->setFlat(true);
        picCur[i]->setAutoFillBackground(true);
        placeTw(picCur[i], 1170, 330, 380, 400);
        connect(cmdColor[i], &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
        // Clicking the swatch works as a click on its Set Color button.
        connect(picCur[i], &QPushButton::clicked, cmdColor[i], &QPushButton::click);
    }
    lblNotes
        = named(new QLabel(u"Only two of the three song books can have their song number displayed on the projection "
                           u"screen. Book 1 is the first book selected, and Book 2 is the second book selected. For "
                           u"example, if you select 'Echoes From Heaven' and 'Soft Cover Hymnal', then 'Echoes From "
                           u"Heaven' is Book 1, and 'Soft Cover Hymnal' is Book 2."_s,
                    area),
            u"lblNotes"_s);
    lblNotes->setWordWrap(true);
    lblNotes->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    placeTw(lblNotes, 5300, 3480, 3550, 2400);

    chkTrackSong = named(new QCheckBox(u"Record song usage log file"_s, area), u"chkTrackSong"_s);
    placeTw(chkTrackSong, 120, 4000, 2700, 300);
    cmdView = named(new QPushButton(u"&View Song Usage Log Files"_s, area), u"cmdView"_s);
    placeTw(cmdView, 2850, 3950, 2300, 400);
    chkKey = named(new QCheckBox(u"Show the key of the song on the control screen"_s, area), u"chkKey"_s);
    placeTw(chkKey, 120, 4500, 5000, 300);
    chkKeyProjector
        = named(new QCheckBox(u"Show the key of the song on the projector screen"_s, area), u"chkKeyProjector"_s);
    placeTw(chkKeyProjector, 120, 4820, 5000, 300);
    connect(chkSongNum, &QCheckBox::toggled, this, &forSongBookInfo::chkSongNum_Click);
    connect(chkTrackSong, &QCheckBox::toggled, this, &forSongBookInfo::chkTrackSong_Click);
    connect(chkKey, &QCheckBox::toggled, this, &forSongBookInfo::chkKey_Click);
    connect(chkKeyProjector, &QCheckBox::toggled, this, &forSongBookInfo::chkKeyProjector_Click);
    connect(cmdView, &QPushButton::clicked, this, &forSongBookInfo::cmdView_Click);
    cmdReport = named(new QPushButton(u"Usage &Report ..."_s, area), u"cmdReport"_s);
    placeTw(cmdReport, 2850, 5250, 2300, 400);
    cmdReport->setToolTip(u" A CSV file of the songs used between two dates, for a licensing report. "_s);
    connect(cmdReport, &QPushButton::clicked, this, &forSongBookInfo::cmdReport_Click);

    QMenu* file = named(menuBar()->addMenu(u"&File"_s), u"mnuFile"_s);
    // Adds a File menu action with an object name and wires it to a member slot.
    const auto add = [this, file](const QString& text, const QString& name, void (forSongBookInfo::*slot)()) {
        QAction* action = file->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    add(u"&Save"_s, u"mnuSave"_s, &forSongBookInfo::mnuSave_Click);
    add(u"&Discard"_s, u"mnuDiscard"_s, &forSongBookInfo::mnuDiscard_Click);
    add(u"Close"_s, u"mnuAction"_s, &forSongBookInfo::mnuAction_Click);

    // Wider, the book names get half the extra width and the right column moves over and takes the rest.
    const int menu = menuBar()->sizeHint().height();
    const QSize classic(Twips::toPixels(WidthTw), Twips::toPixels(HeightTw) - menu);
    auto* anchors = new AnchorLayout(area, this);
    anchors->setClassicSize(classic - QSize(0, menu));
    for (int i = 0; i < 3; ++i) {
        anchors->add(fraSongInfo[i], {0, 0, 0.5, 0});
        auto* inFrame = new AnchorLayout(fraSongInfo[i], this);
        inFrame->setClassicSize(fraSongInfo[i]->size());
        inFrame->addLine(txtName[i]);
    }
    for (QWidget* w : {chkTrackSong, chkKey, chkKeyProjector})
        anchors->add(w, AnchorLayout::Fixed);
    for (QWidget* w : {static_cast<QWidget*>(cmdView), static_cast<QWidget*>(cmdReport)})
        anchors->add(w, AnchorLayout::Fixed);
    anchors->add(chkSongNum, {0.5, 0, 0, 0});
    anchors->add(fraBook, {0.5, 0, 0, 0});
    anchors->add(lblNotes, {0.5, 0, 0.5, 1});
    resize(classic);
    // Applies the anchors once at the starting size.
    anchors->relayout();
}

// The flags are cleared after SetForm, because any handler that runs during loading must not leave
// the window marked as changed.
void forSongBookInfo::Form_Load(const QPoint& topLeft)
{
    SetForm();
    Changed = false;
    BookSettingsChanged = false;
    move(topLeft);
    show();
}

void forSongBookInfo::SetForm()
{
    // Held for the whole fill: each setChecked below would otherwise mark changes, show warnings,
    // clear projector boxes or call keyOptionsChanged.
    m_loading = true;
    const ScreenSettings& s = m_s.screens;
    for (int i = 0; i < 3; ++i) {
        txtName[i]->setText(m_s.book.bookNames()[i]);
        chkSong[i]->setChecked(Settings::UseBook(i + 1).readOrDefault(m_s.store));
        chkScreen[i]->setChecked(s.ShowBook[i + 1]);
    }
    chkSongNum->setChecked(s.DisplaySongNumbers);
    // The colour frame and the note are visible only while projected numbers are on;
    // chkSongNum_Click keeps this in step later, even during loading.
    fraBook->setVisible(s.DisplaySongNumbers);
    lblNotes->setVisible(s.DisplaySongNumbers);
    // m_colors 13 and 14 hold book 1's text and back colours, and 15 and 16 hold book 2's.
    m_colors[13] = s.BookForeColor[1];
    m_colors[14] = s.BookBackColor[1];
    m_colors[15] = s.BookForeColor[2];
    m_colors[16] = s.BookBackColor[2];
    for (int i = 13; i <= 16; ++i)
        showColor(i);
    chkTrackSong->setChecked(Settings::TrackSongUsage.readOrDefault(m_s.store));
    cmdView->setEnabled(chkTrackSong->isChecked());
    const bool showKey = Settings::ShowSongKey.readOrDefault(m_s.store);
    chkKey->setChecked(showKey);
    chkKeyProjector->setEnabled(showKey);
    // The projector key box can be used only while the key is shown, and is checked only when both
    // settings are on.
    chkKeyProjector->setChecked(showKey && Settings::ShowKeyOnProjector.readOrDefault(m_s.store));
    m_loading = false;
}

void forSongBookInfo::showColor(int index)
{
    setBackground(picCur[index], m_colors[index]);
    QPalette pal = picCur[index]->palette();
    pal.setColor(QPalette::Button, toColor(m_colors[index]));
    picCur[index]->setPalette(pal);
    // Indices 13 and 14 repaint book 1's label and 15 and 16 repaint book 2's, using that book's
    // text and back colours together, so a change to either updates the label.
    const int book = index <= 14 ? 0 : 1;
    setTextColors(lblBook[book], m_colors[13 + 2 * book], m_colors[14 + 2 * book]);
    setBackground(lblBook[book], m_colors[14 + 2 * book]);
}

void forSongBookInfo::txtName_Change(int)
{
    Changed = true;
}

void forSongBookInfo::chkSong_Click(int index)
{
    if (m_loading)
        return;
    // This is only a warning: the box stays unchecked.
    if (!chkSong[0]->isChecked() && !chkSong[1]->isChecked() && !chkSong[2]->isChecked())
        m_s.messages.show(UserMessages::Icon::Information,
            u"It is recommended that at least one book must be selected. Please select at least one book."_s);
    Changed = true;
    BookSettingsChanged = true;
    // A book not in use cannot be projected. Unchecking its projector box runs chkScreen_Click,
    // which may also turn chkSongNum off.
    if (!chkSong[index]->isChecked())
        chkScreen[index]->setChecked(false);
}

void forSongBookInfo::chkScreen_Click(int index)
{
    if (m_loading)
        return;
    // A third projected book is refused by unchecking the box just checked. That re-enters this
    // handler with two boxes on.
    if (chkScreen[0]->isChecked() && chkScreen[1]->isChecked() && chkScreen[2]->isChecked()) {
        m_s.messages.inform(u"The projector screen can only show two song books."_s);
        chkScreen[index]->setChecked(false);
    }
    // The projected-numbers box follows whether any book is projected, and its toggle shows or
    // hides the colour frame.
    chkSongNum->setChecked(chkScreen[0]->isChecked() || chkScreen[1]->isChecked() || chkScreen[2]->isChecked());
    Changed = true;
}

void forSongBookInfo::chkSongNum_Click()
{
    const bool on = chkSongNum->isChecked();
    fraBook->setVisible(on);
    lblNotes->setVisible(on);
    if (m_loading)
        return;
    // Turning projected numbers off unchecks every projector box; each one that was on runs
    // chkScreen_Click.
    if (!on) {
        for (QCheckBox* box : chkScreen)
            box->setChecked(false);
    }
}

void forSongBookInfo::chkTrackSong_Click()
{
    cmdView->setEnabled(chkTrackSong->isChecked());
    if (!m_loading)
        Changed = true;
}

void forSongBookInfo::chkKey_Click()
{
    chkKeyProjector->setEnabled(chkKey->isChecked());
    if (m_loading)
        return;
    // Key options apply at once through the callback instead of waiting for Save. The projector
    // setting is passed as on only while the key is shown.
    if (keyOptionsChanged)
        keyOptionsChanged(chkKey->isChecked(), chkKey->isChecked() && chkKeyProjector->isChecked());
}

void forSongBookInfo::chkKeyProjector_Click()
{
    if (!m_loading && keyOptionsChanged)
        keyOptionsChanged(chkKey->isChecked(), chkKey->isChecked() && chkKeyProjector->isChecked());
}

void forSongBookInfo::cmdColor_Click(int index)
{
    // With no chooser, or a cancelled one, the colour is invalid and the old value stays; the
    // swatch is still repainted and Changed is still set.
    const QColor chosen = chooseColor ? chooseColor(toColor(m_colors[index]), this) : QColor();
    if (chosen.isValid())
        m_colors[index] = toVb(chosen);
    showColor(index);
    Changed = true;
}

void forSongBookInfo::cmdView_Click()
{
    try {
        // The usage folder is created before it is opened; if creating it fails, the error is
        // reported and nothing is opened.
        modFileOps::CreateDirectoryStruct(m_s.usageFolder);
    } catch (const VersalumError& e) {
        m_s.messages.report(u"cmdView_Click"_s, u"forSongBookInfo"_s, e);
        return;
    }
    // A missing opener counts as a failure and shows the same message with the folder path.
    if (!openFolder || !openFolder(m_s.usageFolder))
        m_s.messages.inform(
            u"The folder of the song usage log files could not be opened:"_s + u"\r\n"_s + m_s.usageFolder);
}

namespace {
// Asks for a date range, by default from January 1 of the current year to today; returns nullopt
// when cancelled.
std::optional<std::pair<QDate, QDate>> askReportRange(QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(u"Song Usage Report"_s);
    auto* form = new QFormLayout(&dialog);
    const QDate today = QDate::currentDate();
    auto* from = named(new QDateEdit(QDate(today.year(), 1, 1), &dialog), u"dteFrom"_s);
    auto* to = named(new QDateEdit(today, &dialog), u"dteTo"_s);
    for (QDateEdit* edit : {from, to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"yyyy-MM-dd"_s);
    }
    form->addRow(u"&From:"_s, from);
    form->addRow(u"&To:"_s, to);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair {from->date(), to->date()};
}
} // namespace

// The report reads the UTF-8 usage log, so every title comes out whole, and counts each song once per service
// date; rehearsals and practice never reached the log.
void forSongBookInfo::cmdReport_Click()
{
    // A chooseReportRange that is set replaces the date dialog.
    const auto range = chooseReportRange ? chooseReportRange(this) : askReportRange(this);
    if (!range)
        return;
    auto [from, to] = *range;
    // A From date after the To date is swapped, not refused.
    if (to < from)
        std::swap(from, to);
    std::vector<UsageReport::Row> rows;
    try {
        // The uses in the range are read from the usage folder and turned into rows with the
        // library's lookup; a read error is reported and nothing is saved.
        rows
            = UsageReport::rows(UsageReport::readUses(m_s.usageFolder, from, to), UsageReport::libraryLookup(m_s.book));
    } catch (const VersalumError& e) {
        m_s.messages.report(u"cmdReport_Click"_s, u"forSongBookInfo"_s, e);
        return;
    }
    const QString span = from.toString(Qt::ISODate) + u" to "_s + to.toString(Qt::ISODate);
    if (rows.empty()) {
        m_s.messages.inform(u"No song was recorded in the usage log from "_s + span + u"."_s);
        return;
    }
    // usageFolder is joined with no separator in between, so it must already end in one.
    const QString suggested = m_s.usageFolder + u"Song Usage Report "_s + span + u".csv"_s;
    const QString path = chooseReportFile
        ? chooseReportFile(suggested, this)
        : QFileDialog::getSaveFileName(this, u"Save the song usage report"_s, suggested, u"CSV (*.csv)"_s);
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    try {
        TextLines::writeBytes(path, UsageReport::csv(rows));
    } catch (const VersalumError& e) {
        m_s.messages.report(u"cmdReport_Click"_s, u"forSongBookInfo"_s, e);
        return;
    }
    // The plural follows the row count: 1 gives "1 song", 3 gives "3 songs".
    m_s.messages.inform(u"The usage report of %1 song%2 from %3 was saved as:"_s.arg(rows.size())
                            .arg(rows.size() == 1 ? QString() : u"s"_s, span)
        + u"\r\n"_s + path);
}

void forSongBookInfo::mnuSave_Click()
{
    // On failure, checkNames gives a message and the index of the name box to focus.
    const SongBookRules::NameCheck check
        = SongBookRules::checkNames({txtName[0]->text(), txtName[1]->text(), txtName[2]->text()});
    if (!check.message.isEmpty()) {
        m_s.messages.inform(check.message);
        txtName[check.focus]->setFocus();
        return;
    }
    const QStringList names {check.names[0], check.names[1], check.names[2]};
    // The names as the file holds them: a save that changes none needs no snapshot.
    QStringList stored;
    try {
        stored = TextLines::read(m_s.book.bookFile());
    } catch (const VersalumError&) {
    }
    QStringList renamed;
    for (int i = 0; i < 3; ++i)
        if (stored.value(i) != names[i])
            renamed << u'"' + stored.value(i) + u"\" → \""_s + names[i] + u'"';
    if (!renamed.isEmpty())
        snapshotBefore(m_s.book.snapshots(), SnapshotAction::HymnalSettings, renamed.join(u", "_s));
    // The book file is written before anything in memory changes. On failure the names and
    // settings are untouched and Changed stays true.
    try {
        TextLines::write(m_s.book.bookFile(), names);
    } catch (const VersalumError& e) {
        m_s.messages.show(UserMessages::Icon::Exclamation,
            u"The song book names could not be saved:"_s + u"\r\n"_s + e.description() + u"\r\n\r\n"_s
                + u"Nothing was changed; your changes are still in this window."_s);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        // The checked names, as checkNames returned them, go into the library and back into the
        // boxes.
        m_s.book.setBookName(i, check.names[i]);
        txtName[i]->setText(check.names[i]);
    }
    ScreenSettings& s = m_s.screens;
    bool anyScreen = false;
    for (int i = 0; i < 3; ++i) {
        s.UseBook[i + 1] = chkSong[i]->isChecked();
        s.ShowBook[i + 1] = chkScreen[i]->isChecked();
        anyScreen = anyScreen || chkScreen[i]->isChecked();
    }
    // Projected numbers are saved as on only when at least one book is projected.
    s.DisplaySongNumbers = chkSongNum->isChecked() && anyScreen;
    s.TrackSongUsage = chkTrackSong->isChecked();
    s.BookForeColor[1] = m_colors[13];
    s.BookBackColor[1] = m_colors[14];
    s.BookForeColor[2] = m_colors[15];
    s.BookBackColor[2] = m_colors[16];
    s.ShowSongKey = chkKey->isChecked();
    s.ShowKeyOnProjector = chkKey->isChecked() && chkKeyProjector->isChecked();
    s.SaveScreenParameters(m_s.store);
    // The key settings are also written to the store directly, next to the screen parameters.
    Settings::ShowSongKey.write(m_s.store, s.ShowSongKey);
    Settings::ShowKeyOnProjector.write(m_s.store, s.ShowKeyOnProjector);
    // BookSettingsChanged is kept after a save, so closed still reports that book use changed.
    Changed = false;
}

bool forSongBookInfo::askDiscard()
{
    return m_s.messages.show(UserMessages::Icon::Question, u"Discard your changes?"_s, UserMessages::Buttons::YesNo)
        == UserMessages::Yes;
}

void forSongBookInfo::mnuDiscard_Click()
{
    // Nothing happens unless there are changes and the operator confirms. Book use is reset
    // because SetForm brings back the stored values.
    if (!Changed || !askDiscard())
        return;
    BookSettingsChanged = false;
    SetForm();
    Changed = false;
}

void forSongBookInfo::mnuAction_Click()
{
    close();
}

void forSongBookInfo::closeEvent(QCloseEvent* event)
{
    // Closing asks only when there are unsaved changes. Once accepted, closed reports whether book
    // use changed.
    if (Changed && !askDiscard()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed(BookSettingsChanged);
}
