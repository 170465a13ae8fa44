/*
 * Builds and runs the interface settings dialog, which edits the caller's working colours and
 * interface settings in place through the references in InterfaceDialogServices. Most check boxes
 * and the font fader write straight into those settings; the colour buttons, swatches and preview
 * write into the colours; the theme list loads, saves and deletes named colour sets in the program
 * data folder. SetForm copies the working values into the widgets with m_filling set, so the
 * widgets' own signals during a fill neither load a theme nor flag a change. Apply stores both
 * sets, while Close, Escape and Reset read them back from the store. GetInterfaceSettings hides
 * the console, runs the dialog and refreshes the console from what changed.
 */
#include "console/widgets/forInterface.h"

#include "backup/SnapshotPort.h"
#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "base/Twips.h"
#include "base/modFileOps.h"
#include "console/ConsoleKeys.h"
#include "console/InterfaceThemes.h"
#include "console/widgets/InterfacePreview.h"
#include "console/widgets/SongPanel.h"
#include "console/widgets/ToolTips.h"
#include "console/widgets/forControl.h"
#include "songs/SongSelection.h"
#include "ui/ThemedButton.h"
#include "ui/WidgetHelpers.h"
#include "ui/ctlFader.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using namespace InterfaceColor;

// Module name passed with every report from this dialog.
constexpr const char16_t* Module = u"forInterface";

// A frame of colour buttons, each with its swatch: caption and colour number per row.
struct ColorFrame {
    const char16_t* caption;
    // The first row's colour number also decides layout: buildColorFrames starts the second column
    // after the frame whose first row is FormColor.
    std::vector<std::pair<const char16_t*, int>> rows;
};

// Five frames fill the first column and four the second. A frame is 24 pixels plus one RowHeight
// per row, so a two-row frame is 74 high and "Other Buttons", with ten rows, is 274.
const std::array<ColorFrame, 9> colorFrames {{
    {u" Active Tab ", {{u"Tab Color", ActiveColor}, {u"Text Color", ActiveColorText}}},
    {u" Inactive Tab ", {{u"Tab Color", InactiveColor}, {u"Text Color", InactiveColorText}}},
    {u" Current Button ", {{u"Button Color", ActiveButton}, {u"Text Color", ActiveButtonText}}},
    {u" Played Button ", {{u"Button Color", InactiveButton}, {u"Text Color", InactiveButtonText}}},
    {u" Form Color ", {{u"Form Color", FormColor}}},
    {u" Text Areas ", {{u"Text Background", TextBackgroundColor}, {u"Text Color", TextColor}}},
    {u" Search Areas ", {{u"Search Background", SearchBackgroundColor}, {u"Text Color", SearchForegroundColor}}},
    {u" Typing Areas ", {{u"Typing Background", TypingBackgroundColor}, {u"Text Color", TypingColor}}},
    {u" Other Buttons ",
        {{u"Active Button Color", ButtonBackgroundColor}, {u"Text Color", ButtonTextColor},
            {u"Blank Screen Button", BlankButtonBackgroundColor}, {u"Text Color", BlankButtonForegroundColor},
            {u"Black Screen Button", BlackButtonBackgroundColor}, {u"Text Color", BlackButtonForegroundColor},
            {u"Information", InfoButtonsBackgroundColor}, {u"Text Color", InfoButtonsText},
            {u"Cross Reference", CrossReferenceButtonBackgroundColor}, {u"Text Color", CrossReferenceButtonText}}},
}};

// Vertical step between a frame's rows, used both for placing the buttons and swatches and for
// sizing the frame.
constexpr int RowHeight = 25;

} // namespace

