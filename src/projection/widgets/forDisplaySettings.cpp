/*
 * Runs the projector settings dialog, which edits the shared ScreenSettings in m_ctx. Colours,
 * font, fit, alignment, background and shadow offset take effect on the settings as soon as they
 * change. The size fields and check boxes are read only on save, which validates them and writes
 * everything to the store. Form_Load must run first: it clears the projection, fills the combo
 * boxes, loads the form, and borrows the active panel and AutoLoadImage, which unload gives back.
 * The font, colour and picture choosers are replaceable std::function members that default to Qt
 * dialogs. Every close goes through the menu; any other close request becomes a cancel.
 */
#include "projection/widgets/forDisplaySettings.h"

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/SettingsStore.h"
#include "base/Twips.h"
#include "projection/BackgroundPictures.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectorMonitor.h"
#include "projection/ScreenSettings.h"
#include "projection/modMonitors.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forCover.h"
#include "projection/widgets/forProjection.h"
#include "projection/widgets/forTest.h"
#include "projection/widgets/forThumbs.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace DisplaySettingsRules;

namespace {
// Packs a colour as red + 256·green + 65536·blue. For example, (255, 128, 0) gives 255 + 32768 =
// 33023.
int storedColor(const QColor& color)
{
    return color.red() + 256 * color.green() + 65536 * color.blue();
}
} // namespace

forDisplaySettings::forDisplaySettings(DisplaySettingsContext context)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ctx(std::move(context))
{
    setObjectName(u"forDisplaySettings"_s);
    setWindowTitle(u"Projector Settings"_s);
    // Closing deletes the dialog, so the destructor's unload also runs. The m_closing guard keeps
    // the restore steps to one pass.
    setAttribute(Qt::WA_DeleteOnClose);
    // Each default chooser returns an empty optional when its dialog is cancelled, and callers
    // leave the setting unchanged in that case.
    chooseFont = [](const QFont& start, QWidget* parent) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, start, parent, u"Screen Font"_s);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    chooseColor = [](const QColor& start, QWidget* parent) -> std::optional<QColor> {
        const QColor color = QColorDialog::getColor(start, parent);
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    };
    choosePictureFiles = [](const QString& folder, QWidget* parent) {
        return QFileDialog::getOpenFileNames(
            parent, BackgroundPictures::ImportTitle, folder, BackgroundPictures::ImportFilter());
    };
    // An empty string means the picker was not accepted.
    pickBackground = [this](const QString& folder, QWidget* parent) {
        forThumbs picker(folder, m_ctx.messages, parent);
        return picker.exec() == QDialog::Accepted ? picker.chosen() : QString();
    };
    buildControls();
    connectHandlers();
}

forDisplaySettings::~forDisplaySettings()
{
    unload();
}

