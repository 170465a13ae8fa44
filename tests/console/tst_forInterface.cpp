/*
 * Qt Test suite that drives the interface settings dialog `forInterface` through its widgets and
 * checks the results in three places: shared colour and settings fields, the settings store and
 * the theme files. `DialogFixture` builds a temporary program and data folder, copies the shipped
 * `.pal` themes into it and keeps a settings store there. It opens the dialog with services whose
 * colour chooser, input box, link and move callbacks are all recorded. Every `open()` call rereads
 * colours and settings from the store into fixture fields, and the dialog edits those fields. The
 * last test runs `GetInterfaceSettings` against a `ConsoleFixture`, using an `exec` hook that
 * works the dialog while it is open.
 */
#include "ConsoleFixture.h"
#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "console/InterfaceThemes.h"
#include "console/widgets/InterfacePreview.h"
#include "console/widgets/forInterface.h"
#include "ui/ThemedButton.h"
#include "ui/ctlFader.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <deque>

using namespace Qt::StringLiterals;
using namespace InterfaceColor;

namespace {

// Every store read and write in these tests uses this section name.
const QString Computer = SettingsSection::Computer;

// A data folder holding the shipped themes, a store, and the helpers the dialog calls, all recorded.
struct DialogFixture {
    // The trailing slashes matter: later paths are built by plain concatenation, as in
    // `folders.ProgramDataFolder + theme` or `themeFile()`.
    DialogFixture()
    {
        folders.ProgramFolder = dir.filePath(u"program/"_s);
        folders.ProgramDataFolder = dir.filePath(u"data/"_s);
        QDir().mkpath(folders.ProgramFolder);
        QDir().mkpath(folders.ProgramDataFolder);
        // The dialog should list the real shipped themes, so each `.pal` file is copied into the
        // temporary data folder and the source folder is never written to.
        for (const QString& theme : QDir(sourceDataFolder()).entryList({u"*.pal"_s}))
            QFile::copy(sourceDataFolder() + u'/' + theme, folders.ProgramDataFolder + theme);
    }
    // `crossRefs` is passed through to the services; the first test opens with `false` and expects
    // `chkXRef` to be hidden.
    std::unique_ptr<forInterface> open(bool crossRefs = true)
    {
        // Colours and settings are reread on each open, so a second dialog starts from what was
        // applied or stored, not from unsaved edits left in these fields.
        colors = ReadInterfaceColors(store, messages);
        settings = ReadInterfaceSettings(store, folders, messages);
        InterfaceDialogServices s {store, folders, messages, colors, settings, crossRefs};
        // The chooser records the colour it was opened with, then hands out the next queued answer
        // in order. An empty queue acts as a cancel: with `chosen = {red}`, the first click
        // returns red and the second returns `nullopt`.
        s.chooseColor = [this](QWidget*, const QColor& initial) -> std::optional<QColor> {
            chooserStartedWith.push_back(initial);
            if (chosen.empty())
                return std::nullopt;
            const QColor c = chosen.front();
            chosen.pop_front();
            return c;
        };
        // Each call logs "prompt | title" and returns `typed`; a reset `typed` (`nullopt`) stands
        // for a cancelled box.
        s.inputBox = [this](QWidget*, const QString& prompt, const QString& title) -> std::optional<QString> {
            asked << prompt + u" | "_s + title;
            return typed;
        };
        // These two counters let tests check that the link and move requests fired exactly once.
        s.makeLink = [this] { ++links; };
        s.moveConsoleToOrigin = [this] { ++moves; };
        return std::make_unique<forInterface>(std::move(s));
    }
    // Takes a theme name without extension and returns its full path in the data folder.
    QString themeFile(const QString& name) const { return folders.ProgramDataFolder + name + u".pal"_s; }
    // Returns the entry texts in list order, which is what the order checks compare against.
    QStringList listed(const forInterface& d) const
    {
        QStringList names;
        for (int i = 0; i < d.lstTheme->count(); ++i)
            names << d.lstTheme->item(i)->text();
        return names;
    }
    // The operator clicks a theme (also the one selected already).
    static void select(forInterface& d, const QString& name)
    {
        // `QVERIFY` inside this `void` helper only returns from the helper on failure; the calling
        // test carries on.
        const QList<QListWidgetItem*> items = d.lstTheme->findItems(name, Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        // The dialog is shown and the item scrolled into view so that `visualItemRect` gives a
        // real rectangle and the click lands on the item.
        d.show();
        d.lstTheme->scrollToItem(items.front());
        QTest::mouseClick(
            d.lstTheme->viewport(), Qt::LeftButton, {}, d.lstTheme->visualItemRect(items.front()).center());
    }

    // Members initialise in declaration order, and `store` builds its path from `dir`, so `dir`
    // must stay above it.
    QTemporaryDir dir;
    SettingsStore store {dir.filePath(u"settings.ini"_s)};
    DataFolders folders;
    RecordingMessages messages;
    InterfaceColors colors;
    InterfaceSettings settings;
    // A first-in first-out queue of chooser answers, consumed by the `chooseColor` service above.
    std::deque<QColor> chosen;
    std::vector<QColor> chooserStartedWith;
    std::optional<QString> typed;
    QStringList asked;
    int links = 0;
    int moves = 0;
};

// This theme is first in the sorted list; the tests show its Form Color as 2105376.
const QString Dark = u"Dark Monochrome$"_s;

} // namespace

// Qt Test runs each private slot as a test; each `_data` slot supplies the rows for the slot of
// the same name without the suffix.
class tst_forInterface : public QObject {
    Q_OBJECT
private slots:
    void openShowsStoreAndThemes();
    void themeSelectedAppliedSavedDeleted();
    void saveTheme_data();
    void saveTheme();
    void shortThemeFileChangesNothing();
    void closeDropsUnsavedChanges();
    void previewClicksChooseTheirColour_data();
    void previewClicksChooseTheirColour();
    void checkBoxesActAtOnce();
    void deletingLastThemeDisablesButtons();
    void appliedChangesReachTheConsole();
};

void tst_forInterface::openShowsStoreAndThemes()
{
    DialogFixture f;
    // The stored size of -1 is expected to come out as 9 in the fader, the label text and the
    // label font.
    f.store.write(Computer, u"Font Size Normal"_s, u"-1"_s);
    auto d = f.open(false);
    QCOMPARE(d->windowTitle(), u"Interface Settings"_s);
    QCOMPARE(d->hscFontSize->value(), 9);
    QCOMPARE(d->txtFontSize->text(), u"Font Size: 9"_s);
    QCOMPARE(d->txtFontSize->font().pointSize(), 9);
    // With an empty store the inactive tab is dark grey with light grey text.
    QCOMPARE(d->picForm->cmdTab[1]->backColor(), QColor(105, 105, 105));
    QCOMPARE(d->picForm->cmdTab[1]->foreColor(), QColor(173, 173, 173));
    QCOMPARE(d->picCur[InactiveColor]->palette().color(QPalette::Window), QColor(105, 105, 105));
    QCOMPARE(f.listed(*d),
        QStringList({Dark, u"Default Colors$"_s, u"Light Monochrome$"_s, u"Medium Monochrome$"_s, u"Windows$"_s}));
    // The first theme is selected, not loaded.
    QCOMPARE(d->lstTheme->currentRow(), 0);
    QCOMPARE(f.colors.values, InterfaceColors().values);
    // Hidden because this dialog was opened with `crossRefs` false.
    QVERIFY(!d->chkXRef->isVisibleTo(d.get()));
    QVERIFY(d->chkTT->isChecked());
    QVERIFY(!d->chkMove->isEnabled());
    for (QWidget* hidden : std::initializer_list<QWidget*> {d->chkNet, d->chkUpdate, d->txtNet, d->lblNet})
        QVERIFY(!hidden->isVisibleTo(d.get()));
    // A click on the entry already selected loads it too.
    d->show();
    // The click lands on row 0, which is already current. It still loads Dark's Form Color 2105376
    // while `currentRow` stays 0.
    QWidget* rows = d->lstTheme->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, d->lstTheme->visualItemRect(d->lstTheme->item(0)).center());
    QCOMPARE(f.colors[FormColor], 2105376);
    QCOMPARE(d->lstTheme->currentRow(), 0);
    // Sizes out of the fader's range are brought into it.
    d->hscFontSize->setValue(30);
    // A request for 30 ends up as 12 in both the settings field and the label.
    QCOMPARE(f.settings.FontSizeNormal, 12);
    QCOMPARE(d->txtFontSize->text(), u"Font Size: 12"_s);
}

