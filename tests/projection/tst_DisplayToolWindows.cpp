// Display Text and Display File as windows: the controls and their texts, the clipboard, closing, and the
// output window rolling over the projector. Runs with two offscreen screens: A (1920 × 1080) and the
// projector B (1280 × 720) to its right.
#include "TestSupport.h"
#include "base/SettingsStore.h"
#include "base/Twips.h"
#include "projection/ProjectionPort.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forDisplayFile.h"
#include "projection/widgets/forFileInput.h"
#include "projection/widgets/forTextInput.h"
#include "ui/ctlFader.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// Records what the tool asks of the projection and of the program, in order.
struct Recorder : ProjectionPort {
    // Ordered log of what the tool asked for: "change <part> <kind>", "hide", "picture on" or
    // "picture off", and "console". The tests compare the whole list, so both the order and the
    // number of entries matter.
    QStringList calls;
    // Starts true so that opening the tool visibly turns the picture off, and closing it shows
    // whether the old state comes back.
    bool picture = true;
    bool textWindowOpen = false;
    // The kind is logged as its integer value, so the expected strings in the tests hold numbers,
    // not names.
    void ProjectionChange(int part, ContentKind kind) override { calls << u"change %1 %2"_s.arg(part).arg(int(kind)); }
    void HideAllText() override { calls << u"hide"_s; }
    // Every lambda captures this, so the Recorder must outlive any window that was given this
    // host.
    TextToolHost host()
    {
        TextToolHost h;
        h.setTextWindowOpen = [this](bool open) { textWindowOpen = open; };
        h.pictureVisible = [this] { return picture; };
        // Only the setter writes to calls; reading pictureVisible leaves no trace, so the log
        // holds only actual changes.
        h.setPictureVisible = [this](bool visible) {
            picture = visible;
            calls << (visible ? u"picture on"_s : u"picture off"_s);
        };
        h.showConsole = [this] { calls << u"console"_s; };
        return h;
    }
};

// Pixels of the grab that are not the background colour.
int textPixels(const QImage& image, const QColor& back)
{
    // Colours are compared exactly, so any anti-aliased edge pixel counts as text; a result of
    // zero means the grab is pure background.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) != back;
    return count;
}
} // namespace

class tst_DisplayToolWindows : public QObject {
    Q_OBJECT
private slots:
    void textWindowControls();
    void textWindowPastesShowsAndCloses();
    void fileWindowRollsOverTheProjector_data();
    void fileWindowRollsOverTheProjector();
    void rolledTextEndsWhereItIsDrawn();

private:
    QTemporaryDir m_dir;
};

// Each button is found by its object name, cmdText0 to cmdText7, and its caption and tooltip are
// compared exactly, leading and trailing spaces included.
void tst_DisplayToolWindows::textWindowControls()
{
    Recorder r;
    RecordingMessages messages;
    SettingsStore store(m_dir.filePath(u"controls.ini"_s));
    forTextInput window(r, store, messages, r.host());
    QCOMPARE(window.windowTitle(), u"Display Text"_s);
    const QList<std::pair<QString, QString>> buttons {
        {u"Show Text"_s, u" Show the text on the projection screen "_s},
        {u"Paste Into Body"_s, u" Paste clipboard into the body field "_s},
        {u"Erase All"_s, u" Clear Title and Body "_s},
        {u"Close"_s, u" Close the Display Text window "_s},
        {u"Paste Into Title"_s, u" Paste clipboard into the title field "_s},
        {u"Erase Title"_s, u" Clear the title field "_s},
        {u"Erase Body"_s, u" Clear the body field "_s},
        {u"Blank Screen"_s, u" Clear the projection screen "_s},
    };
    // i is both the object-name suffix and the cmdText index, so the table above is in index
    // order: for example, index 3 is Close and index 7 is Blank Screen.
    for (int i = 0; i < 8; ++i) {
        auto* button = window.findChild<QPushButton*>(u"cmdText"_s + QString::number(i));
        QVERIFY(button);
        QCOMPARE(button->text(), buttons[i].first);
        QCOMPARE(button->toolTip(), buttons[i].second);
    }
    QCOMPARE(window.txtTitle->toolTip(), u" Title of text to display"_s);
    QCOMPARE(window.txtDisplay->toolTip(), u" Main body of text to display "_s);
    // Show Text is bold, and Blank Screen uses a larger font than Paste Into Body.
    QVERIFY(window.cmdText[0]->font().bold());
    QVERIFY(window.cmdText[7]->font().pointSizeF() > window.cmdText[1]->font().pointSizeF());
}

