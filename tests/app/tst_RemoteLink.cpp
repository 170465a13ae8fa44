// The remote joined to a real console: each command acts through the console's own buttons and panels, the
// stage receives what the dispatcher projected, and the console shows a connected remote.
#include "ConsoleFixture.h"
#include "RemoteTestClient.h"
#include "app/widgets/RemoteLink.h"
#include "app/widgets/ServiceWindows.h"
#include "base/VbConvert.h"
#include "information/widgets/InformationPanel.h"
#include "remote/server/RemoteServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

using namespace Qt::StringLiterals;

class tst_RemoteLink : public QObject {
    Q_OBJECT
private slots:
    void commandsGoThroughTheConsole();
    void stageFollowsTheProjection();
    void rotationOnTheStage();
    void serviceOrderStepsFromTheRemote();
};

namespace {
RemoteCommand command(const QString& text)
{
    const QString action = text.section(u' ', 0, 0);
    const QString argument = text.section(u' ', 1);
    QJsonObject json {{u"action"_s, action}};
    if (action == u"part")
        json.insert(u"part"_s, argument);
    else if (action == u"reference")
        json.insert(u"reference"_s, argument);
    return std::get<RemoteCommand>(parseRemoteCommand(QJsonDocument(json).toJson()));
}

// What the dispatcher shows, in a word: "V1", "C1", a scripture reference, "blank" or "black".
QString shownNow(const ProjectionDispatcher& dispatcher)
{
    const ProjectionShown& s = dispatcher.shown();
    if (s.blank)
        return s.black ? u"black"_s : u"blank"_s;
    if (s.kind == ContentKind::SongVerse || s.kind == ContentKind::SongChorus)
        return partLabel(s.kind == ContentKind::SongVerse ? PartKind::Verse : PartKind::Chorus, s.part);
    return s.title;
}
} // namespace

void tst_RemoteLink::commandsGoThroughTheConsole()
{
    ConsoleFixture f;
    f.library.add(u"Amazing Grace"_s, {101, 0, 0}, 3, 1);
    f.settings.BlackScreen = true; // the interface option that gives the second button its black
    f.start(true, true);
    f.song().lstTitle->setCurrentRow(0);
    RemoteLink link(f.store, f.dispatcher);
    link.attach(*f.console, shippedBible(), *f.navigation, f.information);

    struct Step {
        QString command;
        int status;
        QString shown;
    };
    const std::vector<Step> steps {
        {u"next"_s, 200, u"V1"_s}, // nothing shown, songs panel open: Cycle
        {u"next"_s, 200, u"C1"_s}, {u"next"_s, 200, u"V2"_s},
        {u"previous"_s, 200, u"C1"_s}, // back along the parts shown
        {u"previous"_s, 200, u"V1"_s}, {u"previous"_s, 409, u"V1"_s}, {u"part V3"_s, 200, u"V3"_s},
        {u"part C1"_s, 200, u"C1"_s}, {u"part V9"_s, 409, u"C1"_s}, // the song has three verses
        {u"blank"_s, 200, u"blank"_s}, {u"black"_s, 200, u"black"_s}, {u"reference john 3:16"_s, 200, u"John 3:16"_s},
        {u"next"_s, 200, u"John 3:17"_s}, {u"previous"_s, 200, u"John 3:16"_s},
        {u"reference nobook 1 1"_s, 422, u"John 3:16"_s}, {u"reference 1 cor 13 4"_s, 200, u"1 Corinthians 13:4"_s},
        {u"part C1"_s, 200, u"C1"_s}, // back to the song panel
    };
    for (const Step& step : steps) {
        const RemoteReply reply = link.perform(command(step.command));
        QVERIFY2(reply.status == step.status,
            qPrintable(step.command + u": "_s + QString::number(reply.status) + u' ' + reply.message));
        if (reply.status != 200)
            QVERIFY(!reply.message.isEmpty());
        QCOMPARE(shownNow(f.dispatcher), step.shown);
    }
    // The console's own state moved with it: the panel that acted is open, its part is marked.
    QCOMPARE(f.console->activePanel(), Panel::Song);
    QCOMPARE(f.console->songSelection().SongChorusPosition(), 1);
}