void tst_forInterface::themeSelectedAppliedSavedDeleted()
{
    DialogFixture f;
    auto d = f.open();
    f.select(*d, Dark);
    QCOMPARE(f.colors[FormColor], 2105376);
    QCOMPARE(d->picForm->palette().color(QPalette::Window), vbColor(2105376));
    QCOMPARE(d->picForm->cmdTab[0]->backColor(), vbColor(4210752));
    // Nothing stored until applied.
    QVERIFY(!f.store.contains(Computer, u"Form Color"_s));
    // Apply accepts the dialog, sets `InterfaceChanged` and writes the working colours to the
    // store. The Typing Background check shows that more than Form Color is written.
    d->mnuApply->trigger();
    QVERIFY(d->InterfaceChanged);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(f.store.read(Computer, u"Form Color"_s), u"2105376"_s);
    QCOMPARE(f.store.read(Computer, u"Typing Background Color"_s), u"1315860"_s);

    // A new theme from the working colours, then deleted.
    auto again = f.open();
    QCOMPARE(f.colors[FormColor], 2105376);
    f.typed = u"Evening"_s;
    // Saving asks once for a name, then writes the working colours to `Evening.pal` and adds the
    // name to the list.
    again->cmdSaveTheme->click();
    QCOMPARE(f.asked, QStringList {u"Name for this theme: | Theme Name"_s});
    QCOMPARE(InterfaceThemes::ReadTheme(f.folders.ProgramDataFolder, u"Evening"_s).values, f.colors.values);
    QVERIFY(f.listed(*again).contains(u"Evening"_s));
    f.select(*again, u"Evening"_s);
    // The first delete is answered No, so the file survives. The second click meets an empty
    // answer queue, and the checks show the deletion going ahead.
    f.messages.answers = {UserMessages::No};
    again->cmdDeleteTheme->click();
    QVERIFY(QFile::exists(f.themeFile(u"Evening"_s)));
    again->cmdDeleteTheme->click();
    QCOMPARE(f.messages.shown.back().text, u"Are you sure you want to delete the theme \"Evening\"?"_s);
    QVERIFY(!QFile::exists(f.themeFile(u"Evening"_s)));
    QVERIFY(!f.listed(*again).contains(u"Evening"_s));
    // After deletion row 0 is selected but not loaded, so the working colours stay Dark's.
    QCOMPARE(again->lstTheme->currentRow(), 0);
    QCOMPARE(f.colors[FormColor], 2105376); // selecting the first entry does not load it
}

