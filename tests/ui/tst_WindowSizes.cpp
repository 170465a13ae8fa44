#include "FakeScreens.h"
#include "LayoutChecks.h"
#include "SongFixture.h"
#include "TestSupport.h"
#include "information/modCalendar.h"
#include "information/modVerses.h"
#include "information/widgets/forCalendar.h"
#include "information/widgets/forScripture.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ScreenSettings.h"
#include "projection/modMonitors.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forCover.h"
#include "projection/widgets/forDisplaySettings.h"
#include "projection/widgets/forThumbs.h"
#include "songs/widgets/forSongBookInfo.h"
#include "songs/widgets/forUpdate.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// Run three times: at the classic scale and with QT_SCALE_FACTOR 1.5 and 2, where Qt lays the windows out in
// the same logical pixels and draws them with more real pixels.
namespace {
// The windows with their data, each built as the program opens it.
struct Windows {
    SongLibraryFixture songs;
    ScreenSettings screens;
    DataFolders infoFolders;
    SettingsStore infoSettings {songs.programDir.path() + u"/info.ini"_s};
    RecordingMessages infoMessages;
    modCalendar calendar {infoFolders, infoSettings, infoMessages, [] { return QDate(2026, 12, 28); }};
    modVerses verses {infoFolders, infoSettings, infoMessages};
    // The projector settings' collaborators: a computer screen and a projector beside it.
    ProjectionState projectionState;
    ProjectionDispatcher dispatcher {screens, projectionState, infoSettings, infoMessages};
    ProjectionScreens projection {screens, projectionState, dispatcher, infoSettings, infoMessages};
    FakeScreenSource source;
    modMonitors monitors {[this] { return source.list; }};

    Windows()
    {
        songs.threeSongs();
        songs.load();
        infoFolders.ProgramDataFolder = songs.programDir.path() + u"/data/"_s;
        QDir().mkpath(infoFolders.ProgramDataFolder);
        writeFile(infoFolders.ProgramDataFolder + modCalendar::CalendarFile,
            "12/30/2026|Choir\r\n01/05/2027|Council meeting\r\n");
        writeFile(infoFolders.ProgramDataFolder + u"verses.vrs"_s, "John 3:16|For God so loved the world\r\n");
        verses.ReadVerse();
        source.list = {FakeScreenSource::computer(), FakeScreenSource::projector()};
        screens.ComputerScreen = {0, 0, 1920, 1080};
        screens.ProjectorScreen = {1920, 0, 1280, 720};
        projectionState.hooks.activePanel = [] { return Panel::Song; };
    }

    // The window, the box that takes extra room and a control that keeps its size.
    struct Opened {
        std::unique_ptr<QWidget> window;
        QString grows;
        QString keeps;
    };
    Opened open(const QString& name, int fontSize)
    {
        QFont boxFont = QApplication::font();
        boxFont.setPointSize(fontSize);
        if (name == u"forUpdate"_s) {
            auto* w = new forUpdate(*songs.book, songs.folders, songs.messages);
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            w->Form_Load(0, boxFont, {0, 0});
            return {std::unique_ptr<QWidget>(w), u"txtSong"_s, u"cmdKeyHelp"_s};
        }
        if (name == u"forSongBookInfo"_s) {
            auto* w = new forSongBookInfo({*songs.book, *songs.settings, screens, songs.messages, QString()});
            w->Form_Load({0, 0});
            return {std::unique_ptr<QWidget>(w), u"txtName0"_s, u"cmdView"_s};
        }
        if (name == u"forDisplaySettings"_s) {
            projection.RestartProjectionScreen();
            projection.cover()->setWaiter([](int) {});
            DisplaySettingsContext context {
                screens, projectionState, infoSettings, infoFolders, infoMessages, dispatcher, projection, monitors};
            context.activePanel = [] { return Panel::Song; };
            context.setActivePanel = [](Panel) {};
            context.primaryScreen = [] { return QSize(1920, 1080); };
            auto w = std::make_unique<forDisplaySettings>(std::move(context));
            w->Form_Load();
            w->show();
            return {std::move(w), u"txtInput0"_s, u"cmdFont"_s};
        }
        if (name == u"forCalendar"_s) {
            auto w = std::make_unique<forCalendar>(calendar, infoMessages, [] { return QDate(2026, 12, 28); });
            w->show();
            return {std::move(w), u"lstEvent"_s, u"chkShow"_s};
        }
        auto w = std::make_unique<forScripture>(verses, infoMessages, infoFolders.ProgramDataFolder);
        w->show();
        return {std::move(w), u"lstScripture"_s, u"cmdDelete"_s};
    }
};

double expectedScale()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}
} // namespace

class tst_WindowSizes : public QObject {
    Q_OBJECT
private slots:
    void windowsGrowWithoutOverlap_data();
    void windowsGrowWithoutOverlap();
    void songBoxesFollowTheFont();
    void backgroundAtRealPixels();
    void thumbnailsAtRealPixels();
};

void tst_WindowSizes::windowsGrowWithoutOverlap_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("resizeTo"); // empty: the classic size
    QTest::addColumn<int>("fontSize");
    for (const QString& window :
        {u"forUpdate"_s, u"forSongBookInfo"_s, u"forCalendar"_s, u"forScripture"_s, u"forDisplaySettings"_s}) {
        QTest::addRow("%s classic", qPrintable(window)) << window << QSize() << 9;
        QTest::addRow("%s maximised", qPrintable(window)) << window << QSize(1600, 1000) << 9;
        QTest::addRow("%s font 12", qPrintable(window)) << window << QSize() << 12;
        QTest::addRow("%s font 12 maximised", qPrintable(window)) << window << QSize(1600, 1000) << 12;
    }
}

