// The service order window on the real console (fake song library, shipped Bible, real information module) and
// the real projection windows: adding from the panels, reordering, stepping with the console's key, the panels
// following, the miniatures.
#include "ConsoleFixture.h"
#include "MediaFiles.h"
#include "app/widgets/DisplayTextWindows.h"
#include "app/widgets/ServiceWindows.h"
#include "console/widgets/MainMenu.h"
#include "console/widgets/forKeys.h"
#include "information/widgets/InformationPanel.h"
#include "projection/media/widgets/MotionBackground.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/forProjection.h"
#include "scripture/BibleTranslations.h"
#include "scripture/widgets/ScripturePanel.h"
#include "service/widgets/ServiceMiniature.h"
#include "songs/SongSelection.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
struct ServiceFixture {
    ConsoleFixture f;
    std::unique_ptr<ProjectionScreens> screens;
    ServiceWindows* service = nullptr;
    DisplayTextWindows* texts = nullptr;
    int grace = 0;

    explicit ServiceFixture(QSize projector = {1280, 720})
    {
        f.library.add(u"Abide With Me"_s, {1, 0, 0}, 2, 0);
        grace = f.library.add(u"Amazing Grace"_s, {12, 340, 0}, 3, 1);
        f.screen.ComputerScreen = {0, 0, 1280, 800};
        f.screen.ProjectorScreen = {1280, 0, projector.width(), projector.height()};
        f.start(true, true);
        screens = std::make_unique<ProjectionScreens>(f.screen, f.projectionState, f.dispatcher, f.store, f.messages);
        screens->RestartProjectionScreen(false);
        texts = new DisplayTextWindows(*f.console,
            {f.store, f.screen, f.messages, f.dispatcher, f.projectionState,
                [this]() -> ProjectionScreens& { return *screens; }});
        service = new ServiceWindows({*f.console, shippedBible(), f.store, f.messages, f.folders.ProgramDataFolder,
            f.screen, f.projectionState, f.dispatcher, [this] { return screens->projection(); }});
        f.console->commands().setTextDisplay(
            [this](const QString& title, const QString& body) { texts->showText(title, body); });
        f.console->show();
    }
    forService& window() { return *service->window(); }
    ServiceOrder& order() { return window().order(); }
    const ProjectionPicture& screen() { return screens->projection()->layout().picture; }
    // A key on the console: at its focused control, or at the console itself while no window has the focus.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != f.console.get())
            target = f.console.get();
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }
    void quickSelect(const QString& reference)
    {
        f.console->SwitchTab(Panel::Scripture);
        ScripturePanel& panel = *f.console->scripturePanel();
        panel.quickSelect.ExpandInput(reference);
        panel.quickSelect.InputKeyPress(QuickSelect::KeyEnter, reference, panel.navigation);
    }
    // Hymn (verse 2, chorus), a range of two verses, a notice.
    void threeItems()
    {
        f.console->songPanel()->selectTitle(u"Amazing Grace"_s);
        key(Qt::Key_Insert);
        QVERIFY(window().editItem(0, u"V2 C"_s));
        quickSelect(u"John 3:16"_s);
        key(Qt::Key_Insert);
        QVERIFY(window().editItem(1, u"John 3:16-17"_s));
        window().addItem(ServiceItem::of(ServiceItem::Kind::Notice, u"Coffee after the service"_s));
    }
};
} // namespace

class tst_ServiceWindows : public QObject {
    Q_OBJECT
private slots:
    void addFromThePanelsAndReopenAtStart();
    void reorderByDragging();
    void stepWithTheKeyThePanelsFollow();
    void miniaturesShowNowAndExactlyWhatComesNext();
    void twoTranslationsInTheMiniatures_data();
    void twoTranslationsInTheMiniatures();
    void miniatureIsTheProjectionScaled_data();
    void miniatureIsTheProjectionScaled();
    void listTakesTheInterfaceFont_data();
    void listTakesTheInterfaceFont();
    void nextMiniatureKeepsTheVideoBehind();
    void missingSongShownAndPassedOver();
    void titlesMatchInAnyCase_data();
    void titlesMatchInAnyCase();
    void renamedSongFollowed_data();
    void renamedSongFollowed();
    void menuItemAndKeyOpenIt();
    void besideTheKeystrokesWindow_data();
    void besideTheKeystrokesWindow();
    void insideTheMonitorOfAMaximisedConsole();
    void rangeOverChaptersAndDisplayText();
    void pdfAndPicturesStepLikeVerses();
    void pdfOpenedFromTheMainMenu();
    void pictureGoneAtServiceTime();
};