void forDisplaySettings::connectHandlers()
{
    connect(mnuSave[0], &QAction::triggered, this, [this] { mnuSave_Click(0); });
    connect(mnuSave[1], &QAction::triggered, this, [this] { mnuSave_Click(1); });
    connect(mnuReset, &QAction::triggered, this, &forDisplaySettings::mnuReset_Click);
    connect(mnuAll, &QAction::triggered, this, &forDisplaySettings::mnuAll_Click);
    connect(mnuCancel, &QAction::triggered, this, &forDisplaySettings::mnuCancel_Click);
    connect(mnuParam, &QAction::triggered, this, &forDisplaySettings::mnuParam_Click);
    // Only slots 0, 8 and 9 have colour buttons: background, text and shadow, as cmdColor_Click
    // maps them. Clicks on their swatches reach eventFilter.
    for (int i : {0, 8, 9}) {
        connect(cmdColor[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
        picCur[std::size_t(i)]->installEventFilter(this);
        picCur[std::size_t(i)]->setFixedSize(40, 22);
        picCur[std::size_t(i)]->setAutoFillBackground(true);
        picCur[std::size_t(i)]->setFrameShape(QFrame::Box);
    }
    connect(cmdFont, &QPushButton::clicked, this, &forDisplaySettings::cmdFont_Click);
    connect(cmdTestFont[0], &QPushButton::clicked, this, [this] { cmdTestFont_Click(0); });
    connect(cmdTestFont[1], &QPushButton::clicked, this, [this] { cmdTestFont_Click(1); });
    connect(cmdBest, &QPushButton::clicked, this, &forDisplaySettings::cmdBest_Click);
    connect(cmdTest, &QPushButton::clicked, this, &forDisplaySettings::cmdTest_Click);
    connect(chkDropShadow, &QCheckBox::clicked, this, &forDisplaySettings::chkDropShadow_Click);
    // The italic-title box only marks the font as changed; its value is taken on save.
    connect(chkItalTitle, &QCheckBox::clicked, this, [this] { m_ctx.state.FontChanged = true; });
    connect(chkScreen, &QCheckBox::clicked, this, &forDisplaySettings::chkScreen_Click);
    connect(chkFade, &QCheckBox::clicked, this, &forDisplaySettings::chkFade_Click);
    // Both fade boxes share one handler, because either one enables the delay and step lists.
    connect(chkFadeBlank, &QCheckBox::clicked, this, &forDisplaySettings::chkFade_Click);
    // The shadow offset goes into the settings as it is typed, apart from while SetForm fills the
    // form.
    connect(txtInput[ShadowOffsetField], &QLineEdit::textChanged, this, &forDisplaySettings::txtShadow_Change);
    connect(cmdImport, &QPushButton::clicked, this, &forDisplaySettings::cmdImport_Click);
    connect(cmdBackground, &QPushButton::clicked, this, &forDisplaySettings::cmdBackground_Click);
    connect(cmdClearImage, &QPushButton::clicked, this, &forDisplaySettings::cmdClearImage_Click);
    // activated is emitted only on a user choice, so SetForm's setCurrentIndex does not run these
    // handlers.
    connect(cboFit, &QComboBox::activated, this, &forDisplaySettings::cboFit_Click);
    connect(cboAlign, &QComboBox::activated, this, &forDisplaySettings::cboAlign_Click);
    connect(cboVAlign, &QComboBox::activated, this, &forDisplaySettings::cboAlign_Click);
}

// Aligns the dialog with the console window's top-left corner and shifts it left so it fits on the
// screen. For a screen from 0 to 1919, a width of 800 and a console at left 1500: 1500 + 800 >
// 1920, so left becomes 1120.
void forDisplaySettings::placeDialog(int widthTw)
{
    const int width = Twips::toPixels(widthTw);
    const int height = Twips::toPixels(HeightTw);
    QRect console = m_ctx.consoleGeometry ? m_ctx.consoleGeometry() : QRect();
    // Uses the screen under the console's centre, else the primary screen. With no screen at all,
    // the area is just the dialog's own size at the origin.
    QScreen* screen = console.isValid() ? QGuiApplication::screenAt(console.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, width, height);
    int left = console.isValid() ? console.left() : area.left();
    if (left + width > area.right() + 1)
        left = std::max(area.left(), area.right() + 1 - width);
    const int top = console.isValid() ? console.top() : area.top();
    // The dialog never shrinks below what its layout needs.
    resize(std::max(width, minimumSizeHint().width()), std::max(height, minimumSizeHint().height()));
    move(left, top);
    // A larger dialog keeps its columns, and their buttons, at the classic width: the form needs no more.
    layout()->activate();
    for (QWidget* column : fraMain->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        column->setMaximumWidth(std::max(column->width(), column->minimumSizeHint().width()));
}

void forDisplaySettings::Form_Load()
{
    // The cover is cleared only when a projection window exists.
    if (forProjection* projection = m_ctx.screens.projection()) {
        projection->ClearScreen();
        if (forCover* cover = m_ctx.screens.cover())
            cover->ClearScreen();
    }
    cboDelay->clear();
    // This builds 21 entries, 0 to 500 ms in steps of 25. FadeInterval holds the entry's index,
    // which the form selects and save stores back.
    for (int ms = 0; ms <= 500; ms += 25)
        cboDelay->addItem(QString::number(ms));
    cboSteps->clear();
    // There are five entries, 10 to 50. StepsIndex and FadeStepsFor convert between a step count
    // and its index.
    for (int steps = 10; steps <= 50; steps += 10)
        cboSteps->addItem(QString::number(steps));
    SetForm();
    cmdTest->setVisible(!m_ctx.settings.SingleMonitorMode);
    // The stored practice-mode value decides whether save shows the practice-mode notice.
    m_storedSingleMonitor = Settings::SingleMonitor.read(m_ctx.store);
    // The panel and the picture setting are remembered here so unload can restore them.
    // AutoLoadImage stays on while the dialog is open.
    m_openingPanel = m_ctx.activePanel ? m_ctx.activePanel() : Panel::Song;
    m_openingAutoLoad = m_ctx.settings.AutoLoadImage;
    if (m_ctx.setActivePanel)
        m_ctx.setActivePanel(Panel::Information);
    m_ctx.settings.AutoLoadImage = true;
    placeDialog(WidthTw);
}

QString forDisplaySettings::currentFontText(const QString& name, bool bold, bool italic)
{
    QFont font(name);
    font.setBold(bold);
    font.setItalic(italic);
    const QString used = QFontInfo(font).family();
    // An empty answer from QFontInfo counts as a match. Otherwise the label reads, for example,
    // "Current: Name (shown as Other)".
    if (used.isEmpty() || used.compare(name, Qt::CaseInsensitive) == 0)
        return u"Current: "_s + name;
    return u"Current: "_s + name + u" (shown as "_s + used + u')';
}

void forDisplaySettings::showSwatch(int index, int color)
{
    QPalette palette = picCur[std::size_t(index)]->palette();
    palette.setColor(QPalette::Window, ProjectionText::color(color));
    picCur[std::size_t(index)]->setPalette(palette);
}

void forDisplaySettings::showPreview()
{
    const ScreenSettings& s = m_ctx.settings;
    QPalette palette = shpBackground->palette();
    palette.setColor(QPalette::Window, ProjectionText::color(s.ProjectionBackColor));
    shpBackground->setPalette(palette);
    // The picture as the projector will show it: filled, fitted or stretched to the preview's shape.
    ScaledPicture picture;
    if (!s.BackgroundFile.isEmpty())
        picture.load(s.BackgroundFile);
    QPixmap shown;
    if (!picture.isNull()) {
        // Drawn at the screen's real pixels, so a scaled screen shows it sharp.
        const double ratio = imgBack->devicePixelRatioF();
        shown = QPixmap(imgBack->size() * ratio);
        shown.setDevicePixelRatio(ratio);
        shown.fill(Qt::transparent);
        // The target rectangle is worked out from the device-independent size, so fill, fit or
        // stretch place the picture as on the projector.
        const QPixmap& scaled = picture.scaledTo(imgBack->size(), s.BackgroundFit, ratio);
        QPainter(&shown).drawPixmap(
            ProjectionText::pictureTarget(scaled.deviceIndependentSize().toSize(), imgBack->size(), s.BackgroundFit),
            scaled);
    }
    imgBack->setPixmap(shown);
    // With no file, or a file that fails to load, the picture is hidden and the background colour
    // shows.
    imgBack->setVisible(!shown.isNull());
}

void forDisplaySettings::SetForm()
{
    const ScreenSettings& s = m_ctx.settings;
    const ProjectionFontSettings& f = s.ProjectionFont;
    // m_filling blocks txtShadow_Change while the fields are filled in, so loading the form does
    // not flag a restart.
    m_filling = true;
    showSwatch(0, s.ProjectionBackColor);
    showSwatch(8, f.Color);
    showSwatch(9, f.ShadowColor);
    const Fields values = FormFields(s);
    for (int i = 0; i < FieldCount; ++i)
        txtInput[std::size_t(i)]->setText(values[std::size_t(i)]);
    chkItalTitle->setChecked(f.TitleItalic);
    // A stored alignment of 2 is entry 1 and anything else is entry 0. A vertical alignment of 1
    // is entry 1.
    cboAlign->setCurrentIndex(s.TextAlignment == 2 ? 1 : 0);
    cboVAlign->setCurrentIndex(s.VerticalAlignment == 1 ? 1 : 0);
    cboFit->setCurrentIndex(int(s.BackgroundFit));
    chkDropShadow->setChecked(f.DropShadow);
    chkScreen->setChecked(s.SingleMonitorMode);
    chkSideBySide->setChecked(s.TwoTranslationsSideBySide);
    chkFade->setChecked(s.UseTransition);
    chkFadeBlank->setChecked(s.UseTransitionToBlank);
    // The box shows what is stored, not the value the open dialog uses meanwhile; nothing stored means the
    // default (on), so a first save does not switch the pictures off unasked.
    chkAuto->setChecked(Settings::AutoLoadImage.storedText(m_ctx.store, u"True"_s) == u"True"_s);
    // The clamp turns an out-of-range stored value into the nearest entry.
    cboDelay->setCurrentIndex(std::clamp(s.FadeInterval, 0, cboDelay->count() - 1));
    cboSteps->setCurrentIndex(StepsIndex(s.FadeSteps));
    lstAuto->setCurrentRow(std::clamp(s.AutoShow, 0, lstAuto->count() - 1));
    lstDelay->setCurrentRow(std::clamp(s.StartupDelayMinutes, 0, lstDelay->count() - 1));
    lblFontName->setText(currentFontText(f.Name, f.Bold, f.Italic));
    fraShadow->setVisible(f.DropShadow);
    // Syncs whether the delay and step lists are enabled with the loaded boxes.
    chkFade_Click();
    showPreview();
    for (int g = 0; g < 2; ++g) {
        // During first-run setup, a frame named shp0 or shp1 gets a red outline; otherwise the
        // style is cleared.
        shp[std::size_t(g)]->setStyleSheet(
            m_ctx.FirstRunSetup ? u"QFrame#shp%1 { border: 3px solid red; }"_s.arg(g) : QString());
    }
    // The form now matches the settings, so the restart flag and InterfaceChanged start clear.
    m_ctx.state.ProjectionRestartPending = false;
    InterfaceChanged = false;
    m_filling = false;
}

DisplaySettingsRules::Fields forDisplaySettings::fields() const
{
    Fields values;
    for (int i = 0; i < FieldCount; ++i)
        values[std::size_t(i)] = txtInput[std::size_t(i)]->text();
    return values;
}

bool forDisplaySettings::eventFilter(QObject* watched, QEvent* event)
{
    // For the text fields, focus selects all of the text. The selection is queued, so it happens
    // after Qt has finished giving the field focus.
    for (int i = 0; i < FieldCount; ++i) {
        if (watched != txtInput[std::size_t(i)])
            continue;
        if (event->type() == QEvent::FocusIn) {
            QTimer::singleShot(0, txtInput[std::size_t(i)], &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Only typed characters are filtered: editing and moving keys keep working.
            if (!text.isEmpty() && text.at(0).isPrint() && !AcceptsKey(i, text.at(0)))
                return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // A press on a colour swatch acts like a click on its button.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i : {0, 8, 9}) {
            if (watched == picCur[std::size_t(i)]) {
                cmdColor[std::size_t(i)]->click();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void forDisplaySettings::txtShadow_Change()
{
    if (m_filling)
        return;
    // A shadow offset changes how the projection is drawn, so the projection is marked for a
    // restart.
    m_ctx.settings.ProjectionFont.ShadowOffset = FieldNumber(txtInput[ShadowOffsetField]->text());
    m_ctx.state.ProjectionRestartPending = true;
}

void forDisplaySettings::chkDropShadow_Click()
{
    m_ctx.settings.ProjectionFont.DropShadow = chkDropShadow->isChecked();
    fraShadow->setVisible(chkDropShadow->isChecked());
}

void forDisplaySettings::chkScreen_Click()
{
    // A change to single-monitor mode needs a rebuilt projection. The test button is hidden in
    // practice mode.
    m_ctx.state.ProjectionRestartPending = true;
    cmdTest->setVisible(!chkScreen->isChecked());
}

void forDisplaySettings::chkFade_Click()
{
    const bool fading = chkFade->isChecked() || chkFadeBlank->isChecked();
    cboDelay->setEnabled(fading);
    cboSteps->setEnabled(fading);
}

// The fit and the alignment act at once on the preview and the test verses, like the picture itself; they
// are stored with the rest on saving.
void forDisplaySettings::cboFit_Click()
{
    // The clamp keeps the index within the three fit modes.
    m_ctx.settings.BackgroundFit = BackgroundPictures::PictureFit(std::clamp(cboFit->currentIndex(), 0, 2));
    showPreview();
}

void forDisplaySettings::cboAlign_Click()
{
    // Entry 1 stores alignment 2; anything else stores 0.
    m_ctx.settings.TextAlignment = cboAlign->currentIndex() == 1 ? 2 : 0;
    m_ctx.settings.VerticalAlignment = cboVAlign->currentIndex() == 1 ? 1 : 0;
}

void forDisplaySettings::cmdColor_Click(int index)
{
    ScreenSettings& s = m_ctx.settings;
    // target refers to the chosen colour setting: index 0 is the background, 8 the text, and any
    // other index the shadow.
    int& target = index == 0 ? s.ProjectionBackColor
        : index == 8         ? s.ProjectionFont.Color
                             : s.ProjectionFont.ShadowColor;
    // On cancel the colour stays, but the swatch is redrawn and both change flags are still set.
    const std::optional<QColor> chosen = chooseColor ? chooseColor(ProjectionText::color(target), this) : std::nullopt;
    if (chosen)
        target = storedColor(*chosen);
    showSwatch(index, target);
    if (index == 0)
        showPreview();
    InterfaceChanged = true;
    m_ctx.state.FontChanged = true;
}

void forDisplaySettings::cmdFont_Click()
{
    ProjectionFontSettings& f = m_ctx.settings.ProjectionFont;
    QFont start(f.Name);
    start.setPointSizeF(f.Size);
    start.setBold(f.Bold);
    start.setItalic(f.Italic);
    // A stored font this machine lacks opens the dialog at the font really drawn; keeping that family keeps
    // the stored name, so the settings still ask for the original font where it exists.
    const QString drawn = QFontInfo(start).family();
    start.setFamily(drawn);
    const std::optional<QFont> chosen = chooseFont ? chooseFont(start, this) : std::nullopt;
    if (!chosen)
        return;
    // The name changes only if the user picks a family other than the drawn one.
    if (chosen->family() != drawn)
        f.Name = chosen->family();
    // A non-positive point size, as Qt reports for a font sized in pixels, keeps the previous
    // size.
    f.Size = chosen->pointSizeF() > 0 ? chosen->pointSizeF() : f.Size;
    f.Bold = chosen->bold();
    f.Italic = chosen->italic();
    m_ctx.state.FontChanged = true;
    lblFontName->setText(currentFontText(f.Name, f.Bold, f.Italic));
    cmdColor[8]->setFocus();
}

QString forDisplaySettings::importStartFolder() const
{
    // The folder is chosen in order: the last import folder, then the Pictures folder, then the
    // special data folder, then home. Each must exist as a directory.
    const QString last = Settings::PictureImportFolder.read(m_ctx.store);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    const QString documents = DataFolders::SpecialFolderPath();
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// ImportBackgroundImage: every chosen picture is copied into the data folder (a same-named one there is
// kept), the first becomes the background and the preview shows it. A file that is no picture, or one cut
// short, is left out and named; a cancelled dialog changes nothing.
void forDisplaySettings::cmdImport_Click()
{
    const QStringList files = choosePictureFiles ? choosePictureFiles(importStartFolder(), this) : QStringList();
    if (files.isEmpty())
        return;
    // The first file's folder is remembered for the next import.
    Settings::PictureImportFolder.write(m_ctx.store, QFileInfo(files.front()).absolutePath());
    const BackgroundPictures::ImportOutcome outcome = BackgroundPictures::ImportBackgroundImages(
        files, m_ctx.folders.ProgramDataFolder, &ScaledPicture::problemWith);
    // If every file is refused, the background stays as it was.
    if (!outcome.imported.isEmpty())
        m_ctx.settings.BackgroundFile = outcome.imported.front();
    showPreview();
    const QString report = BackgroundPictures::ImportReport(outcome);
    if (!report.isEmpty()) {
        // The report uses the exclamation icon when any file was refused, and the information icon
        // otherwise.
        m_ctx.messages.show(
            outcome.refused.isEmpty() ? UserMessages::Icon::Information : UserMessages::Icon::Exclamation, report);
    }
}

// SelectBackgroundImage: the picker chooses from the data folder; the pointer comes back where it was.
void forDisplaySettings::cmdBackground_Click()
{
    // The pointer position is saved so it can be put back after the picker closes.
    const QPoint pointer = QCursor::pos();
    const QString picked = pickBackground ? pickBackground(m_ctx.folders.ProgramDataFolder, this) : QString();
    QCursor::setPos(pointer);
    if (!picked.isEmpty())
        m_ctx.settings.BackgroundFile = picked;
    showPreview();
}

void forDisplaySettings::cmdClearImage_Click()
{
    m_ctx.settings.BackgroundFile.clear();
    showPreview();
}

void forDisplaySettings::readStoredValues()
{
    ScreenSettings& s = m_ctx.settings;
    s.ReadScreenColors(m_ctx.store);
    // The primary screen's size is passed only when the context supplies a way to get it.
    s.ReadScreenParameters(
        m_ctx.store, m_ctx.folders, m_ctx.messages, m_ctx.primaryScreen ? m_ctx.primaryScreen() : QSize());
    s.ReadScreenFonts(m_ctx.store);
}

// Index 0 saves and closes; index 1 saves and reloads the form so the dialog stays open.
void forDisplaySettings::mnuSave_Click(int index)
{
    ScreenSettings& s = m_ctx.settings;
    const Fields values = fields();
    // A failed check shows its message and focuses its field before any setting changes.
    if (const auto failure = ValidateSizes(values, chkScreen->isChecked())) {
        m_ctx.messages.show(UserMessages::Icon::Information, failure->message);
        txtInput[std::size_t(failure->field)]->setFocus();
        return;
    }
    TakeFields(values, s);
    s.SingleMonitorMode = chkScreen->isChecked();
    s.AutoShow = std::max(0, lstAuto->currentRow());
    // Applies the current fit and alignment entries again, so the saved values match the combo
    // boxes.
    cboFit_Click();
    cboAlign_Click();

    s.SaveBackgroundFile(m_ctx.store);
    // The projection and cover load the saved background at once.
    if (forProjection* projection = m_ctx.screens.projection()) {
        projection->loadPicture(s.BackgroundFile);
        projection->layout().picture.backColor = s.ProjectionBackColor;
        if (forCover* cover = m_ctx.screens.cover())
            cover->loadPicture(s.BackgroundFile);
    }

    s.ProjectionFont.DropShadow = chkDropShadow->isChecked();
    s.ProjectionFont.TitleItalic = chkItalTitle->isChecked();
    s.UseTransition = chkFade->isChecked();
    s.UseTransitionToBlank = chkFadeBlank->isChecked();
    s.AutoLoadImage = chkAuto->isChecked();
    s.TwoTranslationsSideBySide = chkSideBySide->isChecked();
    s.FadeInterval = std::max(0, cboDelay->currentIndex());
    s.FadeSteps = FadeStepsFor(std::max(0, cboSteps->currentIndex()));
    s.StartupDelayMinutes = std::max(0, lstDelay->currentRow());

    // The practice-mode notice appears only when single-monitor mode is newly switched on against
    // the stored value.
    if (s.SingleMonitorMode && !m_storedSingleMonitor)
        m_ctx.messages.show(UserMessages::Icon::Information, PracticeModeText);
    m_storedSingleMonitor = s.SingleMonitorMode;

    if (!s.SingleMonitorMode && m_ctx.projectorMonitor) {
        const ScreenRect& p = s.ProjectorScreen;
        // The projector's rectangle is recorded as a monitor identity only outside practice mode.
        s.ProjectorMonitorId = m_ctx.projectorMonitor->identityFor(QRect(p.X, p.Y, p.W, p.H));
    }
    s.SaveScreenParameters(m_ctx.store);
    s.SaveScreenFonts(m_ctx.store);
    s.SaveScreenColors(m_ctx.store);
    // The store is synced before the dialog closes.
    m_ctx.store.sync();

    if (index == 1) {
        SetForm();
        return;
    }
    // The flag is copied first, because closing deletes the dialog.
    const bool interfaceChanged = InterfaceChanged;
    // A first-run save clears first-run setup and hands over to firstRunSaved without asking for a
    // projection restart.
    if (m_ctx.FirstRun) {
        m_ctx.FirstRunSetup = false;
        unload();
        close();
        if (m_ctx.firstRunSaved)
            m_ctx.firstRunSaved();
        return;
    }
    unload();
    close();
    m_ctx.state.ProjectionRestartPending = true;
    if (m_ctx.saved)
        m_ctx.saved(interfaceChanged);
}

void forDisplaySettings::mnuCancel_Click()
{
    if (m_ctx.FirstRun) {
        // On first run, cancel either stays open, if the hook says so, or closes and quits.
        if (m_ctx.firstRunCancelStays && m_ctx.firstRunCancelStays())
            return;
        unload();
        close();
        if (m_ctx.quit)
            m_ctx.quit();
        return;
    }
    // The shared settings go back to the stored values, which drops every live change.
    readStoredValues();
    SetForm();
    // A test rebuilt the projection with values that are now dropped: it is rebuilt with the stored ones.
    if (m_projectionReloaded)
        m_ctx.screens.RestartProjectionScreen(false);
    else if (forProjection* projection = m_ctx.screens.projection())
        projection->layout().picture.backColor = m_ctx.settings.ProjectionBackColor;
    unload();
    close();
    if (m_ctx.cancelled)
        m_ctx.cancelled();
}

void forDisplaySettings::mnuReset_Click()
{
    readStoredValues();
    SetForm();
}

void forDisplaySettings::mnuAll_Click()
{
    // Nothing is reset unless the user answers Yes.
    if (m_ctx.messages.show(UserMessages::Icon::Question, ResetAllQuestion, UserMessages::Buttons::YesNo)
        != UserMessages::Yes)
        return;
    ScreenSettings& s = m_ctx.settings;
    // The reset mode is on only across this read and the saves that follow.
    s.ResetAllMode = true;
    readStoredValues();
    s.SaveScreenParameters(m_ctx.store);
    s.SaveScreenColors(m_ctx.store);
    s.SaveScreenFonts(m_ctx.store);
    m_ctx.store.sync();
    SetForm();
    s.ResetAllMode = false;
}

void forDisplaySettings::mnuParam_Click()
{
    // The projector fields are replaced only when a projector is found; the computer fields are
    // always replaced.
    const modMonitors::RefreshedSizes sizes = m_ctx.monitors.RefreshParameters(chkScreen->isChecked(), m_ctx.messages);
    txtInput[ComputerWidth]->setText(QString::number(sizes.computerWidth));
    txtInput[ComputerHeight]->setText(QString::number(sizes.computerHeight));
    if (sizes.projectorFound) {
        txtInput[ProjectorWidth]->setText(QString::number(sizes.projectorWidth));
        txtInput[ProjectorHeight]->setText(QString::number(sizes.projectorHeight));
    }
}

// Whatever closes the dialog gives back the console's panel and the picture setting it borrowed.
void forDisplaySettings::unload()
{
    if (m_test)
        delete m_test;
    // unload is called by the menu handlers and the destructor; the guard makes the panel and the
    // picture setting come back once.
    if (m_closing)
        return;
    m_closing = true;
    if (m_ctx.setActivePanel)
        m_ctx.setActivePanel(m_openingPanel);
    m_ctx.settings.AutoLoadImage = m_openingAutoLoad;
}

// There is no close box: only the menu closes the dialog; a close request from elsewhere is a cancel.
void forDisplaySettings::closeEvent(QCloseEvent* event)
{
    // A close started by unload goes through.
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    // The cancel runs only while the File menu is enabled.
    if (mnuFile->isEnabled())
        mnuCancel_Click();
}
