/*
 * Tests three start-up helpers. MsgBoxEx shows a modal box that can count down to close by itself.
 * SingleInstance lets the first copy claim a run folder, and a later copy asks that first copy,
 * over a local socket, to raise itself. registerFontSubstitutes maps missing Windows font families
 * to installed ones. Each slot runs alone: the message-box tests act on the box from timers,
 * because MsgBoxEx blocks until the box closes.
 */
#include "TestSupport.h"
#include "app/widgets/FontSubstitutes.h"
#include "app/widgets/SingleInstance.h"
#include "projection/widgets/forDisplaySettings.h"
#include "ui/MsgBoxEx.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class tst_StartupWindows : public QObject {
    Q_OBJECT
private slots:
    void msgBoxCountdown();
    void msgBoxButton();
    void msgBoxWithoutOwner();
    void secondCopyAsksFirstToRaise();
    void unknownRequestIsIgnored();
    void windowsFontsGetChosenSubstitutes_data();
    void windowsFontsGetChosenSubstitutes();
};

void tst_StartupWindows::msgBoxCountdown()
{
    QWidget owner;
    QStringList seen;
    QTimer poll;
    poll.setInterval(20);
    // MsgBoxEx blocks in its own modal loop, so the test sees the countdown only by polling the
    // active modal box every 20 ms. It records each new text once.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (seen.isEmpty() || seen.last() != box->text())
                seen << box->text();
        }
    });
    poll.start();
    // The two-character sequence backslash-t is replaced by the seconds left. With 2 seconds the
    // box reads 2, then 1, then closes by itself with result 0.
    const int result = MsgBoxEx(&owner, u"Closing in \\t seconds"_s, UserMessages::Buttons::Ok, u"Wait"_s, 2);
    poll.stop();
    QCOMPARE(result, 0);
    QCOMPARE(seen, (QStringList {u"Closing in 2 seconds"_s, u"Closing in 1 seconds"_s}));
    // Once it has timed out, no modal box is left behind.
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_StartupWindows::msgBoxButton()
{
    QWidget owner;
    // The click has to be queued before MsgBoxEx is called. The 50 ms timer then fires inside the
    // box's own modal loop and clicks No.
    QTimer::singleShot(50, this, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Question"_s);
        box->button(QMessageBox::No)->click();
    });
    // The 30-second timeout is far longer than the 50 ms click, so the answer comes from the
    // button, not from the countdown.
    QCOMPARE(MsgBoxEx(&owner, u"Go on?"_s, UserMessages::Buttons::YesNo, u"Question"_s, 30), int(UserMessages::No));
}

void tst_StartupWindows::msgBoxWithoutOwner()
{
    // With no owner and a timeout of 0, the call returns 0 without any click. If a box were
    // waiting here, the test would hang.
    QCOMPARE(MsgBoxEx(nullptr, u"nobody sees this"_s, UserMessages::Buttons::Ok, QString(), 0), 0);
}

void tst_StartupWindows::secondCopyAsksFirstToRaise()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"run"_s);
    SingleInstance first(folder);
    QVERIFY(first.claim());
    // The run folder that claim creates must not be readable by group or others.
    QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    SingleInstance second(folder);
    // The second claim fails while the first copy holds the folder. The raise request arrives
    // asynchronously, hence QTRY_COMPARE.
    QVERIFY(!second.claim());
    QVERIFY(second.askToRaise());
    QTRY_COMPARE(raised.count(), 1);
}

void tst_StartupWindows::unknownRequestIsIgnored()
{
    QTemporaryDir dir;
    SingleInstance first(dir.path());
    QVERIFY(first.claim());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    QLocalSocket socket;
    socket.connectToServer(dir.filePath(u"versalum.socket"_s));
    QVERIFY(socket.waitForConnected(2000));
    // "close" is not a request the first copy knows. It drops the connection and does not emit
    // raiseRequested.
    socket.write("close\n");
    QVERIFY(socket.waitForBytesWritten(2000));
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(raised.count(), 0);
}

void tst_StartupWindows::windowsFontsGetChosenSubstitutes_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("projection: humanist sans") << u"Candara"_s << u"Open Sans"_s;
    QTest::newRow("wait window: humanist sans") << u"Trebuchet MS"_s << u"Open Sans"_s;
    QTest::newRow("console: compact sans") << u"Tahoma"_s << u"Liberation Sans"_s;
}

void tst_StartupWindows::windowsFontsGetChosenSubstitutes()
{
    QFETCH(QString, asked);
    QFETCH(QString, drawn);
    // A substitute is only used when the asked family is missing and the substitute itself is
    // installed. Otherwise the row cannot show anything and is skipped.
    if (QFontDatabase::hasFamily(asked))
        QSKIP("this machine has the font itself");
    if (!QFontDatabase::hasFamily(drawn))
        QSKIP("the substitute is not installed (scripts/common.sh installs it)");
    registerFontSubstitutes();
    QFont font(asked);
    // Bold is set so the check covers a bold face as well as the regular one.
    font.setBold(true);
    QCOMPARE(QFontInfo(font).family(), drawn);
    // The settings dialog names the stored font and the one really drawn.
    QCOMPARE(forDisplaySettings::currentFontText(asked, true, false),
        u"Current: "_s + asked + u" (shown as "_s + drawn + u')');
}

QTEST_MAIN(tst_StartupWindows)
#include "tst_StartupWindows.moc"