void tst_ServiceWindows::addFromThePanelsAndReopenAtStart()
{
    ServiceFixture s;
    s.threeItems();
    QCOMPARE(s.order().count(), 3);
    QCOMPARE(s.order().item(0).text, u"Amazing Grace"_s);
    QCOMPARE(s.order().item(1).text, u"John 3:16-17"_s);
    QVERIFY(s.window().isVisible()); // Insert opened it
    // Saved at every change, into the "Services" folder, and named in the settings.
    const QString file = s.window().fileName();
    QVERIFY2(file.startsWith(s.f.folders.ProgramDataFolder + u"Services/Service "_s), qPrintable(file));
    QCOMPARE(readFile(file),
        "# Versalum service order\r\nsong\tAmazing Grace\tV2 C1\r\nscripture\tJohn 3:16-17\r\nnotice\tCoffee after "
        "the service\r\n");
    QCOMPARE(LastServiceOrder.read(s.f.store), file);

    // The next start opens the same order, with its songs looked up again.
    ServiceWindows again({*s.f.console, shippedBible(), s.f.store, s.f.messages, s.f.folders.ProgramDataFolder,
        s.f.screen, s.f.projectionState, s.f.dispatcher, [] { return nullptr; }});
    QCOMPARE(again.window()->order().count(), 3);
    QCOMPARE(again.window()->order().item(0).record, s.grace);
    QVERIFY(s.f.messages.shown.empty());
}

void tst_ServiceWindows::reorderByDragging()
{
    ServiceFixture s;
    s.threeItems();
    QListWidget* list = s.window().lstItems;
    // The notice dropped onto the first row: the order and its file follow.
    list->setCurrentRow(2);
    const std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(2, 0)}));
    QDropEvent drop(list->visualItemRect(list->item(0)).center(), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    // Only a drag the desktop started reaches the list through the application; the window's filter sees the
    // drop first, as it does then.
    QVERIFY(static_cast<QObject&>(s.window()).eventFilter(list->viewport(), &drop));
    QCOMPARE(s.order().item(0).kind, ServiceItem::Kind::Notice);
    QCOMPARE(s.order().item(1).text, u"Amazing Grace"_s);
    QCOMPARE(list->count(), 3);
    QVERIFY(list->item(0)->text().contains(u"Coffee"_s));
    QVERIFY(readFile(s.window().fileName()).contains("\r\nnotice\tCoffee after the service\r\nsong\t"));
    s.window().deleteItem(0);
    QCOMPARE(s.order().count(), 2);
}

void tst_ServiceWindows::stepWithTheKeyThePanelsFollow()
{
    ServiceFixture s;
    s.threeItems();
    forControl& console = *s.f.console;
    const auto step = [&] { s.key(Qt::Key_PageDown); };

    step(); // verse 2 of the hymn, through the song panel
    QCOMPARE(console.activePanel(), Panel::Song);
    QCOMPARE(console.songSelection().CurrentSong(), s.grace);
    QCOMPARE(console.songSelection().SongVersePosition(), 2);
    QCOMPARE(s.screen().lblTitle[0].caption, u"Amazing Grace"_s);
    QVERIFY(s.screen().lblText[0].caption.startsWith(u"Amazing Grace verse 2"_s));
    step(); // its chorus
    QVERIFY(s.screen().lblText[0].caption.startsWith(u"Amazing Grace chorus 1"_s));
    QCOMPARE(s.f.library.usage, QStringList({u"Amazing Grace"_s, u"Amazing Grace"_s})); // as from the panel

    step(); // the range, verse by verse on the scripture panel
    QCOMPARE(console.activePanel(), Panel::Scripture);
    QCOMPARE(s.f.navigation->VerseReference, u"John 3:16"_s);
    QCOMPARE(s.screen().lblTitle[0].caption, u"John 3:16"_s);
    step();
    QCOMPARE(s.screen().lblTitle[0].caption, u"John 3:17"_s);
    QVERIFY(s.f.navigation->history().size() >= 2);

    step(); // the notice, as the information panel's message
    QCOMPARE(console.activePanel(), Panel::Information);
    QCOMPARE(console.informationPanel()->txtMessage->toPlainText(), u"Coffee after the service"_s);
    QVERIFY(!s.screen().lblTitle[0].visible);
    QCOMPARE(s.screen().lblText[0].caption, u"Coffee after the service"_s);
    QVERIFY(s.window().lstItems->item(2)->text().startsWith(u"\u25B6 "_s)); // the current item is marked

    step(); // the end: nothing changes
    QCOMPARE(s.order().position(), (ServicePosition {2, 0}));
    QVERIFY(!s.window().cmdNext->isEnabled());
    s.key(Qt::Key_PageUp);
    QCOMPARE(s.screen().lblTitle[0].caption, u"John 3:17"_s);
    QVERIFY(s.window().lstItems->item(1)->text().endsWith(u"16 [17]"_s));

    // Blank works as always, and the next step puts the service back on the screen.
    ctl<ThemedButton>(console, u"cmdBack0"_s)->click();
    QVERIFY(s.screen().lblText[0].caption.isEmpty());
    s.window().chooseItem(0); // a click: the song is chosen on its panel, nothing shown
    QCOMPARE(console.activePanel(), Panel::Song);
    QVERIFY(s.screen().lblText[0].caption.isEmpty());
    step();
    QVERIFY(s.screen().lblText[0].caption.startsWith(u"Amazing Grace verse 2"_s));
}