// Widgets are built first, then styled, then connected, and only then filled. Filling last means
// SetForm's toggles already reach the handlers, for example chkSavePos enabling chkMove.
// ReadAllThemes runs after SetForm, so selecting the first theme does not replace the colours just
// shown.
forInterface::forInterface(InterfaceDialogServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_s(std::move(services))
{
    setObjectName(u"forInterface"_s);
    setWindowTitle(u"Interface Settings"_s);
    QFont font(u"Tahoma"_s);
    font.setPointSizeF(8.25);
    setFont(font);
    // The size is given in twips and converted to pixels.
    setFixedSize(Twips::toPixels(11355), Twips::toPixels(8985));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = named(new QMenuBar(this), u"mnuBar"_s);
    QMenu* file = bar->addMenu(u"&File"_s);
    file->setObjectName(u"mnuFile"_s);
    mnuApply = named(file->addAction(u"Apply Changes And Close"_s), u"mnuApply"_s);
    mnuReset = named(file->addAction(u"Reset"_s), u"mnuReset"_s);
    mnuClose = named(file->addAction(u"Close"_s), u"mnuClose"_s);
    layout->setMenuBar(bar);
    auto* area = new QWidget(this);
    layout->addWidget(area);

    auto* fraFont = named(new QGroupBox(u" Control Panel Font Size "_s, area), u"fraFont"_s);
    fraFont->setGeometry(8, 4, 410, 72);
    hscFontSize = named(new ctlFader(fraFont), u"hscFontSize"_s);
    // Point sizes from 7 to 12 only, one step per page.
    hscFontSize->setRange(7, 12);
    hscFontSize->setPageStep(1);
    hscFontSize->setGeometry(12, 24, 190, 34);
    txtFontSize = named(new QLineEdit(fraFont), u"txtFontSize"_s);
    // Display only: it shows the fader's value in that size.
    txtFontSize->setReadOnly(true);
    txtFontSize->setFocusPolicy(Qt::NoFocus);
    txtFontSize->setGeometry(212, 20, 186, 42);

    auto* fraThemes = named(new QGroupBox(u" Themes "_s, area), u"fraThemes"_s);
    fraThemes->setGeometry(8, 80, 410, 150);
    lstTheme = named(new QListWidget(fraThemes), u"lstTheme"_s);
    lstTheme->setGeometry(12, 22, 250, 118);
    cmdSaveTheme = named(new ThemedButton(u"Save Theme"_s, fraThemes), u"cmdSaveTheme"_s);
    // Labelled "Reset": it reloads the stored colours rather than applying the selected theme.
    cmdApplyTheme = named(new ThemedButton(u"Reset"_s, fraThemes), u"cmdApplyTheme"_s);
    cmdDeleteTheme = named(new ThemedButton(u"Delete Theme"_s, fraThemes), u"cmdDeleteTheme"_s);
    // The three buttons stack 32 pixels apart, at y = 22, 54 and 86.
    int y = 22;
    for (ThemedButton* b : {cmdSaveTheme, cmdApplyTheme, cmdDeleteTheme}) {
        b->setGeometry(272, y, 126, 26);
        y += 32;
    }

    auto* lblPreview = named(new QLabel(u"Preview"_s, area), u"lblPreview"_s);
    lblPreview->setGeometry(12, 234, 200, 16);
    picForm = new InterfacePreview(area);
    picForm->move(12, 252);

    buildColorFrames(area);
    buildChecks(area);

    // Only ThemedButtons are styled; the colour buttons are plain QPushButtons. cmdIcon is
    // included because buildChecks has already created it. Tab-like buttons take the tab shape.
    for (ThemedButton* b : findChildren<ThemedButton*>()) {
        b->setButtonStyle(m_s.settings.ButtonStyle);
        b->setButtonShape(isTabButton(b->objectName()) ? m_s.settings.TabShape : m_s.settings.ButtonShape);
    }

    // Each fader move writes the working font size at once.
    connect(hscFontSize, &QSlider::valueChanged, this, &forInterface::hscFontSize_Change);
    // A theme loads when the selection moves, and also when the operator clicks the entry already selected.
    connect(lstTheme, &QListWidget::currentRowChanged, this, [this] {
        if (m_filling)
            return;
        // Marks that this press already loaded the theme, so the itemPressed that follows in the
        // same press does not load it a second time. Keyboard moves also pass here and are not
        // followed by a press.
        m_rowChangedByPress = true;
        lstTheme_Click();
    });
    // Reached on every press; it loads only when the press did not change the row. eventFilter
    // clears the flag before the list handles the press.
    connect(lstTheme, &QListWidget::itemPressed, this, [this] {
        if (!m_rowChangedByPress)
            lstTheme_Click();
    });
    // Lets eventFilter see presses on the list before the list does.
    lstTheme->viewport()->installEventFilter(this);
    connect(cmdSaveTheme, &ThemedButton::clicked, this, &forInterface::cmdSaveTheme_Click);
    connect(cmdApplyTheme, &ThemedButton::clicked, this, &forInterface::cmdApplyTheme_Click);
    connect(cmdDeleteTheme, &ThemedButton::clicked, this, &forInterface::cmdDeleteTheme_Click);
    connect(cmdIcon, &ThemedButton::clicked, this, &forInterface::cmdIcon_Click);
    // The preview reports which colour number was clicked, and that colour opens in the chooser.
    connect(picForm, &InterfacePreview::colorClicked, this, &forInterface::cmdColor_Click);
    connect(mnuApply, &QAction::triggered, this, &forInterface::mnuApply_Click);
    connect(mnuReset, &QAction::triggered, this, &forInterface::mnuReset_Click);
    connect(mnuClose, &QAction::triggered, this, &forInterface::mnuClose_Click);
    connectChecks();

    // Defaults used when the caller supplies no chooser or input box. An invalid colour or a
    // cancelled input dialog becomes nothing.
    if (!m_s.chooseColor)
        m_s.chooseColor = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
            const QColor chosen = QColorDialog::getColor(initial, parent);
            return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
        };
    if (!m_s.inputBox)
        m_s.inputBox = [](QWidget* parent, const QString& prompt, const QString& title) -> std::optional<QString> {
            bool ok = false;
            const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, {}, &ok);
            return ok ? std::optional<QString>(text) : std::nullopt;
        };

    SetForm();
    ReadAllThemes();
}

