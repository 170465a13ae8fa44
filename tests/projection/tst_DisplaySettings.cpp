/*
 * Drives the display settings dialog end to end against a fake two-screen setup, checking what it
 * stores, shows and projects. Each test builds a Fixture, which wires one ScreenSettings,
 * ProjectionState and SettingsStore into the dispatcher, the projection screens and a
 * forDisplaySettings dialog, then loads and shows that dialog. The tests press the dialog's own
 * menu actions and buttons. They replace its font, colour and file pickers with lambdas, so no
 * native dialog opens. They read the results back from the settings object, the INI store, the
 * recorded messages and the rendered projection.
 */
#include "FakeScreens.h"
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "projection/BackgroundPictures.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ScreenSettings.h"
#include "projection/modMonitors.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forCover.h"
#include "projection/widgets/forDisplaySettings.h"
#include "projection/widgets/forProjection.h"
#include "projection/widgets/forTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DisplaySettingsRules;

// Runs with two offscreen screens: A (1920 × 1080) and the projector B (1280 × 720) to its right.
class tst_DisplaySettings : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs each slot as a test; a slot with the _data suffix supplies the rows for the slot
    // of the same name, which fetches them with QFETCH.
    void sizeCheckKeepsDialogOpen_data();
    void sizeCheckKeepsDialogOpen();
    void saveStoresEveryKeyAndTheMonitor();
    void practiceExplanationOnce();
    void resetAndResetAll();
    void fontAndColoursReachTheProjection();
    void cancelDropsChanges();
    void bestFitFollowsThePads();
    void positionTestButtons();
    void firstRunRoad_data();
    void firstRunRoad();
    void typedKeysAreFiltered();
    void pictureButtons();
    void importSeveralAndBadFiles();
    void importOpensWhereTheLastImportWas();
    void alignmentAndPictureFit();
    void bestFitFillsTheTextArea();
    void menuAccessKeysDiffer();

private:
    // Everything one test needs, built fresh per test and torn down with it. Members are
    // initialised in declaration order, so this order is required: the store needs dir, the
    // dispatcher needs settings, state, store and messages, the screens need the dispatcher, and
    // the projector monitor needs source.
    struct Fixture {
        QTemporaryDir dir;
        // The INI file lives in the temporary directory, so each test starts from an empty store
        // and leaves nothing behind.
        SettingsStore store {dir.filePath(u"s.ini"_s)};
        DataFolders folders;
        ScreenSettings settings;
        ProjectionState state;
        RecordingMessages messages;
        ProjectionDispatcher dispatcher {settings, state, store, messages};
        ProjectionScreens screens {settings, state, dispatcher, store, messages};
        FakeScreenSource source;
        // The monitor list reads source.list at each call, so a test that changes the fake screens
        // is seen without rebuilding this object.
        modMonitors monitors {[this] { return source.list; }};
        ProjectorMonitor projectorMonitor {settings, source};
        // Stands in for the application's current panel; the context's getter and setter both go
        // through it, which lets tests see the dialog switch panels.
        Panel panel = Panel::Song;
        // Counters bumped by the context callbacks, so a test can check which exit path the dialog
        // took and how often.
        int firstRunSaved = 0, saved = 0, cancelled = 0, quit = 0;
        // Returned by the font and colour picker hooks, so each test sets them before clicking the
        // button that opens a picker.
        std::optional<QFont> nextFont;
        std::optional<QColor> nextColor;
        // QPointer becomes null if the dialog is destroyed, so open() and the destructor see
        // either a live widget or null, and deleting null does nothing.
        QPointer<forDisplaySettings> dialog;

        // firstRun switches the dialog into its first-run path; before runs after the default
        // screen rectangles are set but before the projection is started and the dialog is loaded,
        // so values it writes to the store or settings are what Form_Load reads.
        explicit Fixture(bool firstRun = false, std::function<void(Fixture&)> before = {})
        {
            folders.ProgramFolder = dir.path() + u'/';
            folders.ProgramDataFolder = dir.path() + u'/';
            // Screen A at the origin and projector B to its right, matching the rectangles
            // assigned to the settings next.
            source.list = {FakeScreenSource::computer(), FakeScreenSource::projector()};
            settings.ComputerScreen = {0, 0, 1920, 1080};
            settings.ProjectorScreen = {1920, 0, 1280, 720};
            if (before)
                before(*this);
            state.hooks.activePanel = [this] { return panel; };
            screens.setMonitor(&projectorMonitor);
            screens.RestartProjectionScreen();
            // Gives the cover a waiter that ignores its argument, so the cover has no real wait to
            // carry out during the test.
            screens.cover()->setWaiter([](int) {});
            DisplaySettingsContext context {
                settings, state, store, folders, messages, dispatcher, screens, monitors, &projectorMonitor};
            context.activePanel = [this] { return panel; };
            context.setActivePanel = [this](Panel p) { panel = p; };
            context.primaryScreen = [] { return QSize(1920, 1080); };
            context.firstRunSaved = [this] { ++firstRunSaved; };
            context.saved = [this](bool) { ++saved; };
            context.cancelled = [this] { ++cancelled; };
            context.quit = [this] { ++quit; };
            // Answers the first-run cancel question through the recorded messages, so the answer a
            // test queues in messages.answers decides whether the dialog stays open.
            context.firstRunCancelStays = [this] {
                return messages.show(UserMessages::Icon::Question, u"go on?"_s, UserMessages::Buttons::YesNo)
                    == UserMessages::Yes;
            };
            // Both first-run flags take the same value, so the fixture never sets up only one of
            // them.
            context.FirstRun = context.FirstRunSetup = firstRun;
            dialog = new forDisplaySettings(std::move(context));
            dialog->chooseFont = [this](const QFont&, QWidget*) { return nextFont; };
            dialog->chooseColor = [this](const QColor&, QWidget*) { return nextColor; };
            dialog->Form_Load();
            // Form_Load runs before show, so the fields are filled before the window first
            // appears.
            dialog->show();
        }
        ~Fixture() { delete dialog; }
        // index is one of the field enums from DisplaySettingsRules, such as TopPad or
        // ProjectorWidth, used directly as a position in txtInput.
        QLineEdit* field(int index) { return dialog->txtInput[std::size_t(index)]; }
        bool open() const { return dialog && dialog->isVisible(); }
        forProjection& projection() { return *screens.projection(); }
    };
};