void tst_forInterface::saveTheme_data()
{
    // Each row gives the typed name, the reply to the overwrite question, the messages expected in
    // order, and which file should end up holding the working colours.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // to "Update this theme?", 0 when not asked
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("written"); // the theme file that holds the working colours afterwards
    // A name that matches an existing theme except for case overwrites that theme under its
    // existing spelling, so no new file appears.
    QTest::newRow("name in use, other case, Yes")
        << u"default colors$"_s << int(UserMessages::Yes)
        << QStringList {u"The theme name default colors$ is already in use. Update this theme?"_s}
        << u"Default Colors$"_s;
    // Refusing the overwrite brings a second message asking for a new name, and nothing is
    // written.
    QTest::newRow("name in use, No") << u"Windows$"_s << int(UserMessages::No)
                                     << QStringList {u"The theme name Windows$ is already in use. Update this theme?"_s,
                                            u"Please supply a new name for the theme."_s}
                                     << QString();
    QTest::newRow("empty name") << QString() << 0
                                << QStringList {u"You did not supply a name for this theme. Please try again."_s}
                                << QString();
    QTest::newRow("blank name") << u"  "_s << 0
                                << QStringList {u"You did not supply a name for this theme. Please try again."_s}
                                << QString();
    // From `data/`, this name would resolve to `dir/Escape.pal`; the test checks that this path is
    // never created.
    QTest::newRow("name leaving the folder")
        << u"../Escape"_s << 0 << QStringList {InterfaceThemes::invalidNameText()} << QString();
    // Spaces around the name are trimmed before it is used as the file name.
    QTest::newRow("trimmed new name") << u" Lent "_s << 0 << QStringList() << u"Lent"_s;
    QTest::newRow("small letters sort among the others") << u"evening"_s << 0 << QStringList() << u"evening"_s;
}