void forInterface::buildColorFrames(QWidget* area)
{
    // Two columns of frames beside the preview; a new column starts after the form colour.
    int x = 426;
    int y = 4;
    // Each row gives a button named cmdColor<n> and a swatch named picCur<n>, both stored at index
    // n of their arrays. The frame's own name is "fra" plus its caption without spaces, for
    // example "fraActiveTab".
    for (const ColorFrame& frame : colorFrames) {
        const int height = 24 + int(frame.rows.size()) * RowHeight;
        auto* box = new QGroupBox(QString::fromUtf16(frame.caption), area);
        box->setObjectName(u"fra"_s + QString::fromUtf16(frame.caption).remove(u' '));
        box->setGeometry(x, y, 156, height);
        int row = 0;
        for (const auto& [caption, n] : frame.rows) {
            const QString index = QString::number(n);
            auto* button = named(new QPushButton(QString::fromUtf16(caption), box), u"cmdColor"_s + index);
            button->setGeometry(6, 20 + row * RowHeight, 118, 22);
            // The colour number is copied into the lambda, so each button opens its own colour.
            connect(button, &QPushButton::clicked, this, [this, number = n] { cmdColor_Click(number); });
            auto* swatch = named(new QFrame(box), u"picCur"_s + index);
            swatch->setFrameShape(QFrame::Box);
            swatch->setGeometry(128, 21 + row * RowHeight, 20, 20);
            swatch->setCursor(Qt::PointingHandCursor);
            swatch->setAutoFillBackground(true);
            // eventFilter reads this property to know which colour a clicked swatch stands for.
            swatch->setProperty("colorNumber", n);
            swatch->installEventFilter(this);
            cmdColor[size_t(n)] = button;
            picCur[size_t(n)] = swatch;
            ++row;
        }
        // Four pixels between frames. After the form-colour frame, x moves 162 to the right and y
        // returns to the top.
        y += height + 4;
        if (frame.rows.front().second == FormColor) {
            x += 162;
            y = 4;
        }
    }
}