// Each row names the field to empty, whether practice mode is on, and the opening line of the
// expected message; an empty line means the save must succeed.
void tst_DisplaySettings::sizeCheckKeepsDialogOpen_data()
{
    QTest::addColumn<int>("cleared");
    QTest::addColumn<bool>("practice");
    QTest::addColumn<QString>("line");
    QTest::newRow("computer width 0") << int(ComputerWidth) << false
                                      << u"The computer screen width cannot be 0. Please correct this."_s;
    QTest::newRow("projector height empty")
        << int(ProjectorHeight) << false << u"The projector screen height cannot be 0. Please correct this."_s;
    // With practice mode on, an empty projector width is not an error, so this row expects a save
    // and no message.
    QTest::newRow("practice mode accepts an empty projector") << int(ProjectorWidth) << true << QString();
}

void tst_DisplaySettings::sizeCheckKeepsDialogOpen()
{
    QFETCH(int, cleared);
    QFETCH(bool, practice);
    QFETCH(QString, line);
    Fixture f;
    // Waits until the window is active, so the focus check after the failed save sees real
    // keyboard focus.
    QVERIFY(QTest::qWaitForWindowActive(f.dialog));
    // The computer width is set to "0" while the other fields are emptied; the first two rows
    // expect the same "cannot be 0" message, so a zero and a blank field count the same.
    f.field(cleared)->setText(cleared == ComputerWidth ? u"0"_s : QString());
    f.dialog->chkScreen->setChecked(practice);
    // mnuSave[0] is the save that closes the dialog; mnuSave[1] is the Apply used elsewhere, which
    // keeps it open.
    f.dialog->mnuSave[0]->trigger();
    if (line.isEmpty()) {
        QCOMPARE(f.saved, 1);
        QVERIFY(!f.open());
        return;
    }
    // A rejected size gives exactly one Information message, keeps the dialog open, puts focus on
    // the offending field, writes no projector width and never calls the saved callback.
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QVERIFY(f.messages.shown[0].text.startsWith(line + u"\r\n\r\nEither enter"_s));
    QCOMPARE(f.messages.shown[0].icon, UserMessages::Icon::Information);
    QVERIFY(f.open());
    QCOMPARE(QApplication::focusWidget(), f.field(cleared));
    QVERIFY(!f.store.contains(SettingsSection::Projector, u"W"_s));
    QCOMPARE(f.saved, 0);
}