void tst_ServiceWindows::miniaturesShowNowAndExactlyWhatComesNext()
{
    ServiceFixture s;
    s.threeItems();
    forService& w = s.window();
    for (int n = 0; n < 5; ++n) {
        s.key(Qt::Key_PageDown);
        QApplication::processEvents();
        w.refreshMiniatures();
        const ProjectionPicture next = w.picNext->picture();
        QCOMPARE(w.picNow->picture(), s.screen());
        if (n == 4) {
            QCOMPARE(w.picNext->note(), forService::EndNote);
            break;
        }
        // What "Next" showed is what the projection shows after the next step, to the last label.
        s.key(Qt::Key_PageDown);
        QCOMPARE(s.screen(), next);
        s.key(Qt::Key_PageUp);
    }
    // The miniature draws the text, not a plain box.
    const QImage image = w.picNow->render();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 2);
}

void tst_ServiceWindows::twoTranslationsInTheMiniatures_data()
{
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("stacked") << false;
    QTest::newRow("side by side") << true;
}

// A reading named in its translation, a second translation beside it: "Next" is the projection to come, both
// texts in the reading's translation, before the panel has turned to it.
void tst_ServiceWindows::twoTranslationsInTheMiniatures()
{
    QFETCH(bool, sideBySide);
    QTemporaryDir dir;
    BibleTranslations installed(
        shippedBible(), dir.path() + u"/Translations"_s, sourceDataFolder() + u"/translations"_s);
    installed.scan();
    ServiceFixture s; // after the translations, so the panel lets them go first
    ScripturePanel& panel = *s.f.console->scripturePanel();
    panel.navigation.setTranslations(&installed);
    panel.fillTranslations();
    s.f.screen.TwoTranslationsSideBySide = sideBySide;
    QVERIFY(panel.chooseTranslation(u"RV1909"_s));
    s.quickSelect(u"John 3:16"_s);
    s.key(Qt::Key_Insert);
    QVERIFY(s.window().editItem(0, u"John 3:16-17"_s));
    QCOMPARE(s.order().items()[0].translation, u"RV1909"_s);
    QVERIFY(panel.chooseTranslation(u"KJV"_s));
    QVERIFY(panel.chooseSecondTranslation(u"WEB"_s));

    forService& w = s.window();
    w.refreshMiniatures();
    const ProjectionPicture next = w.picNext->picture();
    s.key(Qt::Key_PageDown);
    QCOMPARE(panel.navigation.translation(), u"RV1909"_s);
    QCOMPARE(s.screen(), next);
    const ProjectionPicture& shown = s.screen();
    QVERIFY(shown.lblText[0].caption.contains(u"Porque de tal manera"_s));
    if (sideBySide) {
        QVERIFY(shown.lblColumn[0].visible);
        QVERIFY(shown.lblColumn[0].caption.startsWith(u"WEB\r\nFor God so loved the world"_s));
    } else {
        QVERIFY(!shown.lblColumn[0].visible);
        QVERIFY(shown.lblText[0].caption.contains(u"\r\n\r\nFor God so loved the world"_s));
    }
    QApplication::processEvents();
    w.refreshMiniatures();
    QCOMPARE(w.picNow->picture(), s.screen());
    const ProjectionPicture after = w.picNext->picture();
    s.key(Qt::Key_PageDown);
    QCOMPARE(s.screen(), after);
}

void tst_ServiceWindows::nextMiniatureKeepsTheVideoBehind()
{
    QTemporaryDir dir;
    const QString video = MediaFiles::writeVideo(dir.path(), 20, {320, 180}, u"smpte"_s); // colour bars
    if (video.isEmpty())
        QSKIP("gst-launch-1.0 or its H.264 and VP8 encoders are missing: no test video can be made");
    ServiceFixture s;
    s.f.screen.BackgroundFile = video;
    s.f.screen.AutoLoadImage = true;
    s.screens->RestartProjectionScreen(false);
    s.threeItems();
    forService& w = s.window();
    s.key(Qt::Key_PageDown);
    forProjection& projection = *s.screens->projection();
    projection.show();
    QTRY_VERIFY_WITH_TIMEOUT(projection.motion() && projection.motion()->framesShown() > 0, 15000);
    w.refreshMiniatures();
    // The bars' grey at the top left, behind the next words as behind the words now, not a black box.
    const QImage next = w.picNext->render();
    QVERIFY(w.picNext->note().isEmpty());
    const QColor corner = next.pixelColor(3, 3);
    QVERIFY2(corner.value() > 100, qPrintable(corner.name()));
}