void tst_RemoteLink::stageFollowsTheProjection()
{
    ConsoleFixture f;
    f.library.add(u"Amazing Grace"_s, {101, 0, 0}, 3, 1);
    f.start(true, true);
    f.song().lstTitle->setCurrentRow(0);
    RemoteLink link(f.store, f.dispatcher);
    link.attach(*f.console, shippedBible(), *f.navigation, f.information);
    QVERIFY(!link.server().isListening()); // off by default

    RemoteSettings settings = RemoteSettings::read(f.store);
    settings.enabled = true;
    settings.port = 0;
    settings.listenAddress = u"127.0.0.1"_s;
    settings.setPin(u"1357"_s);
    QCOMPARE(link.applySettings(settings), QString());
    QVERIFY(link.server().isListening());

    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(link.server().port());
    QWebSocket stage(QString::fromLatin1(origin));
    QSignalSpy messages(&stage, &QWebSocket::textMessageReceived);
    stage.open(QUrl(QString::fromLatin1(origin).replace(u"http"_s, u"ws"_s) + u"/ws"_s));
    QVERIFY(messages.wait(5000));

    f.song().cmdV[2]->click();
    QTRY_VERIFY(!messages.isEmpty() && messages.last().first().toString().contains(u"\"label\":\"V2\""_s));
    const QJsonObject state
        = QJsonDocument::fromJson(messages.last().first().toString().toUtf8()).object().value(u"state"_s).toObject();
    QCOMPARE(state.value(u"current"_s).toObject().value(u"text"_s).toString(), f.dispatcher.shown().text);
    QCOMPARE(state.value(u"next"_s).toObject().value(u"label"_s).toString(), u"C1"_s);

    // No remote yet: the console shows none. A phone with the PIN: the console shows it.
    auto* indicator = f.console->findChild<QLabel*>(u"lblRemote"_s);
    QVERIFY(indicator);
    QVERIFY(indicator->isHidden());
    QNetworkAccessManager net;
    const HttpAnswer login = httpRequest(
        net, "POST", QUrl(QString::fromLatin1(origin) + u"/api/login"_s), R"({"pin":"1357"})", {{"Origin", origin}});
    QCOMPARE(login.status, 200);
    QWebSocket phone(QString::fromLatin1(origin));
    QNetworkRequest request(QUrl(QString::fromLatin1(origin).replace(u"http"_s, u"ws"_s) + u"/ws"_s));
    request.setRawHeader("Cookie", login.setCookie.split(';').first());
    phone.open(request);
    QTRY_VERIFY(!indicator->isHidden());
    QCOMPARE(indicator->text(), u"Remote"_s);
    phone.close();
    QTRY_VERIFY(indicator->isHidden());

    // A wrong PIN is told on the console, from where, without a box in the way.
    QCOMPARE(httpRequest(net, "POST", QUrl(QString::fromLatin1(origin) + u"/api/login"_s), R"({"pin":"0000"})",
                 {{"Origin", origin}})
                 .status,
        401);
    QTRY_VERIFY(!indicator->isHidden());
    QCOMPARE(indicator->text(), u"Wrong PIN"_s);
    QVERIFY(indicator->toolTip().contains(u"127.0.0.1"_s));

    // A new PIN cuts the phone off at once; switching the stage view off cuts the stage off.
    const HttpAnswer again = httpRequest(
        net, "POST", QUrl(QString::fromLatin1(origin) + u"/api/login"_s), R"({"pin":"1357"})", {{"Origin", origin}});
    QCOMPARE(again.status, 200);
    QWebSocket second(QString::fromLatin1(origin));
    QSignalSpy secondClosed(&second, &QWebSocket::disconnected);
    request.setRawHeader("Cookie", again.setCookie.split(';').first());
    second.open(request);
    QTRY_COMPARE(link.server().remoteClients(), 1);
    settings.setPin(u"2468"_s);
    QCOMPARE(link.applySettings(settings), QString());
    QCOMPARE(link.server().remoteClients(), 0);
    QVERIFY(secondClosed.wait(3000));
    QSignalSpy stageClosed(&stage, &QWebSocket::disconnected);
    settings.stageView = false;
    QCOMPARE(link.applySettings(settings), QString());
    QCOMPARE(link.server().stageClients(), 0);
    QVERIFY(stageClosed.wait(3000));

    // Switched off: the server closes.
    settings.enabled = false;
    QCOMPARE(link.applySettings(settings), QString());
    QVERIFY(!link.server().isListening());
}