void forInterface::buildChecks(QWidget* area)
{
    chkBlack = named(new QCheckBox(u"Show the 'Black Screen' button."_s, area), u"chkBlack"_s);
    chkAutoScroll = named(new QCheckBox(u"Automatically scroll to top of lists"_s, area), u"chkAutoScroll"_s);
    chkTT = named(new QCheckBox(u"Show tool tips"_s, area), u"chkTT"_s);
    chkXRef = named(new QCheckBox(u"Show cross references"_s, area), u"chkXRef"_s);
    chkSavePos = named(new QCheckBox(u"Save window position when exiting"_s, area), u"chkSavePos"_s);
    chkMove = named(new QCheckBox(u"Move to upper left corner"_s, area), u"chkMove"_s);
    chkUpdate = named(new QCheckBox(u"Auto update Versalum"_s, area), u"chkUpdate"_s);
    chkNet = named(new QCheckBox(u"Add songs from net drive"_s, area), u"chkNet"_s);
    txtNet = named(new QLineEdit(area), u"txtNet"_s);
    lblNet = named(new QLabel(u"Net Drive"_s, area), u"lblNet"_s);
    // The first four boxes stack 22 pixels apart from y = 440.
    int y = 440;
    for (QCheckBox* box : {chkBlack, chkAutoScroll, chkTT, chkXRef}) {
        box->setGeometry(12, y, 210, 20);
        y += 22;
    }
    chkSavePos->setGeometry(222, 440, 200, 20);
    chkMove->setGeometry(240, 462, 180, 20);
    cmdIcon = named(new ThemedButton(u"Create Desktop Icon"_s, area), u"cmdIcon"_s);
    cmdIcon->setGeometry(226, 496, 186, 28);
    // The network drive's settings are kept but not offered here.
    for (QWidget* w : std::initializer_list<QWidget*> {chkUpdate, chkNet, txtNet, lblNet}) {
        // Hidden widgets still exist, so their settings are still filled by SetForm and still
        // written by their toggles.
        w->setGeometry(12, 530, 150, 20);
        w->hide();
    }
}

void forInterface::connectChecks()
{
    // The reference points at the caller's settings, so each toggle changes them immediately,
    // before any Apply.
    InterfaceSettings& s = m_s.settings;
    connect(chkBlack, &QCheckBox::toggled, this, [&s](bool on) { s.BlackScreen = on; });
    connect(chkAutoScroll, &QCheckBox::toggled, this, [&s](bool on) { s.AutoScroll = on; });
    connect(chkXRef, &QCheckBox::toggled, this, [&s](bool on) { s.XRefButton = on; });
    connect(chkNet, &QCheckBox::toggled, this, [&s](bool on) { s.GetSongsFromNet = on; });
    connect(chkUpdate, &QCheckBox::toggled, this, [&s](bool on) { s.AutoUpdate = on; });
    // The only switch that flags a change, and only when the operator toggles it: SetForm's own
    // toggles are ignored.
    connect(chkTT, &QCheckBox::toggled, this, [this](bool on) {
        m_s.settings.ToolTips = on;
        if (!m_filling)
            InterfaceChanged = true;
    });
    connect(chkSavePos, &QCheckBox::toggled, this, [this](bool on) {
        m_s.settings.SavePositionOnExit = on;
        chkMove->setEnabled(on);
        // Turning off position saving also turns off the move, so Apply cannot move the console
        // while position saving is off.
        if (!on)
            chkMove->setChecked(false);
    });
}

