#include "TestSupport.h"
#include "app/modMain.h"
#include "app/widgets/SingleInstance.h"
#include "app/widgets/StandInWindows.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"
#include "base/Shell.h"
#include "ui/MsgBoxEx.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
class NoLauncher : public ProgramLauncher {
public:
    bool startDetached(const QString&, const QStringList&, const QString&) override { return false; }
};
} // namespace

class tst_StartupWindows : public QObject {
    Q_OBJECT
private slots:
    void msgBoxCountdown();
    void msgBoxButton();
    void msgBoxWithoutOwner();
    void secondCopyAsksFirstToRaise();
    void unknownRequestIsIgnored();
    void firstRunSettings_data();
    void firstRunSettings();
};

void tst_StartupWindows::msgBoxCountdown()
{
    QWidget owner;
    QStringList seen;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (seen.isEmpty() || seen.last() != box->text())
                seen << box->text();
        }
    });
    poll.start();
    const int result = MsgBoxEx(&owner, u"Closing in \\t seconds"_s, UserMessages::Buttons::Ok, u"Wait"_s, 2);
    poll.stop();
    QCOMPARE(result, 0);
    QCOMPARE(seen, (QStringList {u"Closing in 2 seconds"_s, u"Closing in 1 seconds"_s}));
    QVERIFY(!QApplication::activeModalWidget());
}

void tst_StartupWindows::msgBoxButton()
{
    QWidget owner;
    QTimer::singleShot(50, this, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), u"Question"_s);
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(MsgBoxEx(&owner, u"Go on?"_s, UserMessages::Buttons::YesNo, u"Question"_s, 30), int(UserMessages::No));
}

void tst_StartupWindows::msgBoxWithoutOwner()
{
    QCOMPARE(MsgBoxEx(nullptr, u"nobody sees this"_s, UserMessages::Buttons::Ok, QString(), 0), 0);
}

void tst_StartupWindows::secondCopyAsksFirstToRaise()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"run"_s);
    SingleInstance first(folder);
    QVERIFY(first.claim());
    QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);

    SingleInstance second(folder);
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
    socket.write("close\n");
    QVERIFY(socket.waitForBytesWritten(2000));
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(raised.count(), 0);
}

void tst_StartupWindows::firstRunSettings_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("projectorWidth");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("quit");
    QTest::addColumn<bool>("open");
    QTest::newRow("save with valid sizes resumes") << u"cmdSave"_s << 1280 << 0 << true << false << false;
    QTest::newRow("save without a projector width stays") << u"cmdSave"_s << 0 << 0 << false << false << true;
    QTest::newRow("cancel, Yes: set the parameters")
        << u"cmdCancel"_s << 1280 << int(UserMessages::Yes) << false << false << true;
    QTest::newRow("cancel, No: quit") << u"cmdCancel"_s << 1280 << int(UserMessages::No) << false << true << false;
}

void tst_StartupWindows::firstRunSettings()
{
    QFETCH(QString, button);
    QFETCH(int, projectorWidth);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, quit);
    QFETCH(bool, open);
    QTemporaryDir home;
    SettingsStore settings(home.filePath(u"Versalum.ini"_s));
    DataFolders folders;
    RecordingMessages messages;
    if (answer)
        messages.answers.push_back(answer);
    NoLauncher launcher;
    ScreenSettings screens;
    modMain main(settings, folders, messages, launcher, screens);
    main.FirstRun = true;
    main.FirstRunSetup = true;
    main.ComputerScreen = {0, 0, 1920, 1080};
    main.ProjectorScreen = {1920, 0, projectorWidth, 720};
    bool savedCalled = false, quitCalled = false;

    QPointer<StandInDisplaySettings> dialog = new StandInDisplaySettings(
        main, messages, [&] { savedCalled = true; }, [&] { quitCalled = true; });
    dialog->show();
    QVERIFY(dialog->fraComputer->styleSheet().contains(u"red"_s));
    dialog->findChild<QSpinBox*>(u"txtProjectorH"_s)->setValue(768);
    dialog->findChild<QPushButton*>(button)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(savedCalled, saved);
    QCOMPARE(quitCalled, quit);
    QCOMPARE(!dialog.isNull() && dialog->isVisible(), open);
    QCOMPARE(settings.read(SettingsSection::Projector, u"H"_s), saved ? u"768"_s : QString());
    QCOMPARE(settings.read(SettingsSection::Projector, u"W"_s), saved ? u"1280"_s : QString());
    QCOMPARE(settings.read(SettingsSection::Computer, u"W"_s), saved ? u"1920"_s : QString());
    QVERIFY(!settings.contains(SettingsSection::Computer, u"First Run"_s));
    delete dialog;
}

QTEST_MAIN(tst_StartupWindows)
#include "tst_StartupWindows.moc"