void tst_DisplaySettings::saveStoresEveryKeyAndTheMonitor()
{
    Fixture f;
    f.settings.ComputerScreen = {35, 40, 1920, 1080};
    // SetForm refreshes the fields from settings after the computer rectangle is moved to 35, 40;
    // the saved computer X is still checked to be "0".
    f.dialog->SetForm();
    QCOMPARE(f.panel, Panel::Information); // the dialog borrows the information panel while it is open
    f.field(ProjectorTop)->setText(u"4"_s);
    // A calendar limit of 0 is typed, and the stored value checked below is "14", not "0".
    f.field(CalendarLimitField)->setText(u"0"_s);
    f.dialog->cboSteps->setCurrentIndex(2);
    f.dialog->mnuSave[0]->trigger();
    QCOMPARE(f.saved, 1);
    QVERIFY(!f.open());
    QCOMPARE(f.panel, Panel::Song);
    QVERIFY(f.state.ProjectionRestartPending);

    // Reads the raw INI file, so the key list compared below is exactly what a save writes; a key
    // added to or dropped from the save must be added to or dropped from these lists too.
    QSettings ini(f.store.fileName(), QSettings::IniFormat);
    QStringList keys = ini.allKeys();
    keys.sort();
    QStringList expected;
    const auto add = [&](const QString& section, const QStringList& names) {
        for (const QString& name : names)
            expected << section + u'/' + name;
    };
    // Key names are compared as written, spelling included, because older stores are read with the
    // same names.
    add(u"Computer Settings"_s,
        {u"X"_s, u"Y"_s, u"H"_s, u"W"_s, u"Book 1 Fore Color"_s, u"Book 2 Fore Color"_s, u"Book 1 Back Color"_s,
            u"Book 2 Back Color"_s, u"Track Song Usage"_s, u"Auto Show"_s});
    add(u"Projector Settings"_s,
        {u"X"_s, u"Y"_s, u"H"_s, u"W"_s, u"Startup Delay"_s, u"Monitor Name"_s, u"Monitor Manufacturer"_s,
            u"Monitor Model"_s, u"Monitor Serial Number"_s});
    add(u"Display Settings"_s,
        {u"Use Single Montior In IDE"_s, u"Bottom Offset"_s, u"Top Offset"_s, u"Right Offset"_s, u"Left Offset"_s,
            u"Auto Load Image"_s, u"Fade Interval"_s, u"Fade Steps"_s, u"Use Transition"_s,
            u"Use Transition To Blank"_s, u"Display Time"_s, u"Calendar Limit"_s, u"Display Song Numbers"_s,
            u"Use Book #1"_s, u"Use Book #2"_s, u"Use Book #3"_s, u"Show Book #1"_s, u"Show Book #2"_s,
            u"Show Book #3"_s, u"Font Name"_s, u"Font Size"_s, u"Font Bold"_s, u"Font Italic"_s, u"Font Color"_s,
            u"Shadow Color"_s, u"Drop Shadow"_s, u"Drop Shadow Offset"_s, u"Title Italic"_s, u"Text Alignment"_s,
            u"Vertical Alignment"_s, u"Two Translations Side By Side"_s});
    add(u"Background Settings"_s, {u"File"_s, u"Custom Color"_s, u"Picture Fit"_s});
    expected.sort();
    QCOMPARE(keys, expected);

    const auto value = [&](const QString& section, const QString& key) { return f.store.read(section, key); };
    QCOMPARE(value(SettingsSection::Computer, u"X"_s), u"0"_s);
    QCOMPARE(value(SettingsSection::Projector, u"X"_s), u"1920"_s);
    QCOMPARE(value(SettingsSection::Projector, u"Y"_s), u"4"_s);
    QCOMPARE(value(SettingsSection::Display, u"Calendar Limit"_s), u"14"_s);
    // Index 2 of cboSteps is stored as 30 fade steps.
    QCOMPARE(value(SettingsSection::Display, u"Fade Steps"_s), u"30"_s);
    QCOMPARE(value(SettingsSection::Display, u"Auto Load Image"_s), u"True"_s); // nothing stored: the default
    // A new store keeps the look: text at the top left, pictures filling the screen.
    QCOMPARE(value(SettingsSection::Display, u"Text Alignment"_s), u"0"_s);
    QCOMPARE(value(SettingsSection::Display, u"Vertical Alignment"_s), u"0"_s);
    QCOMPARE(value(SettingsSection::Background, u"Picture Fit"_s), u"Fill"_s);
    // These monitor details come from the fake projector screen in source.list, so saving records
    // which physical screen the projector was.
    QCOMPARE(value(SettingsSection::Projector, u"Monitor Name"_s), u"B"_s);
    QCOMPARE(value(SettingsSection::Projector, u"Monitor Model"_s), u"EB-X51"_s);
    QCOMPARE(value(SettingsSection::Projector, u"Monitor Serial Number"_s), u"PJ-1"_s);
}

void tst_DisplaySettings::practiceExplanationOnce()
{
    Fixture f;
    // click() rather than setChecked() so the checkbox's clicked handling runs, which hides the
    // position test button in practice mode.
    f.dialog->chkScreen->click();
    QVERIFY(!f.dialog->cmdTest->isVisibleTo(f.dialog));
    f.dialog->mnuSave[1]->trigger(); // "Apply" stays open
    f.dialog->mnuSave[1]->trigger();
    // Two Apply presses show the practice mode explanation once, not once per save.
    QCOMPARE(f.messages.texts(), QStringList {PracticeModeText});
    QVERIFY(f.open());
    QCOMPARE(f.store.read(SettingsSection::Display, u"Use Single Montior In IDE"_s), u"True"_s);
}

void tst_DisplaySettings::resetAndResetAll()
{
    // The before hook writes non-default values and then re-reads them into settings, so the
    // dialog opens showing them; the three reads also load the parameters, colours and fonts that
    // Reset restores.
    Fixture f(false, [](Fixture& f) {
        f.store.write(SettingsSection::Display, u"Font Name"_s, u"Liberation Sans"_s);
        f.store.writeDouble(SettingsSection::Display, u"Font Size"_s, 40);
        f.store.writeBool(SettingsSection::Display, u"Title Italic"_s, false);
        f.store.writeInt(SettingsSection::Background, u"Custom Color"_s, 255);
        f.store.writeInt(SettingsSection::Display, u"Top Offset"_s, 500);
        f.store.writeBool(SettingsSection::Display, u"Use Transition"_s, true);
        f.store.writeInt(SettingsSection::Projector, u"W"_s, 1280);
        f.settings.ReadScreenParameters(f.store, f.folders, f.messages, QSize(1920, 1080));
        f.settings.ReadScreenColors(f.store);
        f.settings.ReadScreenFonts(f.store);
    });
    QVERIFY(f.dialog->chkFade->isChecked());
    f.field(TopPad)->setText(u"1"_s);
    f.dialog->chkFade->setChecked(false);
    f.nextFont = QFont(u"Noto Sans"_s, 20);
    f.dialog->cmdFont->click();
    // Reset goes back to what is stored: the typed pad, the unticked fade and the font chosen
    // through cmdFont are all dropped.
    f.dialog->mnuReset->trigger();
    QCOMPARE(f.field(TopPad)->text(), u"500"_s);
    QVERIFY(f.dialog->chkFade->isChecked());
    QCOMPARE(f.settings.ProjectionFont.Name, u"Liberation Sans"_s);
    QVERIFY(f.dialog->lblFontName->text().startsWith(u"Current: Liberation Sans"_s));

    // Each queued answer is used by the next question; a No to Reset All leaves the font as it
    // was.
    f.messages.answers = {UserMessages::No};
    f.dialog->mnuAll->trigger();
    QCOMPARE(f.settings.ProjectionFont.Name, u"Liberation Sans"_s);
    f.messages.answers = {UserMessages::Yes};
    f.dialog->mnuAll->trigger();
    QCOMPARE(f.messages.shown.back().text, ResetAllQuestion);
    // Reset All puts fonts, colours and the transition back to their defaults and writes them to
    // the store at once, while the screen sizes and pads keep their stored values and the dialog
    // stays open.
    QCOMPARE(f.settings.ProjectionFont, ProjectionFontSettings {}); // Candara 50 bold, italic title, white, 30
    QCOMPARE(f.settings.ProjectionBackColor, 0);
    QVERIFY(!f.settings.UseTransition && !f.dialog->chkFade->isChecked());
    // ResetAllMode is cleared again once Reset All has finished.
    QVERIFY(!f.settings.ResetAllMode);
    // Sizes and pads stay as stored, and the defaults are stored at once.
    QCOMPARE(f.field(TopPad)->text(), u"500"_s);
    QCOMPARE(f.field(ProjectorWidth)->text(), u"1280"_s);
    QCOMPARE(f.store.read(SettingsSection::Display, u"Font Name"_s), u"Candara"_s);
    QCOMPARE(f.store.read(SettingsSection::Background, u"Custom Color"_s), u"0"_s);
    QCOMPARE(f.store.read(SettingsSection::Display, u"Use Transition"_s), u"False"_s);
    QVERIFY(f.open());
}