void forInterface::SetForm()
{
    // With this set, the list and check-box handlers skip their side effects while the widgets are
    // filled.
    m_filling = true;
    const InterfaceSettings& s = m_s.settings;
    SetFormTheme();
    // Every fill clears the flag, including a theme load. mnuReset sets it again afterwards.
    InterfaceChanged = false;
    chkAutoScroll->setChecked(s.AutoScroll);
    chkBlack->setChecked(s.BlackScreen);
    chkNet->setChecked(s.GetSongsFromNet);
    chkUpdate->setChecked(s.AutoUpdate);
    chkSavePos->setChecked(s.SavePositionOnExit);
    // Set directly because toggled is not emitted when the check state does not change, and then
    // chkSavePos's handler would not run.
    chkMove->setEnabled(chkSavePos->isChecked());
    chkTT->setChecked(s.ToolTips);
    chkXRef->setChecked(s.XRefButton);
    chkXRef->setVisible(m_s.crossRefsAvailable);
    // A size outside the fader's range is brought into it (and the working value with it).
    const int size = s.FontSizeNormal;
    hscFontSize->setValue(size);
    // Called directly because valueChanged is not emitted when the value is already the fader's
    // value. A stored 14 becomes 12, and 12 is written back as the working size.
    hscFontSize_Change(hscFontSize->value());
    txtNet->setText(s.NetDrive);
    m_filling = false;
}

void forInterface::SetFormTheme()
{
    picForm->paint(m_s.colors);
    // Every colour number from 0 to Count - 1 gets its swatch background from the stored colour
    // value.
    for (int n = 0; n < Count; ++n) {
        QPalette pal = picCur[size_t(n)]->palette();
        pal.setColor(QPalette::Window, vbColor(m_s.colors[n]));
        picCur[size_t(n)]->setPalette(pal);
    }
}

void forInterface::ReadAllThemes()
{
    // Keeps the selection of row 0 from loading that theme over the working colours.
    m_filling = true;
    lstTheme->clear();
    lstTheme->addItems(InterfaceThemes::ReadAllThemes(m_s.folders.ProgramDataFolder));
    if (lstTheme->count() > 0)
        lstTheme->setCurrentRow(0);
    m_filling = false;
    setThemeButtons();
}

void forInterface::setThemeButtons()
{
    // Delete and Reset need at least one listed theme; Save is always available.
    const bool any = lstTheme->count() > 0;
    cmdDeleteTheme->setEnabled(any);
    cmdApplyTheme->setEnabled(any);
}

void forInterface::showFontSize(int size)
{
    // For example, size 9 shows "Font Size: 9" in a 9-point font.
    txtFontSize->setText(u"Font Size: "_s + QString::number(size));
    QFont f = txtFontSize->font();
    f.setPointSize(size);
    txtFontSize->setFont(f);
}

void forInterface::hscFontSize_Change(int value)
{
    m_s.settings.FontSizeNormal = value;
    showFontSize(value);
}

void forInterface::report(const QString& procedure, const std::exception& error)
{
    m_s.messages.report(procedure, QString::fromUtf16(Module), error);
}

void forInterface::lstTheme_Click()
{
    const QListWidgetItem* item = lstTheme->currentItem();
    // With nothing selected, the working colours are left as they are.
    if (!item)
        return;
    try {
        m_s.colors = InterfaceThemes::ReadTheme(m_s.folders.ProgramDataFolder, item->text());
        // Redraws every widget and also clears InterfaceChanged.
        SetForm();
    } catch (const VersalumError& error) {
        // The working colours stay as they were.
        m_s.messages.show(UserMessages::Icon::Exclamation, error.description());
    }
}