// At the classic size nothing overlaps or is cut; larger, the lists and boxes take the room while the buttons
// keep their size; smaller than classic the window does not go.
void tst_WindowSizes::windowsGrowWithoutOverlap()
{
    QFETCH(QString, window);
    QFETCH(QSize, resizeTo);
    QFETCH(int, fontSize);
    Windows data;
    Windows::Opened opened = data.open(window, fontSize);
    QWidget* w = opened.window.get();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->devicePixelRatioF(), expectedScale());
    auto* grows = w->findChild<QWidget*>(opened.grows);
    auto* keeps = w->findChild<QWidget*>(opened.keeps);
    QVERIFY(grows && keeps);
    const QSize classicBox = grows->size();
    const QSize classicKept = keeps->size();
    const QSize classicWindow = w->size();

    // The projector settings are laid out by Qt's layouts; the windows placed in twips keep their classic size
    // as their least.
    const bool laidOutByQt = window == u"forDisplaySettings"_s;
    w->resize(classicWindow / 2);
    QApplication::processEvents();
    if (!laidOutByQt)
        QCOMPARE(w->size(), classicWindow);

    if (resizeTo.isValid()) {
        w->resize(resizeTo);
        QTRY_COMPARE(w->size(), resizeTo);
    }
    // For looking at: VERSALUM_SHOTS names a folder that takes a picture of each row.
    if (const QString shots = qEnvironmentVariable("VERSALUM_SHOTS"); !shots.isEmpty())
        w->grab().save(
            u"%1/%2 x%3.png"_s.arg(shots, QString::fromLatin1(QTest::currentDataTag())).arg(expectedScale()));
    if (resizeTo.isValid()) {
        if (!laidOutByQt) {
            QTRY_VERIFY2(grows->width() > classicBox.width() + 100, qPrintable(opened.grows));
            if (window != u"forSongBookInfo"_s) // its name boxes take width only
                QVERIFY2(grows->height() > classicBox.height() + 100, qPrintable(opened.grows));
        }
        QCOMPARE(keeps->size(), classicKept);
    }
    const QStringList problems = LayoutChecks::problems(w);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u"; "_s)));
}

// The song manager's boxes take the interface font: a larger one makes the one-line boxes taller and moves
// what stands below them down, instead of cutting the text.
void tst_WindowSizes::songBoxesFollowTheFont()
{
    Windows data;
    Windows::Opened small = data.open(u"forUpdate"_s, 9);
    Windows::Opened large = data.open(u"forUpdate"_s, 16);
    const auto at
        = [](const Windows::Opened& o, const QString& name) { return o.window->findChild<QWidget*>(name)->geometry(); };
    QVERIFY(at(large, u"txtTitle"_s).height() > at(small, u"txtTitle"_s).height());
    QVERIFY(at(large, u"txtSong"_s).top() > at(small, u"txtSong"_s).top());
    QCOMPARE(at(large, u"cmdKeyHelp"_s).size(), at(small, u"cmdKeyHelp"_s).size());
    QVERIFY(large.window->minimumHeight() > small.window->minimumHeight());
    // The titles list still reaches down as far as the chorus box.
    QCOMPARE(at(large, u"lstTitle"_s).bottom(), at(large, u"txtChorus"_s).bottom());
}

// A background scaled for a screen drawn at twice its size keeps every real pixel: a picture of one-pixel
// stripes stays striped instead of blurring to grey.
void tst_WindowSizes::backgroundAtRealPixels()
{
    QTemporaryDir dir;
    QImage stripes(200, 100, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QString file = dir.filePath(u"stripes.png"_s);
    QVERIFY(stripes.save(file));
    ScaledPicture picture;
    QVERIFY(picture.load(file));
    const QPixmap& scaled = picture.scaledTo(QSize(100, 50), BackgroundPictures::PictureFit::Fill, 2.0);
    QCOMPARE(scaled.size(), QSize(200, 100));
    QCOMPARE(scaled.deviceIndependentSize().toSize(), QSize(100, 50));

    QImage screen(QSize(200, 100), QImage::Format_RGB32);
    screen.setDevicePixelRatio(2.0);
    QPainter painter(&screen);
    ProjectionPicture shown;
    shown.imageVisible = true;
    ProjectionText::paintPicture(painter, shown, scaled, QSize(100, 50));
    painter.end();
    QCOMPARE(QColor(screen.pixel(10, 20)).lightness(), 0);
    QCOMPARE(QColor(screen.pixel(11, 20)).lightness(), 255);
    QCOMPARE(QColor(screen.pixel(199, 99)).lightness(), 255); // the picture covers the whole screen
}

// The thumbnail picker makes each thumbnail with the real pixels of its cell.
void tst_WindowSizes::thumbnailsAtRealPixels()
{
    QTemporaryDir dir;
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QVERIFY(photo.save(dir.filePath(u"photo.png"_s)));
    RecordingMessages messages;
    forThumbs picker(dir.path() + u'/', messages);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTRY_VERIFY(picker.thumbnailsDone());
    const QList<QSize> sizes = picker.ThumbsCtl1->item(0)->icon().availableSizes();
    QVERIFY(!sizes.isEmpty());
    const double ratio = expectedScale();
    // A 4:3 photo in a 160 × 90 cell: 120 × 90 on the screen.
    QCOMPARE(sizes.first(), QSize(qRound(120 * ratio), qRound(90 * ratio)));
}

QTEST_MAIN(tst_WindowSizes)
#include "tst_WindowSizes.moc"