void tst_DisplaySettings::fontAndColoursReachTheProjection()
{
    Fixture f;
    // Only the size changed in the dialog, which opened at the font drawn for the missing Candara: the
    // stored name stays.
    QString offered;
    // Records the family the picker starts from and hands back the same font at size 30, so only
    // the size differs from what was offered.
    f.dialog->chooseFont = [&](const QFont& start, QWidget*) {
        offered = start.family();
        QFont same = start;
        same.setPointSize(30);
        return std::optional<QFont>(same);
    };
    f.dialog->cmdFont->click();
    // QFontInfo gives the family the system actually resolves for Candara, which is what the
    // picker must start from when Candara is not installed.
    QCOMPARE(offered, QFontInfo(QFont(u"Candara"_s)).family());
    QCOMPARE(f.settings.ProjectionFont.Name, u"Candara"_s);
    QCOMPARE(f.settings.ProjectionFont.Size, 30.0);
    f.dialog->chooseFont = [&f](const QFont&, QWidget*) { return f.nextFont; };
    QFont chosen(u"Liberation Sans"_s, 36);
    chosen.setBold(false);
    f.nextFont = chosen;
    f.dialog->cmdFont->click();
    QCOMPARE(f.dialog->lblFontName->text(), u"Current: Liberation Sans"_s);
    f.nextColor = QColor(255, 0, 0);
    // Red reaches the store below as Font Color 255, and navy as Custom Color 128 × 65536 =
    // 8388608: colours are kept as red + green × 256 + blue × 65536.
    f.dialog->cmdColor[8]->click();
    f.nextColor = QColor(0, 0, 128);
    // The swatch label takes a mouse click like a button, so the test clicks it with a real mouse
    // event rather than a method call.
    QTest::mouseClick(f.dialog->picCur[0], Qt::LeftButton); // the swatch acts as its button
    QCOMPARE(f.dialog->picCur[0]->palette().color(QPalette::Window), QColor(0, 0, 128));
    QVERIFY(f.dialog->InterfaceChanged);

    // cmdTestFont[0] lays out the test verse with the unsaved choices: the text label carries the
    // new font and colour, and the title is the test verse title.
    f.dialog->cmdTestFont[0]->click();
    const ProjectionPicture& picture = f.projection().layout().picture;
    QCOMPARE(picture.lblText[0].font.name, u"Liberation Sans"_s);
    QVERIFY(!picture.lblText[0].font.bold);
    QCOMPARE(picture.lblText[0].foreColor, 255);
    QCOMPARE(picture.lblTitle[0].caption, TestVerseSource::Title);
    // The panel reads Information again, so borrowing the scripture panel for the test verse is
    // undone before the click returns.
    QCOMPARE(f.panel, Panel::Information); // the test borrowed the scripture panel only for a moment

    f.dialog->mnuSave[0]->trigger();
    QCOMPARE(f.store.read(SettingsSection::Display, u"Font Name"_s), u"Liberation Sans"_s);
    QCOMPARE(f.store.read(SettingsSection::Display, u"Font Size"_s), u"36"_s);
    QCOMPARE(f.store.read(SettingsSection::Display, u"Font Bold"_s), u"False"_s);
    QCOMPARE(f.store.read(SettingsSection::Display, u"Font Color"_s), u"255"_s);
    QCOMPARE(f.store.read(SettingsSection::Background, u"Custom Color"_s), QString::number(128 * 65536));
    // The rebuilt projection draws with them.
    f.screens.RestartProjectionScreen();
    // Rebuilds the projection from the stored settings and draws the test verse, so the pixels
    // checked next come from saved values rather than the dialog's state.
    f.dispatcher.ProjectionChange(0, ContentKind::TestVerse);
    const QImage image = f.projection().renderPicture();
    // A point near the corner shows the background colour.
    QCOMPARE(image.pixelColor(2, 2), QColor(0, 0, 128));
    bool red = false;
    // Sampling every second pixel in both directions is enough to hit the inside of a glyph; only
    // solid text pixels equal red exactly, not antialiased edges.
    for (int y = 0; y < image.height() && !red; y += 2)
        for (int x = 0; x < image.width() && !red; x += 2)
            red = image.pixelColor(x, y) == QColor(255, 0, 0);
    QVERIFY(red);
}