void forInterface::cmdSaveTheme_Click()
{
    const std::optional<QString> answer = m_s.inputBox(this, u"Name for this theme:"_s, u"Theme Name"_s);
    if (!answer)
        return;
    const QString name = answer->trimmed();
    // A name of only spaces also counts as empty.
    if (name.isEmpty()) {
        m_s.messages.inform(u"You did not supply a name for this theme. Please try again."_s);
        return;
    }
    if (!InterfaceThemes::isValidName(name)) {
        m_s.messages.show(UserMessages::Icon::Exclamation, InterfaceThemes::invalidNameText());
        return;
    }
    // MatchFixedString compares whole names without regard to case, so "dark" finds a listed
    // "Dark" and the theme is saved under "Dark".
    const QList<QListWidgetItem*> same = lstTheme->findItems(name, Qt::MatchFixedString);
    // The listed theme keeps its own spelling: on a case-sensitive disk another spelling is another file.
    const QString fileName = same.isEmpty() ? name : same.front()->text();
    // Answering No saves nothing and asks for another name.
    if (!same.isEmpty()
        && m_s.messages.show(UserMessages::Icon::Question,
               u"The theme name "_s + name + u" is already in use. Update this theme?"_s, UserMessages::Buttons::YesNo)
            != UserMessages::Yes) {
        m_s.messages.inform(u"Please supply a new name for the theme."_s);
        return;
    }
    try {
        InterfaceThemes::SaveTheme(m_s.folders.ProgramDataFolder, fileName, m_s.colors);
    } catch (const VersalumError& error) {
        m_s.messages.show(UserMessages::Icon::Exclamation,
            u"The theme "_s + fileName + u" could not be saved: "_s + error.description());
        return;
    }
    // A name already in the list is not added again.
    if (same.isEmpty()) {
        m_filling = true;
        // In the list's order, which ignores letter case as the folder's listing does.
        int row = 0;
        // Finds the first row that does not sort before the name. With "Blue" and "Red" listed,
        // "green" goes in at row 1.
        while (row < lstTheme->count() && QString::compare(lstTheme->item(row)->text(), name, Qt::CaseInsensitive) < 0)
            ++row;
        lstTheme->insertItem(row, name);
        // m_filling stays set during the insert, so a current-row change caused by it does not
        // load the new theme.
        m_filling = false;
        setThemeButtons();
    }
}

void forInterface::cmdApplyTheme_Click()
{
    // Only the colours are reloaded and redrawn; the other settings and InterfaceChanged are
    // untouched.
    m_s.colors = ReadInterfaceColors(m_s.store, m_s.messages);
    SetFormTheme();
}

void forInterface::cmdDeleteTheme_Click()
{
    QListWidgetItem* item = lstTheme->currentItem();
    if (!item)
        return;
    if (m_s.messages.show(UserMessages::Icon::Question,
            u"Are you sure you want to delete the theme \""_s + item->text() + u"\"?"_s, UserMessages::Buttons::YesNo)
        != UserMessages::Yes)
        return;
    // The snapshot is taken before the file is removed, with the theme name in quotes.
    snapshotBefore(m_s.snapshots, SnapshotAction::ThemeDelete, u'"' + item->text() + u'"');
    try {
        InterfaceThemes::DeleteTheme(m_s.folders.ProgramDataFolder, item->text());
    } catch (const VersalumError& error) {
        m_s.messages.show(UserMessages::Icon::Exclamation, error.description());
        // When the delete fails, the entry stays in the list.
        return;
    }
    // The next theme is selected, not loaded: the working colours stay.
    m_filling = true;
    // Deleting the item also removes it from the list.
    delete item;
    if (lstTheme->count() > 0)
        lstTheme->setCurrentRow(0);
    m_filling = false;
    setThemeButtons();
}

void forInterface::cmdColor_Click(int n)
{
    // The chooser starts from the current colour; cancelling leaves it unchanged.
    const std::optional<QColor> chosen = m_s.chooseColor(this, vbColor(m_s.colors[n]));
    if (!chosen)
        return;
    // Only red, green and blue are kept; any alpha is dropped.
    m_s.colors[n] = vbRgb(chosen->red(), chosen->green(), chosen->blue());
    SetFormTheme();
}