namespace {
// Where the text is, as fractions of the picture: left, top, right, bottom of what differs from the corner.
QRectF inkBox(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) - qGray(background) > 60) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return QRectF(QPointF(double(left) / image.width(), double(top) / image.height()),
        QPointF(double(right + 1) / image.width(), double(bottom + 1) / image.height()));
}
} // namespace

void tst_ServiceWindows::listTakesTheInterfaceFont_data()
{
    QTest::addColumn<int>("fontSize");
    QTest::newRow("classic 9") << 9;
    QTest::newRow("12") << 12;
    QTest::newRow("16") << 16;
}

// The list and the parts box take the interface font size as the console's lists do, and the list still shows
// many rows with the miniatures whole below it.
void tst_ServiceWindows::listTakesTheInterfaceFont()
{
    QFETCH(int, fontSize);
    ServiceFixture s;
    s.f.console->services().settings.FontSizeNormal = fontSize;
    for (int n = 0; n < 10; ++n)
        s.window().addItem(ServiceItem::of(ServiceItem::Kind::Notice, u"Notice %1"_s.arg(n)));
    s.service->open();
    QApplication::processEvents();
    forService& w = s.window();
    QCOMPARE(w.lstItems->font().pointSize(), std::max(fontSize, QApplication::font().pointSize()));
    QCOMPARE(w.lstItems->item(0)->font().pointSize(), w.lstItems->font().pointSize());
    QCOMPARE(w.txtEdit->font().pointSize(), w.lstItems->font().pointSize());
    QVERIFY2(w.lstItems->viewport()->height() >= 6 * w.lstItems->sizeHintForRow(0),
        qPrintable(
            u"%1 px for rows of %2 px"_s.arg(w.lstItems->viewport()->height()).arg(w.lstItems->sizeHintForRow(0))));
    QVERIFY(w.picNext->mapTo(&w, QPoint(0, w.picNext->height())).y() <= w.height());
}

void tst_ServiceWindows::miniatureIsTheProjectionScaled_data()
{
    QTest::addColumn<QSize>("projector");
    QTest::newRow("16:9") << QSize(1280, 720);
    QTest::newRow("4:3") << QSize(1024, 768);
    QTest::newRow("16:10 full HD") << QSize(1920, 1200);
}