void tst_DisplaySettings::cancelDropsChanges()
{
    // Saving the screen parameters first gives the store values for the cancel to fall back to;
    // the check at the end shows that this save writes no Font Name.
    Fixture f(false, [](Fixture& f) { f.settings.SaveScreenParameters(f.store); });
    f.nextFont = QFont(u"Liberation Sans"_s, 20);
    f.dialog->cmdFont->click();
    f.field(LeftPad)->setText(u"3000"_s);
    // cmdTestFont[1] rebuilds the projection with the unsaved font and the 3000 pad, so the cancel
    // must rebuild it again.
    f.dialog->cmdTestFont[1]->click();
    f.dialog->mnuCancel->trigger();
    QCOMPARE(f.cancelled, 1);
    QVERIFY(!f.open());
    QCOMPARE(f.settings.ProjectionFont.Name, u"Candara"_s);
    // Cancel restores the left pad of 300 and the stored font, and calls only the cancelled
    // callback.
    QCOMPARE(f.settings.LeftOffset, 300);
    // The projection the test rebuilt with the dropped values is rebuilt with the stored ones.
    QCOMPARE(f.projection().layout().TextWidth, 1280 * 15 - 600);
    QVERIFY(!f.store.contains(SettingsSection::Display, u"Font Name"_s));
}

void tst_DisplaySettings::bestFitFollowsThePads()
{
    Fixture f;
    // Types the same pad into both side fields, presses Best Fit, and returns the font size it
    // chose.
    const auto bestFor = [&](const QString& pad) {
        for (int field : {int(LeftPad), int(RightPad)})
            f.field(field)->setText(pad);
        f.dialog->cmdBest->click();
        return f.settings.ProjectionFont.Size;
    };
    const double narrow = bestFor(u"100"_s);
    const double wide = bestFor(u"4000"_s);
    // Wider pads leave a narrower text area, so the best size drops; the bound of 100 keeps the
    // narrow case within reach.
    QVERIFY2(wide < narrow, qPrintable(u"%1 %2"_s.arg(wide).arg(narrow)));
    QVERIFY(narrow <= 100);
    // Stored at once: a cancel keeps it.
    f.dialog->mnuCancel->trigger();
    QCOMPARE(f.store.readDouble(SettingsSection::Display, u"Font Size"_s, 0), wide);
}

void tst_DisplaySettings::positionTestButtons()
{
    Fixture f;
    // Presses a named button a number of times, looking it up by object name each time.
    const auto click = [&](const QString& name, int times = 1) {
        for (int i = 0; i < times; ++i)
            f.dialog->findChild<QPushButton*>(name)->click();
    };
    f.dialog->cmdTest->click();
    QVERIFY(f.dialog->testWindow());
    QCOMPARE(f.dialog->testWindow()->geometry(), QRect(1920, 0, 1280, 720));
    // Pads start at 300 twips, 20 pixels at 15 twips a pixel, so the inner label sits at 20, 20
    // and measures 1280 − 40 by 720 − 40.
    QCOMPARE(f.dialog->testWindow()->lblWindow->geometry(), QRect(20, 20, 1240, 680));
    QVERIFY(f.dialog->picControl->isVisible());
    // While the position test runs, the File menu is disabled and the projection is hidden.
    QVERIFY(!f.dialog->mnuFile->isEnabled());
    QVERIFY(!f.projection().isVisible());
    // The dialog widens to 548 pixels or to its minimum size hint, whichever is larger, to show
    // the position controls.
    QCOMPARE(f.dialog->width(), std::max(548, f.dialog->minimumSizeHint().width()));

    // Fifty steps of −10 would reach 780, but the width stops at 800.
    click(u"cmdWidth0"_s, 50); // -10 each: stops at 800
    click(u"cmdHeight3"_s); // +10
    click(u"cmdLeft3"_s); // +100 twips
    click(u"cmdTop0"_s, 5); // -100 twips each: stops at 0
    // Left pad 400 twips is 26.7 pixels, drawn as 27; the width is 800 − 27 − 20 = 753, the top
    // pad is 0 after five steps of −100 from 300, and the height is 730 − 0 − 20 = 710.
    QCOMPARE(f.dialog->testWindow()->geometry(), QRect(1920, 0, 800, 730));
    QCOMPARE(f.dialog->testWindow()->lblWindow->geometry(), QRect(27, 0, 800 - 47, 730 - 20));
    QCOMPARE(f.dialog->lblWidth->text(), u"Width: 800"_s);
    QCOMPARE(f.dialog->lblLeft->text(), u"Left Screen Pad: 400"_s);
    QCOMPARE(f.settings.LeftOffset, 400);
    click(u"cmdSize2"_s);
    // cmdSize2 paints the test window yellow.
    QCOMPARE(f.dialog->testWindow()->palette().color(QPalette::Window), QColor(255, 255, 0));

    // Discard closes the test window, enables the File menu again and shows the projection,
    // leaving the fields with their earlier numbers.
    click(u"cmdSize1"_s); // Discard: the fields keep their numbers
    QVERIFY(!f.dialog->testWindow());
    QVERIFY(f.dialog->mnuFile->isEnabled());
    QVERIFY(f.projection().isVisible());
    QCOMPARE(f.field(ProjectorWidth)->text(), u"1280"_s);
    QCOMPARE(f.field(LeftPad)->text(), u"300"_s);

    f.dialog->cmdTest->click();
    click(u"cmdTopEdge3"_s); // +10
    click(u"cmdHeight0"_s); // -10
    // Accept writes the test window's top and height into the fields and settings, marks a restart
    // pending, and moves the projection to the new rectangle.
    click(u"cmdSize0"_s); // Accept
    QVERIFY(!f.dialog->testWindow());
    QCOMPARE(f.field(ProjectorTop)->text(), u"10"_s);
    QCOMPARE(f.field(ProjectorHeight)->text(), u"710"_s);
    QCOMPARE(f.field(LeftPad)->text(), u"400"_s);
    QCOMPARE(f.settings.ProjectorScreen, (ScreenRect {1920, 10, 1280, 710}));
    QVERIFY(f.state.ProjectionRestartPending);
    QCOMPARE(f.projection().geometry(), QRect(1920, 10, 1280, 710));
}