void forInterface::cmdIcon_Click()
{
    try {
        // Only a VersalumError from makeLink is caught here.
        if (m_s.makeLink)
            m_s.makeLink();
        m_s.messages.inform(u"The Versalum icon is on the desktop."_s);
    } catch (const VersalumError& error) {
        m_s.messages.show(
            UserMessages::Icon::Exclamation, u"The desktop icon could not be made: "_s + error.description());
    }
}

void forInterface::readBack()
{
    // Both working sets are replaced from the store, so any unapplied edits are lost.
    m_s.colors = ReadInterfaceColors(m_s.store, m_s.messages);
    m_s.settings = ReadInterfaceSettings(m_s.store, m_s.folders, m_s.messages);
}

void forInterface::mnuApply_Click()
{
    try {
        // The move is requested only while "Move to upper left corner" is checked.
        if (chkMove->isChecked() && m_s.moveConsoleToOrigin)
            m_s.moveConsoleToOrigin();
        // The net drive path is stored with a trailing slash added.
        m_s.settings.NetDrive = modFileOps::AddLastSlash(txtNet->text());
        SaveInterfaceColors(m_s.store, m_s.colors);
        SaveInterfaceSettings(m_s.store, m_s.settings);
    } catch (const std::exception& error) {
        // A failure while storing is reported, but the dialog still closes with InterfaceChanged
        // set.
        report(u"mnuApply_Click"_s, error);
    }
    InterfaceChanged = true;
    // A reject that arrives after this point does not run Close's read-back.
    m_closing = true;
    accept();
}

void forInterface::mnuReset_Click()
{
    readBack();
    SetForm();
    // Set after SetForm, which clears it, so the console repaints from the restored values.
    InterfaceChanged = true;
}

void forInterface::mnuClose_Click()
{
    // The working values belong to the caller, so Close must restore them from the store to undo
    // the edits.
    readBack();
    InterfaceChanged = true;
    m_closing = true;
    // Calls the base class directly, so the override below does not call mnuClose_Click again.
    QDialog::reject();
}

void forInterface::reject()
{
    // Escape or the window's close runs Close once; after a menu exit it does nothing.
    if (!m_closing)
        mnuClose_Click();
}

bool forInterface::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == lstTheme->viewport()) {
        m_rowChangedByPress = false;
        // Clears the flag and returns false, so the list still handles the press and can set the
        // flag again through currentRowChanged.
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant n = watched->property("colorNumber");
        if (n.isValid()) {
            cmdColor_Click(n.toInt());
            // Returns true so the swatch does not handle the press that opened the chooser.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GetInterfaceSettings(forControl& console, InterfaceDialogServices services)
{
    // Without a caller's exec the dialog runs modally; without a caller's move the console moves
    // to 0, 0.
    if (!services.exec)
        services.exec = [](QDialog* dialog) { dialog->exec(); };
    if (!services.moveConsoleToOrigin)
        services.moveConsoleToOrigin = [&console] { console.move(0, 0); };
    // exec is copied before the services are moved into the dialog.
    const auto run = services.exec;
    forInterface dialog(std::move(services), &console);
    // The dialog opens where the console was, and the console stays hidden while it runs.
    dialog.move(console.pos());
    console.hide();
    run(&dialog);
    if (dialog.InterfaceChanged) {
        console.UpdateFormColors();
        // The part buttons' marks were drawn in the old colours: the cycle starts again.
        console.songPanel()->ResetSongButtons();
        console.songSelection().clearMarking();
    }
    // Tool tips, font size, top buttons and the console's return to view happen on every exit,
    // changed or not.
    SetTTT(&console, console.services().settings.ToolTips);
    console.ChangeFontSize();
    console.SetTopButtons();
    console.show();
}