// The window beside the console shows many items, and both miniatures are the projection scaled down: the
// text sits where it sits on the screen, with the screen's margins, not in a narrower band.
void tst_ServiceWindows::miniatureIsTheProjectionScaled()
{
    QFETCH(QSize, projector);
    ServiceFixture s(projector);
    s.threeItems();
    for (int n = 0; n < 7; ++n)
        s.window().addItem(ServiceItem::of(ServiceItem::Kind::Notice, u"Notice %1"_s.arg(n)));
    s.service->open();
    s.key(Qt::Key_PageDown);
    QApplication::processEvents();
    forService& w = s.window();
    w.refreshMiniatures();
    QApplication::processEvents(); // the layout follows the projection's shape
    QListWidget* list = w.lstItems;
    QVERIFY2(list->viewport()->height() >= 8 * list->sizeHintForRow(0),
        qPrintable(u"%1 px for rows of %2 px"_s.arg(list->viewport()->height()).arg(list->sizeHintForRow(0))));
    QVERIFY(w.picNext->mapTo(&w, QPoint(0, w.picNext->height())).y() <= w.height()); // nothing cut off

    // Now against the screen; Next against the screen after the step.
    const QImage now = w.picNow->render();
    const QImage next = w.picNext->render();
    const QImage screenNow = s.screens->projection()->renderPicture();
    s.key(Qt::Key_PageDown);
    const QImage screenNext = s.screens->projection()->renderPicture();
    QCOMPARE(screenNow.size(), projector);
    for (const auto& [small, screen] : {std::pair {now, screenNow}, std::pair {next, screenNext}}) {
        const double aspect = double(small.width()) / small.height();
        QVERIFY2(std::abs(aspect - double(projector.width()) / projector.height()) < 0.03,
            qPrintable(u"%1 x %2"_s.arg(small.width()).arg(small.height())));
        const QRectF expected = inkBox(screen.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        const QRectF drawn = inkBox(small);
        const QString where = u"text at %1,%2-%3,%4; on the screen %5,%6-%7,%8"_s.arg(drawn.left())
                                  .arg(drawn.top())
                                  .arg(drawn.right())
                                  .arg(drawn.bottom())
                                  .arg(expected.left())
                                  .arg(expected.top())
                                  .arg(expected.right())
                                  .arg(expected.bottom());
        QVERIFY2(std::abs(drawn.left() - expected.left()) < 0.03 && std::abs(drawn.top() - expected.top()) < 0.03
                && std::abs(drawn.right() - expected.right()) < 0.03
                && std::abs(drawn.bottom() - expected.bottom()) < 0.03,
            qPrintable(where));
    }
}

void tst_ServiceWindows::missingSongShownAndPassedOver()
{
    ServiceFixture s;
    const QString file = writeFile(s.f.folders.ProgramDataFolder + u"Services/Old.vso"_s,
        "song\tRenamed Hymn\nsong\tAbide With Me\tV2\nsong\tbad line\tV1 X\n");
    QVERIFY(s.window().openFile(file));
    QCOMPARE(s.f.messages.texts().size(), 1); // the damaged third line
    QCOMPARE(s.order().count(), 2);
    QVERIFY(s.order().item(0).missing);
    QVERIFY(s.window().lstItems->item(0)->text().contains(u"missing"_s));
    s.window().chooseItem(0); // nothing to choose, nothing breaks
    s.service->open();
    s.key(Qt::Key_PageDown);
    QCOMPARE(s.screen().lblText[0].caption.left(19), u"Abide With Me verse"_s);
    QCOMPARE(s.order().position(), (ServicePosition {1, 0}));
}

void tst_ServiceWindows::titlesMatchInAnyCase_data()
{
    QTest::addColumn<QString>("title"); // as the file holds it
    QTest::addColumn<bool>("found");
    QTest::newRow("as in the library") << u"Amazing Grace"_s << true;
    QTest::newRow("lower case") << u"amazing grace"_s << true;
    QTest::newRow("upper case") << u"AMAZING GRACE"_s << true;
    QTest::newRow("another title") << u"Amazing Love"_s << false;
}

// The song manager keeps no two titles that differ only in case, so a title in any case names one song.
void tst_ServiceWindows::titlesMatchInAnyCase()
{
    QFETCH(QString, title);
    QFETCH(bool, found);
    ServiceFixture s;
    const QString file = writeFile(
        s.f.folders.ProgramDataFolder + u"Services/Case.vso"_s, (u"song\t"_s + title + u"\tV2\n"_s).toUtf8());
    QVERIFY(s.window().openFile(file));
    QCOMPARE(s.order().item(0).missing, !found);
    QCOMPARE(s.order().item(0).record, found ? s.grace : 0);
    if (!found)
        return;
    s.service->open();
    s.key(Qt::Key_PageDown);
    QVERIFY(s.screen().lblText[0].caption.startsWith(u"Amazing Grace verse 2"_s));
}

void tst_ServiceWindows::renamedSongFollowed_data()
{
    QTest::addColumn<QString>("held"); // the title in the service file
    QTest::addColumn<QString>("renamedTo");
    QTest::newRow("a new title") << u"Amazing Grace"_s << u"Amazing Grace (How Sweet)"_s;
    QTest::newRow("held in another case") << u"amazing grace"_s << u"Grace Amazing"_s;
    QTest::newRow("only the case changed") << u"Amazing Grace"_s << u"AMAZING GRACE"_s;
}

// The song manager renames a song the open service holds: the service keeps it under the new title, in the
// window and in its file, so it is not missing when the file is opened again.
void tst_ServiceWindows::renamedSongFollowed()
{
    QFETCH(QString, held);
    QFETCH(QString, renamedTo);
    ServiceFixture s;
    const QString file = writeFile(s.f.folders.ProgramDataFolder + u"Services/Renamed.vso"_s,
        (u"song\tAbide With Me\nsong\t"_s + held + u"\tV2 C1\nnotice\tAmazing Grace\n"_s).toUtf8());
    QVERIFY(s.window().openFile(file));
    QVERIFY(!s.order().item(1).missing);

    s.f.library.entries[std::size_t(s.grace - 1)].title = renamedTo;
    s.service->songRenamed(u"Amazing Grace"_s, renamedTo);
    QCOMPARE(s.order().item(1).text, renamedTo);
    QVERIFY(!s.order().item(1).missing);
    QCOMPARE(s.order().item(1).record, s.grace);
    QVERIFY(s.window().lstItems->item(1)->text().contains(renamedTo));
    QCOMPARE(s.order().item(2).text, u"Amazing Grace"_s); // a notice of the same words is no song
    QCOMPARE(readFile(file),
        "# Versalum service order\r\nsong\tAbide With Me\r\nsong\t" + renamedTo.toUtf8()
            + "\tV2 C1\r\nnotice\tAmazing Grace\r\n");

    ServiceWindows again({*s.f.console, shippedBible(), s.f.store, s.f.messages, s.f.folders.ProgramDataFolder,
        s.f.screen, s.f.projectionState, s.f.dispatcher, [] { return nullptr; }});
    QCOMPARE(again.window()->fileName(), file);
    QVERIFY(!again.window()->order().item(1).missing);
    QVERIFY(s.f.messages.shown.empty());
}

void tst_ServiceWindows::menuItemAndKeyOpenIt()
{
    ServiceFixture s;
    QAction* item = s.f.console->mainMenu()->item(MainMenu::ServiceOrder);
    QVERIFY(item->isEnabled());
    item->trigger();
    QVERIFY(s.window().isVisible());
    QVERIFY(s.f.console->serviceOrderOpen());
    // Beside the console, never over it.
    QVERIFY(!s.window().frameGeometry().intersects(s.f.console->frameGeometry()));
    s.key(Qt::Key_O, Qt::AltModifier);
    QVERIFY(!s.window().isVisible());
    QVERIFY(!s.f.console->serviceOrderOpen());
    // Closed, Page Down is the list's own key again.
    s.f.song().lstTitle->setCurrentRow(0);
    s.key(Qt::Key_PageDown);
    QVERIFY(!s.screen().lblText[0].visible);
}

void tst_ServiceWindows::besideTheKeystrokesWindow_data()
{
    // "service" and "keys" open (or close) that window, in order.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("pastKeys"); // the service order stands past the Keystrokes window, else at the console
    QTest::newRow("keys, then the service order") << QStringList {u"keys"_s, u"service"_s} << true;
    QTest::newRow("the service order, then keys") << QStringList {u"service"_s, u"keys"_s} << true;
    QTest::newRow("keys closed again") << QStringList {u"service"_s, u"keys"_s, u"keys"_s} << false;
    QTest::newRow("the service order closed and opened again")
        << QStringList {u"service"_s, u"keys"_s, u"service"_s, u"service"_s} << true;
}

// Both windows stand beside the console: neither covers the other, and the service order keeps beside
// whatever stands next to the console.
void tst_ServiceWindows::besideTheKeystrokesWindow()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, pastKeys);
    ServiceFixture s;
    writeFile(s.f.folders.ProgramDataFolder + forKeys::KeysFile, "Keys\r\n  Page Down  next step\r\n");
    forControl& console = *s.f.console;
    for (const QString& step : steps) {
        if (step == u"keys"_s)
            console.toggleKeystrokes();
        else
            s.service->toggle();
        QApplication::processEvents();
    }
    const forKeys* keys = console.keystrokesWindow();
    const QRect service = s.window().frameGeometry();
    QVERIFY(s.window().isVisible());
    QVERIFY(!service.intersects(console.frameGeometry()));
    if (keys && keys->isVisible())
        QVERIFY2(!service.intersects(keys->frameGeometry()),
            qPrintable(u"keys at %1, service at %2"_s.arg(keys->frameGeometry().left()).arg(service.left())));
    const QRect next = pastKeys ? keys->frameGeometry() : console.frameGeometry();
    QCOMPARE(service.left(), next.left() + next.width());
    QCOMPARE(service.top(), console.frameGeometry().top());
    QCOMPARE(s.window().height(), console.frameGeometry().height());
}