void tst_forInterface::saveTheme()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(QString, written);
    DialogFixture f;
    auto d = f.open();
    const QStringList before = f.listed(*d);
    // A distinctive Form Color makes the written file recognisable.
    f.colors[FormColor] = vbRgb(1, 2, 3);
    f.typed = typed;
    // A zero answer leaves the answer queue empty, since no question is expected in that row.
    if (answer)
        f.messages.answers = {answer};
    d->cmdSaveTheme_Click();
    QCOMPARE(f.messages.texts(), messages);
    QStringList files = QDir(f.folders.ProgramDataFolder).entryList({u"*.pal"_s});
    QStringList expected = before;
    if (!written.isEmpty() && !before.contains(written))
        expected << written;
    for (QString& name : expected)
        name += u".pal"_s;
    // Both lists are sorted the same case-insensitive way, so only their contents are compared:
    // the files before the save plus the one written, if it is new.
    files.sort(Qt::CaseInsensitive);
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(files, expected);
    QVERIFY(!QFile::exists(f.dir.filePath(u"Escape.pal"_s)));
    if (!written.isEmpty()) {
        QCOMPARE(InterfaceThemes::ReadTheme(f.folders.ProgramDataFolder, written)[FormColor], vbRgb(1, 2, 3));
        QVERIFY(f.listed(*d).contains(written));
        // The list keeps the folder's order.
        QCOMPARE(f.listed(*d), InterfaceThemes::ReadAllThemes(f.folders.ProgramDataFolder));
    } else {
        QCOMPARE(f.listed(*d), before);
        // After a refused overwrite, Windows$ keeps its own Form Color.
        QVERIFY(InterfaceThemes::ReadTheme(f.folders.ProgramDataFolder, u"Windows$"_s)[FormColor] != vbRgb(1, 2, 3));
    }
    // Cancelling the question box does nothing at all.
    f.messages.shown.clear();
    // A `nullopt` from the input box must end the save before any message is shown.
    f.typed.reset();
    d->cmdSaveTheme_Click();
    QVERIFY(f.messages.shown.empty());
}

void tst_forInterface::shortThemeFileChangesNothing()
{
    DialogFixture f;
    // A theme file holding only three CRLF-separated values.
    writeFile(f.themeFile(u"Broken"_s), "1\r\n2\r\n3\r\n");
    auto d = f.open();
    f.select(*d, u"Broken"_s);
    // Exactly one message, naming both counts, is expected; the working colours and the preview
    // stay at the defaults.
    QCOMPARE(f.messages.texts().size(), 1);
    QVERIFY(f.messages.texts().front().contains(u"The theme \"Broken\" holds 3 colours where 25 are needed"_s));
    QCOMPARE(f.colors.values, InterfaceColors().values);
    QCOMPARE(d->picForm->palette().color(QPalette::Window), QColor(178, 178, 178));
}

void tst_forInterface::closeDropsUnsavedChanges()
{
    DialogFixture f;
    // A custom stored Active Color shows that closing restores the stored values, not the built-in
    // defaults.
    f.store.writeInt(Computer, u"Active Color"_s, vbRgb(10, 20, 30));
    auto d = f.open();
    f.chosen = {QColor(200, 0, 0)};
    d->cmdColor[FormColor]->click();
    // The chooser opens on the current Form Color.
    QCOMPARE(f.chooserStartedWith, std::vector<QColor> {QColor(178, 178, 178)});
    QCOMPARE(f.colors[FormColor], vbRgb(200, 0, 0));
    QCOMPARE(d->picCur[FormColor]->palette().color(QPalette::Window), QColor(200, 0, 0));
    f.select(*d, Dark);
    d->chkTT->setChecked(false);
    d->chkSavePos->setChecked(true);
    d->hscFontSize->setValue(11);
    // Close rejects the dialog yet still sets `InterfaceChanged`. Colours and settings go back to
    // what was read at open, and nothing new is stored.
    d->mnuClose->trigger();
    QVERIFY(d->InterfaceChanged);
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QCOMPARE(f.colors[ActiveColor], vbRgb(10, 20, 30));
    QCOMPARE(f.colors[FormColor], InterfaceColors::defaultValue(FormColor));
    QVERIFY(f.settings.ToolTips);
    QVERIFY(!f.settings.SavePositionOnExit);
    QCOMPARE(f.settings.FontSizeNormal, 9);
    QVERIFY(!f.store.contains(Computer, u"Form Color"_s));
    QVERIFY(!f.store.contains(Computer, u"Tool Tips"_s));

    // Escape (or the window's own close) is "Close" too; the themes' "Reset" reads the stored colours back.
    auto other = f.open();
    f.chosen = {QColor(0, 0, 200)};
    other->cmdColor[TextColor]->click();
    // The theme button undoes the chosen text colour; since the store holds no Text Color, the
    // default comes back.
    other->cmdApplyTheme->click();
    QCOMPARE(f.colors[TextColor], InterfaceColors::defaultValue(TextColor));
    f.chosen = {QColor(0, 0, 200)};
    other->cmdColor[TextColor]->click();
    // Escape after a fresh choice restores the same way as the Close menu.
    QTest::keyClick(other.get(), Qt::Key_Escape);
    QCOMPARE(f.colors[TextColor], InterfaceColors::defaultValue(TextColor));
    QVERIFY(other->InterfaceChanged);
}