// The rotation: the stage announces its next item, and Next on the remote is the panel's Skip.
void tst_RemoteLink::rotationOnTheStage()
{
    ConsoleFixture f;
    QByteArray events;
    for (int i = 1; i <= 3; ++i)
        events += VbConvert::shortDate(QDate::currentDate().addDays(i)).toLatin1() + "|Event " + QByteArray::number(i)
            + "\r\n";
    writeFile(f.folders.ProgramDataFolder + modCalendar::CalendarFile, events);
    f.start(true);
    RemoteLink link(f.store, f.dispatcher);
    link.attach(*f.console, f.emptyBible, *f.navigation, f.information);
    f.console->SwitchTab(Panel::Information);
    ctl<QComboBox>(*f.console, u"cboText"_s)->setCurrentIndex(InformationDisplay::EventsKind);
    f.console->informationPanel()->cboText_Click();
    f.find<ThemedButton>(u"cmdShowEvents"_s)->click();
    QCOMPARE(f.dispatcher.shown().text, u"Event 1"_s);
    QCOMPARE(link.stageView().next->text, u"Event 2"_s);

    QCOMPARE(link.perform(command(u"next"_s)).status, 200);
    QCOMPARE(f.dispatcher.shown().text, u"Event 2"_s);
    QCOMPARE(link.stageView().next->text, u"Event 3"_s);
    QCOMPARE(link.perform(command(u"next"_s)).status, 200);
    QCOMPARE(link.stageView().next->text, u"Event 1"_s); // after the last, the first
    QCOMPARE(link.perform(command(u"previous"_s)).status, 409); // the rotation only goes forward

    // Blank stops the rotation; Next then has nothing to skip.
    QCOMPARE(link.perform(command(u"blank"_s)).status, 200);
    QVERIFY(!f.projectionState.rotationRunning());
    QCOMPARE(link.perform(command(u"next"_s)).status, 409);
}

// While the service order is open, the remote's Next and Previous step it as Page Down and Page Up do, and
// the stage's "next" is the service's next step; closed, they follow the screen again.
void tst_RemoteLink::serviceOrderStepsFromTheRemote()
{
    ConsoleFixture f;
    f.library.add(u"Amazing Grace"_s, {101, 0, 0}, 3, 1);
    f.start(true, true);
    RemoteLink link(f.store, f.dispatcher);
    link.attach(*f.console, shippedBible(), *f.navigation, f.information);
    auto* service = new ServiceWindows({*f.console, shippedBible(), f.store, f.messages, f.folders.ProgramDataFolder,
        f.screen, f.projectionState, f.dispatcher, [] { return nullptr; }});
    link.attachService({[service] { return service->active(); }, [service] { return service->nextPart(); }});
    service->window()->addItem(ServiceItem::of(ServiceItem::Kind::Song, u"Amazing Grace"_s));
    QVERIFY(service->window()->editItem(0, u"V3"_s));
    service->window()->addItem(ServiceItem::of(ServiceItem::Kind::Scripture, u"John 3:36-4:1"_s));
    service->open();

    QCOMPARE(link.perform(command(u"next"_s)).status, 200);
    QCOMPARE(shownNow(f.dispatcher), u"V3"_s);
    const StageView stage = link.stageView();
    QVERIFY(stage.next);
    QCOMPARE(stage.next->label, u"John 3:36"_s);
    QVERIFY(stage.next->text.contains(u"believeth on the Son"_s));
    QCOMPARE(link.perform(command(u"next"_s)).status, 200);
    QCOMPARE(link.perform(command(u"next"_s)).status, 200);
    QCOMPARE(shownNow(f.dispatcher), u"John 4:1"_s);
    QVERIFY(!link.stageView().next); // the end of the service
    QCOMPARE(link.perform(command(u"next"_s)).status, 409);
    QCOMPARE(link.perform(command(u"previous"_s)).status, 200);
    QCOMPARE(shownNow(f.dispatcher), u"John 3:36"_s);

    service->window()->close();
    QCOMPARE(link.perform(command(u"next"_s)).status, 200); // the scripture panel's next verse again
    QCOMPARE(shownNow(f.dispatcher), u"John 4:1"_s);
    QCOMPARE(link.stageView().next->label, u"John 4:2"_s);
}

QTEST_MAIN(tst_RemoteLink)
#include "tst_RemoteLink.moc"