// Beside a maximised console there is no room on its monitor (and past it may be the projector): the service
// order and the Keystrokes window stand inside the console's monitor, side by side where it is wide enough (the
// test's screen is 800 pixels wide: too narrow for both).
void tst_ServiceWindows::insideTheMonitorOfAMaximisedConsole()
{
    ServiceFixture s;
    writeFile(s.f.folders.ProgramDataFolder + forKeys::KeysFile, "Keys\r\n  Page Down  next step\r\n");
    forControl& console = *s.f.console;
    console.showMaximized();
    QApplication::processEvents();
    QVERIFY(console.isMaximized());
    console.toggleKeystrokes();
    s.service->toggle();
    QApplication::processEvents();
    const QRect room = console.screen()->availableGeometry();
    const QRect service = s.window().frameGeometry();
    const QRect keys = console.keystrokesWindow()->frameGeometry();
    QVERIFY2(room.contains(service),
        qPrintable(u"service order at %1,%2 %3x%4 in %5x%6"_s.arg(service.left())
                       .arg(service.top())
                       .arg(service.width())
                       .arg(service.height())
                       .arg(room.width())
                       .arg(room.height())));
    QVERIFY2(room.contains(keys),
        qPrintable(u"keys at %1,%2 %3x%4"_s.arg(keys.left()).arg(keys.top()).arg(keys.width()).arg(keys.height())));
    if (service.width() + keys.width() <= room.width())
        QVERIFY(!service.intersects(keys));
}