void tst_DisplaySettings::firstRunRoad_data()
{
    // Columns: the object name of the action to trigger, the answer to queue (0 queues none), the
    // expected first-run save and quit counts, and whether the dialog is still open.
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("continued");
    QTest::addColumn<int>("quit");
    QTest::addColumn<bool>("open");
    QTest::newRow("save continues start-up") << u"mnuSave0"_s << 0 << 1 << 0 << false;
    QTest::newRow("cancel, Yes: stays") << u"mnuCancel"_s << int(UserMessages::Yes) << 0 << 0 << true;
    QTest::newRow("cancel, No: quits") << u"mnuCancel"_s << int(UserMessages::No) << 0 << 1 << false;
}

void tst_DisplaySettings::firstRunRoad()
{
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(int, continued);
    QFETCH(int, quit);
    QFETCH(bool, open);
    Fixture f(true);
    // On a first run every shp frame gets a 3 pixel solid red border.
    for (QFrame* frame : f.dialog->shp)
        QVERIFY(frame->styleSheet().contains(u"3px solid red"_s));
    // Save asks no question, so its row queues no answer.
    if (answer)
        f.messages.answers.push_back(answer);
    f.dialog->findChild<QAction*>(action)->trigger();
    QCOMPARE(f.firstRunSaved, continued);
    QCOMPARE(f.quit, quit);
    // The first-run path goes through firstRunSaved and quit only, never the ordinary saved or
    // cancelled callbacks.
    QCOMPARE(f.saved + f.cancelled, 0);
    QCOMPARE(f.open(), open);
    // Only a first-run save writes the projector width; staying or quitting writes nothing.
    QCOMPARE(f.store.contains(SettingsSection::Projector, u"W"_s), continued == 1);
}

void tst_DisplaySettings::typedKeysAreFiltered()
{
    Fixture f;
    QLineEdit* top = f.field(TopPad);
    QLineEdit* left = f.field(LeftPad);
    for (QLineEdit* edit : {top, left}) {
        edit->clear();
        // The same keys go into both fields: the top pad keeps the minus sign and the left pad
        // drops it, while letters and the decimal point are refused in both.
        QTest::keyClicks(edit, u"-1a2.3"_s);
    }
    QCOMPARE(top->text(), u"-123"_s);
    QCOMPARE(left->text(), u"123"_s);
    QTest::keyClicks(left, u"45"_s);
    // A fifth digit is refused, so the left pad holds four characters at most; Backspace still
    // gets through the filter.
    QCOMPARE(left->text(), u"1234"_s); // four characters at most
    QTest::keyClick(left, Qt::Key_Backspace);
    QCOMPARE(left->text(), u"123"_s);
}

void tst_DisplaySettings::pictureButtons()
{
    Fixture f;
    QTemporaryDir elsewhere;
    // A small solid red picture, so any point inside the preview can be checked against red.
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(elsewhere.filePath(u"cross.png"_s)));
    f.dialog->choosePictureFiles
        = [&](const QString&, QWidget*) { return QStringList {elsewhere.filePath(u"cross.png"_s)}; };
    // With no background file the preview starts hidden.
    QVERIFY(!f.dialog->imgBack->isVisibleTo(f.dialog));
    f.dialog->cmdImport->click();
    // Import copies the picture into the program data folder and makes the copy the background.
    QCOMPARE(f.settings.BackgroundFile, f.folders.ProgramDataFolder + u"cross.png"_s);
    QVERIFY(QFile::exists(f.settings.BackgroundFile));
    QVERIFY(f.messages.shown.empty()); // one good picture: nothing to say
    // The preview shows the imported picture at once.
    QVERIFY(f.dialog->imgBack->isVisibleTo(f.dialog));
    QCOMPARE(f.dialog->imgBack->pixmap().toImage().pixelColor(120, 67), QColor(Qt::red));

    QString offered;
    // Records the folder the picker is opened at and picks the imported copy from it.
    f.dialog->pickBackground = [&](const QString& folder, QWidget*) {
        offered = folder;
        return folder + u"cross.png"_s;
    };
    f.dialog->cmdBackground->click();
    QCOMPARE(offered, f.folders.ProgramDataFolder);
    QVERIFY(f.dialog->imgBack->isVisibleTo(f.dialog));
    QVERIFY(!f.dialog->imgBack->pixmap().isNull());
    // A cancelled picker keeps the picture.
    f.dialog->pickBackground = [](const QString&, QWidget*) { return QString(); };
    f.dialog->cmdBackground->click();
    QCOMPARE(f.settings.BackgroundFile, f.folders.ProgramDataFolder + u"cross.png"_s);

    // Clear empties the background file and hides the preview again.
    f.dialog->cmdClearImage->click();
    QVERIFY(f.settings.BackgroundFile.isEmpty());
    QVERIFY(!f.dialog->imgBack->isVisibleTo(f.dialog));
}