void tst_DisplayToolWindows::textWindowPastesShowsAndCloses()
{
    Recorder r;
    RecordingMessages messages;
    SettingsStore store(m_dir.filePath(u"text.ini"_s));
    // Allocated on the heap with WA_DeleteOnClose because the Close click deletes the window;
    // after that click the test reads only the recorder and the store.
    auto* window = new forTextInput(r, store, messages, r.host());
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Form_Load opens the session: it sets the text-window flag and hides the picture, which logs
    // "picture off" as the first call.
    window->Form_Load();
    QVERIFY(r.textWindowOpen);
    QVERIFY(!r.picture);
    // Placed at pixel (300, 200); closing stores the position in twips, which the last two checks
    // expect as 300 × Twips::PerPixel and 200 × Twips::PerPixel.
    window->move(300, 200);
    window->show();

    QTest::keyClicks(window->txtTitle, u"Welcome"_s);
    QGuiApplication::clipboard()->setText(u"Line one\nLine two"_s);
    window->cmdText[DisplayTextTool::PasteIntoBody]->click();
    QCOMPARE(window->txtDisplay->toPlainText(), u"Line one\nLine two"_s);
    // Pasting consumes the clipboard, leaving it empty.
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    QCOMPARE(window->tool().title, u"Welcome"_s);
    // The box shows a bare "\n", while the tool's body holds "\r\n" for the same line break.
    QCOMPARE(window->tool().body, u"Line one\r\nLine two"_s);

    window->cmdText[DisplayTextTool::ShowText]->click();
    window->cmdText[DisplayTextTool::Close]->click();
    // The expected order is: picture off from Form_Load; the change from Show Text; then Close
    // hides the text, restores the picture and brings back the console.
    QCOMPARE(r.calls, QStringList({u"picture off"_s, u"change 0 7"_s, u"hide"_s, u"picture on"_s, u"console"_s}));
    QVERIFY(!r.textWindowOpen);
    QCOMPARE(store.readInt(SettingsSection::Text, u"X"_s, -1), 300 * Twips::PerPixel);
    QCOMPARE(store.readInt(SettingsSection::Text, u"Y"_s, -1), 200 * Twips::PerPixel);
}

void tst_DisplayToolWindows::fileWindowRollsOverTheProjector_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QRect>("output");
    // Single-monitor mode puts the output on the top-left quarter of screen A: 1920 / 2 by 1080 /
    // 2 gives 960 × 540.
    QTest::newRow("on the projector") << false << QRect(1920, 0, 1280, 720);
    QTest::newRow("single monitor: the top-left quarter") << true << QRect(0, 0, 960, 540);
}