void tst_ServiceWindows::rangeOverChaptersAndDisplayText()
{
    ServiceFixture s;
    s.quickSelect(u"John 3:36"_s);
    s.key(Qt::Key_Insert);
    QVERIFY(s.window().editItem(0, u"John 3:36-4:1"_s));
    QVERIFY(s.window().addText(u"Offering"_s, u"Gifts\r\nat the door"_s));
    QVERIFY(!s.window().addText(u" "_s, u""_s));
    QCOMPARE(s.order().count(), 2);
    QVERIFY(readFile(s.window().fileName())
                .endsWith("scripture\tJohn 3:36-4:1\r\ntext\tOffering\tGifts\\nat the door\r\n"));

    const auto step = [&] { s.key(Qt::Key_PageDown); };
    step();
    QCOMPARE(s.screen().lblTitle[0].caption, u"John 3:36"_s);
    step(); // on into the next chapter
    QCOMPARE(s.screen().lblTitle[0].caption, u"John 4:1"_s);
    QVERIFY(s.window().lstItems->item(0)->text().endsWith(u"3:36 [4:1]"_s));
    step(); // the text, through Display Text, its window not opened
    QCOMPARE(s.screen().lblTitle[0].caption, u"Offering"_s);
    QCOMPARE(s.screen().lblText[0].caption, u"Gifts\r\nat the door"_s);
    QVERIFY(!s.texts->textWindow()->isVisible());
    QVERIFY(!s.f.console->textWindowOpen());
    // Display Text opened afterwards holds what is on the screen.
    s.texts->openDisplayText();
    QCOMPARE(s.texts->textWindow()->txtTitle->text(), u"Offering"_s);
    QVERIFY(s.f.console->textWindowOpen());
    s.texts->textWindow()->close();
    QVERIFY(!s.f.console->textWindowOpen());
    s.key(Qt::Key_PageUp);
    QCOMPARE(s.screen().lblTitle[0].caption, u"John 4:1"_s);
}

// The main menu's item: the PDF joins the order after the current item and its first page is on the screen at
// once; Page Down goes on through it; a cancelled dialog changes nothing.
void tst_ServiceWindows::pdfOpenedFromTheMainMenu()
{
    QTemporaryDir dir;
    const QString pdf = MediaFiles::writePdf(dir.filePath(u"Notices.pdf"_s), 2);
    ServiceFixture s;
    s.threeItems();
    const int before = s.order().count();
    QString chosen;
    s.service->chooseSlides = [&chosen](QWidget*) { return chosen; };
    QAction* item = s.f.console->mainMenu()->item(MainMenu::OpenSlides);
    QVERIFY(item->isEnabled());
    item->trigger();
    QCOMPARE(s.order().count(), before);

    chosen = pdf;
    item->trigger();
    QVERIFY(s.window().isVisible());
    QCOMPARE(s.order().count(), before + 1);
    QCOMPARE(s.f.dispatcher.shown().kind, ContentKind::MediaSlide);
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 1 of 2"_s);
    s.key(Qt::Key_PageDown);
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 2 of 2"_s);
    QVERIFY(s.f.messages.shown.empty());
}