void tst_DisplaySettings::importSeveralAndBadFiles()
{
    Fixture f;
    QTemporaryDir elsewhere;
    const auto picture = [&](const QString& name, QColor color) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(color);
        QVERIFY(image.save(elsewhere.filePath(name)));
    };
    picture(u"dove.png"_s, Qt::blue);
    picture(u"cross.jpg"_s, Qt::red);
    // A text file with a picture extension, to check that the contents are inspected rather than
    // the name.
    QFile text(elsewhere.filePath(u"notice.png"_s));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Coffee after the service");
    text.close();
    // A photo cut short by a pulled card: its first two thirds.
    QImage photo(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 256));
    QVERIFY(photo.save(elsewhere.filePath(u"whole.jpg"_s)));
    QFile whole(elsewhere.filePath(u"whole.jpg"_s));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(elsewhere.filePath(u"cut.jpg"_s));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // Keeps the first two thirds of the bytes, so the file starts as a valid JPEG but ends early.
    cut.write(bytes.left(bytes.size() * 2 / 3));
    cut.close();

    QString openedAt;
    // Offers the files in the order notice, dove, cut, cross; the first good one, dove, becomes
    // the background.
    f.dialog->choosePictureFiles = [&](const QString& folder, QWidget*) {
        openedAt = folder;
        return QStringList {elsewhere.filePath(u"notice.png"_s), elsewhere.filePath(u"dove.png"_s),
            elsewhere.filePath(u"cut.jpg"_s), elsewhere.filePath(u"cross.jpg"_s)};
    };
    f.dialog->cmdImport->click();
    QVERIFY(!openedAt.isEmpty());
    // Only the readable pictures are copied into the program data folder; the failed ones leave no
    // file there.
    for (const QString& name : {u"dove.png"_s, u"cross.jpg"_s})
        QVERIFY2(QFile::exists(f.folders.ProgramDataFolder + name), qPrintable(name));
    for (const QString& name : {u"notice.png"_s, u"cut.jpg"_s})
        QVERIFY2(!QFile::exists(f.folders.ProgramDataFolder + name), qPrintable(name));
    QCOMPARE(f.settings.BackgroundFile, f.folders.ProgramDataFolder + u"dove.png"_s);
    QCOMPARE(f.dialog->imgBack->pixmap().toImage().pixelColor(120, 67), QColor(Qt::blue));
    // All outcomes go into one Exclamation message: the count imported, the new background, and a
    // reason for each failed file.
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].icon, UserMessages::Icon::Exclamation);
    const QString said = f.messages.shown[0].text;
    QVERIFY2(said.startsWith(u"2 pictures were imported. \"dove.png\" is now the background"_s), qPrintable(said));
    QVERIFY2(said.contains(u"\"notice.png\": It is not a picture"_s), qPrintable(said));
    QVERIFY2(said.contains(u"\"cut.jpg\": The picture is cut short"_s), qPrintable(said));

    // Nothing good chosen: the background stays, and the operator is told.
    f.dialog->choosePictureFiles
        = [&](const QString&, QWidget*) { return QStringList {elsewhere.filePath(u"notice.png"_s)}; };
    f.dialog->cmdImport->click();
    QCOMPARE(f.settings.BackgroundFile, f.folders.ProgramDataFolder + u"dove.png"_s);
    QCOMPARE(f.messages.shown.size(), std::size_t(2));
    QVERIFY(f.messages.shown[1].text.startsWith(u"This file was not imported:\r\n\"notice.png\""_s));
}

void tst_DisplaySettings::importOpensWhereTheLastImportWas()
{
    Fixture f;
    QTemporaryDir photos;
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(photos.filePath(u"leaf.png"_s)));
    // The picker title is checked as a fixed string.
    QCOMPARE(BackgroundPictures::ImportTitle, u"Select background image"_s);
    // Never the program's own folder.
    QVERIFY(QDir(f.dialog->importStartFolder()) != QDir(QCoreApplication::applicationDirPath()));
    QStringList opened;
    f.dialog->choosePictureFiles = [&](const QString& folder, QWidget*) {
        opened << folder;
        return QStringList {photos.filePath(u"leaf.png"_s)};
    };
    f.dialog->cmdImport->click();
    f.dialog->cmdImport->click();
    // The second import opens where the first one picked its file.
    QCOMPARE(QDir(opened[1]), QDir(photos.path()));
    // A folder that is gone is not offered.
    QVERIFY(photos.remove());
    // Once that folder is deleted, the start folder falls back to another one.
    QVERIFY(QDir(f.dialog->importStartFolder()) != QDir(photos.path()));
}