void tst_DisplayToolWindows::fileWindowRollsOverTheProjector()
{
    QFETCH(bool, single);
    QFETCH(QRect, output);
    Recorder r;
    ScreenSettings settings;
    settings.ComputerScreen = {0, 0, 1920, 1080};
    settings.ProjectorScreen = {1920, 0, 1280, 720};
    settings.SingleMonitorMode = single;
    SettingsStore store(m_dir.filePath(single ? u"single.ini"_s : u"file.ini"_s));
    // A stored speed of 100 is read by Form_Load into the fader; the fader is later moved to 35,
    // and closing writes that value back.
    store.write(SettingsSection::Text, u"Speed"_s, u"100"_s);
    // The file holds CRLF line ends, while the edit box shows bare "\n".
    const QString file = writeFile(m_dir.filePath(u"credits.txt"_s), "Thank you for coming\r\nGo in peace");
    auto* window = new forFileInput(settings, store, r.host());
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The file dialog opens in the documents folder, then where the last file came from; never in the
    // program's own folder.
    const QString documents = m_dir.filePath(u"Documents"_s);
    QVERIFY(QDir().mkpath(documents));
    // The previous value is saved so it can be put back right after the start folder is checked.
    const QByteArray before = qgetenv("VERSALUM_DOCUMENTS");
    qputenv("VERSALUM_DOCUMENTS", documents.toUtf8());
    QCOMPARE(QDir(window->startFolder()), QDir(documents));
    qputenv("VERSALUM_DOCUMENTS", before);
    // Replaces the file dialog, so the Load File click reads this path without opening a dialog.
    window->chooseFile = [&file] { return file; };
    window->Form_Load();
    QCOMPARE(window->hscFader->value(), 100);
    QVERIFY(r.textWindowOpen);
    window->show();
    // Scroll Up stays disabled until text is loaded.
    QVERIFY(!window->cmdPrompt[DisplayFileControl::ScrollUp]->isEnabled());

    window->cmdPrompt[DisplayFileControl::LoadFile]->click();
    QCOMPARE(window->txtInput->toPlainText(), u"Thank you for coming\nGo in peace"_s);
    // Once a file has been read, the start folder becomes that file's folder.
    QCOMPARE(QDir(window->startFolder()), QDir(m_dir.path()));
    QVERIFY(window->cmdPrompt[DisplayFileControl::ScrollUp]->isEnabled());
    QVERIFY(!window->cmdPrompt[DisplayFileControl::LoadFile]->isEnabled());

    window->cmdPrompt[DisplayFileControl::ScrollUp]->click();
    forDisplayFile* out = window->output();
    QVERIFY(out->isVisible());
    QCOMPARE(out->geometry(), output);
    // The text enters from the bottom edge, and the edit window got its final line end.
    const int start = out->txtDisplay->y();
    // The first position is the output's height in twips less 25 twips, converted back to pixels:
    // just inside the bottom edge.
    QCOMPARE(start, Twips::toPixels(Twips::fromPixels(output.height()) - 25));
    QCOMPARE(window->txtInput->toPlainText(), u"Thank you for coming\nGo in peace\n"_s);
    // Polls until the roll has carried the text more than 20 pixels upwards.
    QTRY_VERIFY(out->txtDisplay->y() < start - 20);
    QVERIFY(window->tmrSet->isActive());

    window->cmdPrompt[DisplayFileControl::Pause]->click();
    QVERIFY(!window->tmrSet->isActive());
    window->hscFader->setValue(35);
    window->cmdPrompt[DisplayFileControl::Close]->click();
    QVERIFY(!out->isVisible());
    QVERIFY(!r.textWindowOpen);
    // Display File sends no projection change and no hide; the only calls are the picture toggle
    // and the console.
    QCOMPARE(r.calls, QStringList({u"picture off"_s, u"picture on"_s, u"console"_s}));
    QCOMPARE(store.read(SettingsSection::Text, u"Speed"_s), u"35"_s);
    // Closing also stores the window position.
    QVERIFY(store.contains(SettingsSection::Text, u"X"_s));
}

void tst_DisplayToolWindows::rolledTextEndsWhereItIsDrawn()
{
    ScreenSettings settings;
    settings.ProjectorScreen = {1920, 0, 1280, 720};
    settings.ProjectionFont.Size = 40;
    settings.ProjectionBackColor = 4103209; // RGB(41, 156, 62)
    forDisplayFile out(settings);
    QString text;
    for (int i = 1; i <= 60; ++i)
        text += u"Line %1 of a long file that wraps on the projector at forty points\r\n"_s.arg(i);
    out.ShowText(text);
    const double height = out.DisplayFileTextHeight();
    QVERIFY(height > 60 * 40 * 15); // each line at least a 40-point line
    const QColor back = ProjectionText::color(settings.ProjectionBackColor);

    // The last line with words is still in the top strip when the text's measured end is two lines below
    // the top (the text ends with a line end, which takes the last line).
    const double line = ProjectionText::measure(u"Ay"_s, DisplayFileFont(settings), 0).height;
    // The top is moved up by the full measured height less two lines, so only the end of the text
    // stays inside the window.
    out.setTextTop(-height + 2 * line);
    QVERIFY(textPixels(out.grab().toImage(), back) > 0);
    // With the measured end at the window's top nothing is left on the screen.
    out.setTextTop(-height);
    QCOMPARE(textPixels(out.grab().toImage(), back), 0);
}

QTEST_MAIN(tst_DisplayToolWindows)
#include "tst_DisplayToolWindows.moc"