void tst_forInterface::previewClicksChooseTheirColour_data()
{
    // Each row gives a preview widget's object name and the colour index a click on it should
    // edit.
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("color");
    QTest::newRow("blank button sample: its text colour") << u"cmdButton2"_s << int(BlankButtonForegroundColor);
    QTest::newRow("black button sample: its text colour") << u"cmdButton3"_s << int(BlackButtonForegroundColor);
    QTest::newRow("inactive tab") << u"cmdInactiveTab"_s << int(InactiveColor);
    QTest::newRow("played button") << u"cmdPlayed0"_s << int(InactiveButton);
    QTest::newRow("inactive heading") << u"lblInactive"_s << int(InactiveColorText);
    QTest::newRow("right text sample: background") << u"txtSample1"_s << int(TextBackgroundColor);
    QTest::newRow("swatch") << u"picCur17"_s << int(SearchBackgroundColor);
}

void tst_forInterface::previewClicksChooseTheirColour()
{
    QFETCH(QString, sample);
    QFETCH(int, color);
    DialogFixture f;
    auto d = f.open();
    d->show();
    f.chosen = {QColor(1, 2, 3)};
    QWidget* w = d->findChild<QWidget*>(sample);
    QVERIFY(w);
    // The click lands at the widget's centre; the dialog must be shown for it to be delivered.
    QTest::mouseClick(w, Qt::LeftButton);
    // The chooser must start from that colour's default, converted with `vbColor`.
    QCOMPARE(f.chooserStartedWith, std::vector<QColor> {vbColor(InterfaceColors::defaultValue(color))});
    // Only the picked index changes; every other colour keeps its default.
    for (int n = 0; n < Count; ++n)
        QCOMPARE(f.colors[n], n == color ? vbRgb(1, 2, 3) : InterfaceColors::defaultValue(n));
    QCOMPARE(d->picCur[size_t(color)]->palette().color(QPalette::Window), QColor(1, 2, 3));
    // A cancelled chooser leaves the colour.
    QTest::mouseClick(w, Qt::LeftButton);
    QCOMPARE(f.colors[color], vbRgb(1, 2, 3));
}

void tst_forInterface::checkBoxesActAtOnce()
{
    DialogFixture f;
    auto d = f.open();
    // `chkMove` is enabled only while `chkSavePos` is checked, and unchecking `chkSavePos` also
    // clears `chkMove`.
    d->chkSavePos->setChecked(true);
    QVERIFY(d->chkMove->isEnabled());
    d->chkMove->setChecked(true);
    d->chkSavePos->setChecked(false);
    QVERIFY(!d->chkMove->isChecked());
    QVERIFY(!d->chkMove->isEnabled());
    // Toggling these two leaves `InterfaceChanged` unset; the tooltip box sets it.
    QVERIFY(!d->InterfaceChanged);
    d->chkTT->setChecked(false);
    QVERIFY(d->InterfaceChanged);
    d->chkBlack->setChecked(true);
    d->chkXRef->setChecked(true);
    d->chkAutoScroll->setChecked(true);
    // Each check box writes its settings field at once, before any Apply.
    QVERIFY(!f.settings.ToolTips && f.settings.BlackScreen && f.settings.XRefButton && f.settings.AutoScroll);

    // Saved position with the move: the console goes to the corner, the flag lives on for the exit.
    d->chkSavePos->setChecked(true);
    d->chkMove->setChecked(true);
    // Apply with both boxes checked calls `moveConsoleToOrigin` once, keeps `SavePositionOnExit`
    // and stores the other flags as "True" or "False".
    d->mnuApply->trigger();
    QCOMPARE(f.moves, 1);
    QVERIFY(f.settings.SavePositionOnExit);
    QCOMPARE(f.store.read(Computer, u"Black Screen"_s), u"True"_s);
    QCOMPARE(f.store.read(Computer, u"Tool Tips"_s), u"False"_s);
    // Opened again and reset: the choice is gone, because the settings are read again.
    auto again = f.open();
    // The field is set by hand and `SetForm` refreshes the widgets from it, so the box shows
    // checked.
    f.settings.SavePositionOnExit = true;
    again->SetForm();
    QVERIFY(again->chkSavePos->isChecked());
    // Reset clears the box and the field again and marks the dialog changed.
    again->mnuReset->trigger();
    QVERIFY(!again->chkSavePos->isChecked());
    QVERIFY(!f.settings.SavePositionOnExit);
    QVERIFY(again->InterfaceChanged);

    // The icon button goes through the `makeLink` service.
    again->cmdIcon->click();
    QCOMPARE(f.links, 1);
}