void tst_DisplaySettings::alignmentAndPictureFit()
{
    Fixture f;
    // A new store starts with left, top and Fill.
    QCOMPARE(f.dialog->cboAlign->currentText(), u"Left"_s);
    QCOMPARE(f.dialog->cboVAlign->currentText(), u"Top"_s);
    QCOMPARE(f.dialog->cboFit->currentIndex(), int(BackgroundPictures::PictureFit::Fill));
    // The test verse shows the choice at once.
    f.dialog->cboAlign->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
    // emits it to run the dialog's handler.
    f.dialog->cboAlign->activated(1);
    f.dialog->cboVAlign->setCurrentIndex(1);
    f.dialog->cboVAlign->activated(1);
    f.dialog->cmdTestFont[0]->click();
    const ProjectionLabel& text = f.projection().layout().picture.lblText[0];
    // Combo index 1 of the horizontal alignment is stored and drawn as alignment 2.
    QCOMPARE(text.alignment, 2);
    // Vertical index 1 centres the text: the gap below it to formHeight − 300 and the gap above it
    // down from the title plus 300 differ by at most one.
    const double below = f.projection().layout().formHeight - 300 - (text.top + text.height);
    const double above = text.top - 300 - f.projection().layout().TitleHeight;
    QVERIFY2(std::abs(below - above) <= 1, qPrintable(u"%1 %2"_s.arg(above).arg(below)));

    // A 3:2 picture: the preview fills, or shows it whole with bands of the background colour.
    QTemporaryDir dir;
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::red);
    QVERIFY(photo.save(dir.filePath(u"photo.png"_s)));
    f.settings.BackgroundFile = dir.filePath(u"photo.png"_s);
    f.dialog->SetForm();
    // Under Fill a point near the left edge of the preview is covered by the picture.
    QCOMPARE(f.dialog->imgBack->pixmap().toImage().pixelColor(2, 67), QColor(Qt::red));
    f.dialog->cboFit->setCurrentIndex(1);
    f.dialog->cboFit->activated(1);
    QCOMPARE(f.settings.BackgroundFit, BackgroundPictures::PictureFit::Fit);
    // Under Fit the 3:2 picture leaves bands at the sides; the band pixel is transparent, so the
    // background swatch behind it shows.
    QCOMPARE(f.dialog->imgBack->pixmap().toImage().pixelColor(2, 67).alpha(), 0); // the band: the swatch shows
    QCOMPARE(f.dialog->imgBack->pixmap().toImage().pixelColor(120, 67), QColor(Qt::red));

    // Apply writes the choices; a fresh ScreenSettings reading the store gets the same alignment
    // and fit back.
    f.dialog->mnuSave[1]->trigger();
    QCOMPARE(f.store.read(SettingsSection::Display, u"Text Alignment"_s), u"2"_s);
    QCOMPARE(f.store.read(SettingsSection::Display, u"Vertical Alignment"_s), u"1"_s);
    QCOMPARE(f.store.read(SettingsSection::Background, u"Picture Fit"_s), u"Fit"_s);
    ScreenSettings again;
    again.ReadScreenFonts(f.store);
    again.ReadScreenColors(f.store);
    QCOMPARE(again.TextAlignment, 2);
    QCOMPARE(again.VerticalAlignment, 1);
    QCOMPARE(again.BackgroundFit, BackgroundPictures::PictureFit::Fit);

    // Reset All puts the look back.
    f.messages.answers = {UserMessages::Yes};
    // Reset All puts all three combos back to index 0 and stores alignment 0 at once.
    f.dialog->mnuAll->trigger();
    QCOMPARE(f.dialog->cboAlign->currentIndex(), 0);
    QCOMPARE(f.dialog->cboVAlign->currentIndex(), 0);
    QCOMPARE(f.dialog->cboFit->currentIndex(), 0);
    QCOMPARE(f.store.read(SettingsSection::Display, u"Text Alignment"_s), u"0"_s);
}

void tst_DisplaySettings::bestFitFillsTheTextArea()
{
    // Real fonts: the long verse, shown at the size Best Fit stores, is not shrunk and reaches down to the
    // bottom band, less than two lines short of it.
    Fixture f;
    // Best Fit stores the size it picks and lays out the long verse with it.
    f.dialog->cmdBest->click();
    const double best = f.settings.ProjectionFont.Size;
    QCOMPARE(f.store.readDouble(SettingsSection::Display, u"Font Size"_s, 0), best);
    const ProjectionLayout& layout = f.projection().layout();
    const ProjectionLabel& text = layout.picture.lblText[0];
    // The verse is shown with typographic quotes, and at exactly the stored size, so the layout
    // did not shrink it further.
    QCOMPARE(text.caption, TypographicQuotes(TestVerseSource::LongVerse));
    QCOMPARE(text.font.size, best);
    // Free space is measured down to formHeight − 300; it must be at least zero and less than two
    // lines, a line being the height of "Ay", which spans ascenders and descenders.
    const double free = layout.formHeight - 300 - (text.top + text.height);
    const double line = ProjectionText::measure(u"Ay"_s, text.font, 0).height;
    QVERIFY2(free >= 0 && free < 2 * line, qPrintable(u"%1 free, line %2, size %3"_s.arg(free).arg(line).arg(best)));
}

void tst_DisplaySettings::menuAccessKeysDiffer()
{
    Fixture f;
    QSet<QChar> keys;
    // Each File menu item other than a separator must have an ampersand followed by a character,
    // and no two items may share that character, compared case-insensitively.
    for (QAction* item : f.dialog->mnuFile->actions()) {
        if (item->isSeparator())
            continue;
        const QString text = item->text();
        const qsizetype mark = text.indexOf(u'&');
        QVERIFY2(mark >= 0 && mark + 1 < text.size(), qPrintable(text));
        const QChar key = text.at(mark + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(text));
        keys.insert(key);
    }
}

// QTEST_MAIN builds a QApplication, because the widgets module is included, and runs every private
// slot in declaration order.
QTEST_MAIN(tst_DisplaySettings)
#include "tst_DisplaySettings.moc"