void tst_ServiceWindows::pdfAndPicturesStepLikeVerses()
{
    QTemporaryDir dir;
    const QString pdf = MediaFiles::writePdf(dir.filePath(u"Sermon.pdf"_s), 3);
    QDir().mkpath(dir.filePath(u"camp"_s));
    MediaFiles::writePicture(dir.filePath(u"camp/1.png"_s), {300, 200}, Qt::red);
    MediaFiles::writePicture(dir.filePath(u"camp/2.png"_s), {200, 300}, Qt::green);
    ServiceFixture s;
    s.window().addMedia(ServiceItem::Kind::Pdf, pdf);
    s.window().addMedia(ServiceItem::Kind::Pictures, dir.filePath(u"camp"_s));
    s.window().addItem(ServiceItem::of(ServiceItem::Kind::Notice, u"Coffee"_s));
    s.service->open();
    QVERIFY(s.f.messages.shown.empty());
    QCOMPARE(s.window().lstItems->item(0)->text(), u"    PDF: Sermon.pdf   3 page(s)"_s);
    QCOMPARE(s.window().lstItems->item(1)->text(), u"    Pictures: camp   2 picture(s)"_s);
    const SlideLayer& slides = s.screens->projection()->slides();
    const auto step = [&](int key) {
        s.key(key);
        QCoreApplication::processEvents(); // the next page drawn ahead, the miniatures
    };

    step(Qt::Key_PageDown);
    QCOMPARE(s.f.dispatcher.shown().kind, ContentKind::MediaSlide);
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 1 of 3"_s); // what the stage view says
    QVERIFY(!s.f.dispatcher.shown().blank);
    QVERIFY(slides.visible());
    QVERIFY(s.screen().lblText[0].caption.isEmpty()); // no text over the page
    QVERIFY(s.window().lstItems->item(0)->text().endsWith(u"[1 of 3]"_s));
    QCOMPARE(s.service->nextPart()->label, u"Slide 2 of 3"_s);
    s.window().refreshMiniatures();
    QVERIFY(!s.window().picNow->slide().isNull());
    QVERIFY(!s.window().picNext->slide().isNull());
    // The page stands whole in the middle of the 1280 x 720 projector: bars at the sides.
    const QImage shown = s.screens->projection()->renderPicture();
    QCOMPARE(shown.pixelColor(10, 360), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(640, 700), QColor(Qt::white));

    step(Qt::Key_PageDown);
    step(Qt::Key_PageDown);
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 3 of 3"_s);
    step(Qt::Key_PageDown); // on to the next item: the pictures
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 1 of 2"_s);
    QCOMPARE(s.screens->projection()->renderPicture().pixelColor(640, 360), QColor(Qt::red));
    step(Qt::Key_PageDown);
    QCOMPARE(s.screens->projection()->renderPicture().pixelColor(640, 360), QColor(Qt::green));
    QCOMPARE(s.screens->projection()->renderPicture().pixelColor(300, 360), QColor(Qt::black)); // portrait: bars
    step(Qt::Key_PageUp);
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 1 of 2"_s);
    step(Qt::Key_PageDown);
    step(Qt::Key_PageDown); // the notice: the slide gives way to the text
    QCOMPARE(s.f.dispatcher.shown().kind, ContentKind::Message);
    QVERIFY(!slides.visible());
    QCOMPARE(s.screen().lblText[0].caption, u"Coffee"_s);

    // The phone's Previous steps back along the pictures as along verses.
    QVERIFY(s.f.console->commands().previous().done());
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 2 of 2"_s);
    // The window closed: the phone still steps the pictures on the screen, and on into the service.
    s.window().close();
    QVERIFY(!s.service->active());
    QVERIFY(s.f.console->commands().previous().done());
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 1 of 2"_s);
    QVERIFY(s.f.console->commands().next().done());
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 2 of 2"_s);
    s.service->open();
    // Blank takes the slide off the screen; the next step brings the service back.
    ctl<ThemedButton>(*s.f.console, u"cmdBack0"_s)->click();
    QVERIFY(!slides.visible());
    QVERIFY(s.f.dispatcher.shown().blank);
    QVERIFY(s.f.console->commands().previous().done());
    QVERIFY(slides.visible());
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 1 of 2"_s);

    // Kept in the file and read again as they were.
    ServiceOrder again;
    again.load(s.window().fileName(), s.f.messages);
    QCOMPARE(again.count(), 3);
    QCOMPARE(again.item(0).text, pdf);
}

void tst_ServiceWindows::pictureGoneAtServiceTime()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(u"photos"_s));
    MediaFiles::writePicture(dir.filePath(u"photos/a.png"_s), {40, 30}, Qt::red);
    MediaFiles::writePicture(dir.filePath(u"photos/b.png"_s), {40, 30}, Qt::blue);
    const QString locked = dir.filePath(u"locked.pdf"_s);
    QFile broken(locked);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("%PDF-1.7\nnothing more");
    broken.close();
    ServiceFixture s;
    s.window().addMedia(ServiceItem::Kind::Pdf, locked); // refused at once, with the reason
    QCOMPARE(s.f.messages.texts(), QStringList {u"\"locked.pdf\" cannot be shown: it is damaged or is no PDF."_s});
    QVERIFY(s.window().lstItems->item(0)->text().endsWith(u"(missing: it is damaged or is no PDF)"_s));
    s.window().addMedia(ServiceItem::Kind::Pictures, dir.filePath(u"photos"_s));
    s.window().addItem(ServiceItem::of(ServiceItem::Kind::Notice, u"Coffee"_s));
    s.service->open();
    s.f.messages.shown.clear();
    QVERIFY(QFile::remove(dir.filePath(u"photos/a.png"_s))); // taken away after the order was made

    s.key(Qt::Key_PageDown); // the damaged PDF is passed over; the first picture is gone
    QCOMPARE(s.f.messages.texts(), QStringList {u"\"a.png\" cannot be shown: the file is not there."_s});
    QVERIFY(s.f.dispatcher.shown().kind != ContentKind::MediaSlide);
    s.key(Qt::Key_PageDown); // the service goes on
    QCOMPARE(s.f.dispatcher.shown().title, u"Slide 2 of 2"_s);
    QCOMPARE(s.screens->projection()->renderPicture().pixelColor(640, 360), QColor(Qt::blue));
    s.key(Qt::Key_PageDown);
    QCOMPARE(s.screen().lblText[0].caption, u"Coffee"_s);
}

QTEST_MAIN(tst_ServiceWindows)
#include "tst_ServiceWindows.moc"