void tst_forInterface::deletingLastThemeDisablesButtons()
{
    DialogFixture f;
    // Every shipped theme is removed, leaving a single one-line theme as the only entry.
    for (const QString& file : QDir(f.folders.ProgramDataFolder).entryList({u"*.pal"_s}))
        QFile::remove(f.folders.ProgramDataFolder + file);
    writeFile(f.themeFile(u"Only"_s), "0\r\n");
    auto d = f.open();
    QVERIFY(d->cmdDeleteTheme->isEnabled() && d->cmdApplyTheme->isEnabled());
    // Deleting the only theme empties both the list and the folder, and disables both theme
    // buttons.
    d->cmdDeleteTheme_Click();
    QCOMPARE(d->lstTheme->count(), 0);
    QVERIFY(!d->cmdDeleteTheme->isEnabled());
    QVERIFY(!d->cmdApplyTheme->isEnabled());
    QVERIFY(QDir(f.folders.ProgramDataFolder).entryList({u"*.pal"_s}).isEmpty());
}

void tst_forInterface::appliedChangesReachTheConsole()
{
    ConsoleFixture c;
    // The themes are copied and the settings reread so the console and the dialog see the same
    // data folder.
    for (const QString& theme : QDir(sourceDataFolder()).entryList({u"*.pal"_s}))
        QFile::copy(sourceDataFolder() + u'/' + theme, c.folders.ProgramDataFolder + theme);
    c.settings = ReadInterfaceSettings(c.store, c.folders, c.messages);
    c.start();
    c.console->show();
    // Tooltips are on before the dialog runs.
    QVERIFY(!c.find<QWidget>(u"cmdTab0"_s)->toolTip().isEmpty());
    bool hiddenWhileOpen = false;
    InterfaceDialogServices s {c.store, c.folders, c.messages, c.colors, c.settings};
    // This hook runs in place of the dialog's own `exec`, with the dialog already set up. It
    // records whether the console was hidden, then selects Dark, changes three options and
    // applies.
    s.exec = [&](QDialog* dialog) {
        auto& d = static_cast<forInterface&>(*dialog);
        hiddenWhileOpen = !c.console->isVisible();
        DialogFixture::select(d, Dark);
        d.chkTT->setChecked(false);
        d.chkBlack->setChecked(true);
        d.hscFontSize->setValue(12);
        d.mnuApply->trigger();
    };
    // After the hook returns, the console must be visible again and show the applied theme,
    // tooltip state, button text and font size. The new size must also be stored.
    GetInterfaceSettings(*c.console, std::move(s));
    QVERIFY(hiddenWhileOpen);
    QVERIFY(c.console->isVisible());
    QCOMPARE(c.console->palette().color(QPalette::Window), vbColor(2105376));
    QCOMPARE(c.find<ThemedButton>(u"cmdTab0"_s)->backColor(), vbColor(4210752));
    QVERIFY(c.find<QWidget>(u"cmdTab0"_s)->toolTip().isEmpty());
    QVERIFY(ctl<ThemedButton>(*c.console, u"cmdBack1"_s)->toolTip().isEmpty());
    QCOMPARE(ctl<ThemedButton>(*c.console, u"cmdBack1"_s)->text(), u"Blac&k Screen"_s);
    QCOMPARE(c.find<QWidget>(u"lstTitle"_s)->font().pointSize(), 12);
    QCOMPARE(c.store.read(Computer, u"Font Size Normal"_s), u"12"_s);
}

QTEST_MAIN(tst_forInterface)
#include "tst_forInterface.moc"
