// The remote's rules without a network: PIN, lockout and sessions; the commands a phone may send; what the
// stage shows as current and next for songs and scripture (the rotation: tst_RemoteLink, on the real panel).
#include "FakeSongLibrary.h"
#include "LoadedBible.h"
#include "TestSupport.h"
#include "base/SettingsStore.h"
#include "remote/RemoteCommand.h"
#include "remote/RemoteSecurity.h"
#include "remote/RemoteSettings.h"
#include "remote/StageState.h"
#include "scripture/BibleTranslations.h"
#include "scripture/Translation.h"
#include "songs/SongSelection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// QTest runs each slot that has a _data partner once per row of that partner. QFETCH looks the
// columns up by name, so each _data must keep the names and types its test fetches.
class tst_RemoteCore : public QObject {
    Q_OBJECT
private slots:
    void pinRules_data();
    void pinRules();
    void settingsKeepOnlyTheHash();
    void lowerThirdStyle_data();
    void lowerThirdStyle();
    void serviceStart_data();
    void serviceStart();
    void stageMessageIsOneShortLineOfText();
    void pinAttempts_data();
    void pinAttempts();
    void sessions();
    void commands_data();
    void commands();
    void songStage();
    void stageChordsInTheConsolesKey();
    void blankKeepsThePartShown_data();
    void blankKeepsThePartShown();
    void scriptureNext_data();
    void scriptureNext();
    void scriptureInTwoTranslations();
};

void tst_RemoteCore::pinRules_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("accepted");
    // The rows mark both edges of the accepted length: four and twelve digits pass, three and
    // thirteen fail.
    QTest::newRow("four digits") << u"1234"_s << true;
    QTest::newRow("twelve digits") << u"123456789012"_s << true;
    QTest::newRow("three digits") << u"123"_s << false;
    QTest::newRow("thirteen digits") << u"1234567890123"_s << false;
    QTest::newRow("a letter") << u"12a4"_s << false;
    // Digits from another script are refused, so only the ASCII digits 0 to 9 count. An empty
    // string also reports a problem.
    QTest::newRow("Arabic-Indic digits") << u"\u0661\u0662\u0663\u0664"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_RemoteCore::pinRules()
{
    QFETCH(QString, pin);
    QFETCH(bool, accepted);
    // pinProblem returns an empty string for an acceptable PIN and a message otherwise, so its
    // emptiness is compared with the expected flag.
    QCOMPARE(RemoteSettings::pinProblem(pin).isEmpty(), accepted);
}

void tst_RemoteCore::settingsKeepOnlyTheHash()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"settings.ini"_s);
    {
        // The store exists only inside this block, so it is destroyed before the raw file is
        // opened below. The byte checks see what it has written by then.
        SettingsStore store(ini);
        QVERIFY(!RemoteSettings::read(store).enabled); // off by default
        RemoteSettings s;
        s.enabled = true;
        s.port = 5000;
        s.listenAddress = u"192.168.1.20"_s;
        s.stageView = false;
        s.setPin(u"902741"_s);
        s.save(store);
    }
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Either spelling of the section header is accepted, because a space in the group name may be
    // written as %20.
    QVERIFY(bytes.contains("[Remote%20Settings]") || bytes.contains("[Remote Settings]"));
    // The PIN in clear must appear nowhere in the file. On failure the whole file is printed.
    QVERIFY2(!bytes.contains("902741"), bytes.constData());

    SettingsStore store(ini);
    const RemoteSettings back = RemoteSettings::read(store);
    QVERIFY(back.enabled);
    QCOMPARE(back.port, 5000);
    QCOMPARE(back.listenAddress, u"192.168.1.20"_s);
    QVERIFY(!back.stageView);
    RemoteSecurity security;
    // A fresh RemoteSecurity given only the salt and hash read back accepts the original PIN, so
    // the stored pair round-trips.
    security.setStoredPin(back.pinSalt, back.pinHash);
    QCOMPARE(security.checkPin(u"a"_s, u"902741"_s), RemoteSecurity::PinResult::Accepted);

    // The same PIN set twice gets a new salt, so equal PINs do not show as equal hashes.
    RemoteSettings again = back;
    again.setPin(u"902741"_s);
    QVERIFY(again.pinHash != back.pinHash);

    // A broken port or hash falls back: no listening on an odd port, no PIN rather than a damaged one.
    store.write(RemoteSettings::Section, u"Port"_s, u"80"_s);
    store.write(RemoteSettings::Section, u"PIN Hash"_s, u"not hex"_s);
    const RemoteSettings broken = RemoteSettings::read(store);
    // A port of 80 reads back as DefaultPort rather than being kept.
    QCOMPARE(broken.port, RemoteSettings::DefaultPort);
    QVERIFY(!broken.hasPin());
}

// The lower third's look goes into a page's style: only a checked form of each value is ever kept.
void tst_RemoteCore::lowerThirdStyle_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("read");
    // Runs of spaces inside the font name fold to one, and the ends are trimmed.
    QTest::newRow("font") << u"Lower Third Font"_s << u"  Noto  Sans KR "_s << u"font"_s << u"Noto Sans KR"_s;
    // A value with a quote and a semicolon could end the style declaration. It is not cleaned but
    // replaced as a whole by the generic sans-serif.
    QTest::newRow("font breaking out of the style")
        << u"Lower Third Font"_s << u"x'; background:url(//e)"_s << u"font"_s << u"sans-serif"_s;
    // A hex colour reads back upper-case: #ffcc00 gives #FFCC00.
    QTest::newRow("colour") << u"Lower Third Text Color"_s << u"#ffcc00"_s << u"color"_s << u"#FFCC00"_s;
    // Only the #RRGGBB form is kept. A colour name falls back to #000000 for the background.
    QTest::newRow("colour by name") << u"Lower Third Back Color"_s << u"red"_s << u"back"_s << u"#000000"_s;
    QTest::newRow("size") << u"Lower Third Size"_s << u"72"_s << u"size"_s << u"72"_s;
    // Out-of-range values take a default rather than the nearest limit: size 5000 gives 48,
    // although 72 is accepted.
    QTest::newRow("size out of range") << u"Lower Third Size"_s << u"5000"_s << u"size"_s << u"48"_s;
    QTest::newRow("one line") << u"Lower Third Lines"_s << u"1"_s << u"lines"_s << u"1"_s;
    // Asking for three lines reads back as 2.
    QTest::newRow("three lines") << u"Lower Third Lines"_s << u"3"_s << u"lines"_s << u"2"_s;
    // Opacity 0 is a valid value, not a missing one, while 101 falls back to 60.
    QTest::newRow("opacity") << u"Lower Third Back Opacity"_s << u"0"_s << u"opacity"_s << u"0"_s;
    QTest::newRow("opacity too high") << u"Lower Third Back Opacity"_s << u"101"_s << u"opacity"_s << u"60"_s;
}

void tst_RemoteCore::lowerThirdStyle()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(QString, read);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"settings.ini"_s));
    store.write(RemoteSettings::Section, key, stored);
    const RemoteSettings settings = RemoteSettings::read(store);
    // The field is compared as a string through QVariant, so numeric fields such as size and lines
    // compare as their decimal text.
    QCOMPARE(settings.lowerThird.toJson().value(field).toVariant().toString(), read);
    // What is read is saved and read back the same.
    settings.save(store);
    QCOMPARE(RemoteSettings::read(store).lowerThird, settings.lowerThird);
}

void tst_RemoteCore::serviceStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("time") << u"10:30"_s << u"10:30"_s;
    // Spaces are trimmed and the hour is padded to two digits: " 9:05 " gives "09:05".
    QTest::newRow("one-digit hour") << u" 9:05 "_s << u"09:05"_s;
    QTest::newRow("none") << QString() << QString();
    // An hour past 23 and a word both read as an empty string, the same as no value at all.
    QTest::newRow("no such hour") << u"25:00"_s << QString();
    QTest::newRow("not a time") << u"soon"_s << QString();
}

// The stage's countdown target is stored with the remote's settings and goes out in the stage notes.
void tst_RemoteCore::serviceStart()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(u"settings.ini"_s));
    store.write(RemoteSettings::Section, u"Service Start"_s, stored);
    const RemoteSettings settings = RemoteSettings::read(store);
    QCOMPARE(settings.serviceStart, read);
    settings.save(store);
    QCOMPARE(RemoteSettings::read(store).serviceStart, read);
    // StageNotes takes the start time first and the message second. The message is empty here.
    const StageNotes notes {settings.serviceStart, {}};
    QCOMPARE(notes.toJson().value(u"serviceStart"_s).toString(), read);
}

// Whatever is typed, the stage gets one line of at most 200 characters, and markup stays characters in a JSON
// string (the page sets it as text).
void tst_RemoteCore::stageMessageIsOneShortLineOfText()
{
    const QString markup = u"<img src=x onerror=alert(1)> \"wrap\"\n  up</script>"_s;
    const QJsonObject json = StageNotes {{}, markup}.toJson();
    // The newline and the two spaces after it become one space. Quotes, angle brackets and the
    // closing script tag are kept exactly as typed.
    QCOMPARE(json.value(u"message"_s).toString(), u"<img src=x onerror=alert(1)> \"wrap\" up</script>"_s);
    const QByteArray wire = QJsonDocument(json).toJson(QJsonDocument::Compact);
    // Compact JSON escapes the quotes inside the string value, so the markup travels only as
    // string content and reads back unchanged.
    QVERIFY(wire.contains(R"(\"wrap\")"));
    QCOMPARE(QJsonDocument::fromJson(wire).object().value(u"message"_s).toString(), json.value(u"message"_s));

    // 150 a's, two tabs and 150 b's: the tabs fold to one space, giving 301 characters before the
    // cut.
    const QString longText = QString(150, u'a') + u"\t\t"_s + QString(150, u'b');
    const QString cut = StageNotes::checkedMessage(longText);
    QCOMPARE(cut.size(), StageNotes::MaxMessage);
    // The cut keeps 150 + 1 + 49 = 200 characters, which is MaxMessage.
    QCOMPARE(cut, QString(150, u'a') + u' ' + QString(49, u'b'));
    // A character outside the basic plane is not split in half at the cut.
    const QString emoji = QString(199, u'x') + QString::fromUcs4(U"\U0001F600");
    // 199 x's and a surrogate pair make 201 code units. Cutting at 200 would leave half the pair,
    // so the whole pair goes and 199 characters remain.
    QCOMPARE(StageNotes::checkedMessage(emoji), QString(199, u'x'));
    // A message of only spaces becomes empty.
    QCOMPARE(StageNotes::checkedMessage(u"   "_s), QString());
}

// Attempts as "address:pin" or "+seconds" (the clock moves on); results A accepted, W wrong, L locked out.
void tst_RemoteCore::pinAttempts_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("results");
    QTest::newRow("right PIN") << QStringList {u"a:4711"_s} << u"A"_s;
    // Four misses stay below the lockout, so the right PIN still passes.
    QTest::newRow("four wrong, then right")
        << QStringList {u"a:1"_s, u"a:2"_s, u"a:3"_s, u"a:4"_s, u"a:4711"_s} << u"WWWWA"_s;
    // The fifth miss itself answers W and starts the lockout. While it lasts, the right PIN gets
    // L, not A.
    QTest::newRow("five wrong lock out even the right PIN")
        << QStringList {u"a:1"_s, u"a:2"_s, u"a:3"_s, u"a:4"_s, u"a:5"_s, u"a:4711"_s} << u"WWWWWL"_s;
    // Locked at the fifth miss, still L after 59 seconds, and A one second later: the first
    // lockout lasts 60 seconds.
    QTest::newRow("the lockout lasts a minute")
        << QStringList {u"a:1"_s, u"a:1"_s, u"a:1"_s, u"a:1"_s, u"a:1"_s, u"+59"_s, u"a:4711"_s, u"+1"_s, u"a:4711"_s}
        << u"WWWWWLA"_s;
    // Once the first lockout has passed, one more miss answers W, not L, so that address's count
    // has started over.
    QTest::newRow("after the minute, five more are needed") << QStringList {u"a:1"_s, u"a:1"_s, u"a:1"_s, u"a:1"_s,
        u"a:1"_s, u"+60"_s, u"a:1"_s, u"a:4711"_s} << u"WWWWWWA"_s;
    // The five misses are counted for address a only; address b is still let in.
    QTest::newRow("another address is not locked")
        << QStringList {u"a:1"_s, u"a:1"_s, u"a:1"_s, u"a:1"_s, u"a:1"_s, u"b:4711"_s} << u"WWWWWA"_s;
    const QStringList fiveWrong {u"a:1"_s, u"a:1"_s, u"a:1"_s, u"a:1"_s, u"a:1"_s};
    // Five misses, 60 seconds waited out, then five more start a second lockout. It still holds at
    // 119 seconds and lifts at 120, so it lasts twice the first.
    QTest::newRow("each further lockout lasts twice as long")
        << fiveWrong + QStringList {u"+60"_s} + fiveWrong + QStringList {u"+119"_s, u"a:4711"_s, u"+1"_s, u"a:4711"_s}
        << u"WWWWWWWWWWLA"_s;
    QStringList spread;
    // One miss from each of MaxGlobalFailures addresses, each answered W, then puts a new address
    // z under lockout. After 60 seconds z gets in.
    for (int i = 0; i < RemoteSecurity::MaxGlobalFailures; ++i)
        spread.append(u"h%1:1"_s.arg(i));
    QTest::newRow("wrong PINs from many addresses lock every address")
        << spread + QStringList {u"z:4711"_s, u"+60"_s, u"z:4711"_s}
        << QString(RemoteSecurity::MaxGlobalFailures, u'W') + u"LA"_s;
    // Without the reset, the miss after the accepted PIN would be the fifth, and the last answer
    // would be L instead of A.
    QTest::newRow("a right PIN clears the count")
        << QStringList {u"a:1"_s, u"a:1"_s, u"a:1"_s, u"a:1"_s, u"a:4711"_s, u"a:1"_s, u"a:4711"_s} << u"WWWWAWA"_s;
}

void tst_RemoteCore::pinAttempts()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, results);
    // The clock starts 1000 hours past a zero time point. The lambda captures now by reference, so
    // each += below moves the time RemoteSecurity reads.
    auto now = std::chrono::steady_clock::time_point {} + 1000h;
    RemoteSecurity security([&now] { return now; });
    RemoteSettings s;
    // The salt and hash come from RemoteSettings::setPin, the same pair the saved settings hold.
    s.setPin(u"4711"_s);
    security.setStoredPin(s.pinSalt, s.pinHash);
    QString got;
    for (const QString& step : steps) {
        // A "+N" step only moves the clock and adds no letter to the result.
        if (step.startsWith(u'+')) {
            now += std::chrono::seconds(step.mid(1).toInt());
            continue;
        }
        // section splits "a:4711" into the address "a" and the PIN "4711".
        switch (security.checkPin(step.section(u':', 0, 0), step.section(u':', 1))) {
        case RemoteSecurity::PinResult::Accepted: got += u'A'; break;
        case RemoteSecurity::PinResult::Wrong: got += u'W'; break;
        case RemoteSecurity::PinResult::LockedOut: got += u'L'; break;
        // N would mean no PIN is stored, and no row expects it.
        case RemoteSecurity::PinResult::NoPin: got += u'N'; break;
        }
    }
    QCOMPARE(got, results);
}

void tst_RemoteCore::sessions()
{
    auto now = std::chrono::steady_clock::time_point {} + 1000h;
    RemoteSecurity security([&now] { return now; });
    // Before any PIN is stored, a check answers NoPin whatever is typed.
    QCOMPARE(security.checkPin(u"a"_s, u"1234"_s), RemoteSecurity::PinResult::NoPin);
    security.setStoredPin(u"00"_s, u"00"_s);

    const QByteArray token = security.startSession();
    QVERIFY(token.size() >= 40); // 32 random bytes
    // Two sessions started in a row get different tokens.
    QVERIFY(token != security.startSession());
    QVERIFY(security.checkSession(token));
    QVERIFY(!security.checkSession(QByteArray()));
    // A token one character short is refused, so the whole token must match, not a prefix.
    QVERIFY(!security.checkSession(token.left(token.size() - 1)));

    // Use keeps a session alive; twelve idle hours end it.
    now += 11h;
    QVERIFY(security.checkSession(token));
    now += 11h;
    QVERIFY(security.checkSession(token));
    now += 12h + 1s;
    QVERIFY(!security.checkSession(token));

    const QByteArray other = security.startSession();
    // endSession removes the token at once, without waiting for it to time out.
    security.endSession(other);
    QVERIFY(!security.checkSession(other));

    // A new PIN ends every session.
    const QByteArray kept = security.startSession();
    security.setStoredPin(u"01"_s, u"01"_s);
    QVERIFY(!security.checkSession(kept));

    // Too many sessions: the oldest goes.
    const QByteArray first = security.startSession();
    // The one-second steps give every session its own start time, so first is the single oldest.
    for (int i = 1; i < RemoteSecurity::MaxSessions; ++i) {
        now += 1s;
        security.startSession();
    }
    // The count equals MaxSessions here only because the sessions ended earlier, by timeout, by
    // endSession and by the new PIN, are no longer counted.
    QCOMPARE(security.sessionCount(), RemoteSecurity::MaxSessions);
    security.startSession();
    QCOMPARE(security.sessionCount(), RemoteSecurity::MaxSessions);
    QVERIFY(!security.checkSession(first));
}

void tst_RemoteCore::commands_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status"); // 200 for a command
    QTest::addColumn<QString>("parsed"); // action, part or reference
    // For plain actions the expected text is the enum's number: next 0, previous 1, blank 3, black
    // 4.
    QTest::newRow("next") << QByteArray(R"({"action":"next"})") << 200 << u"0"_s;
    QTest::newRow("previous") << QByteArray(R"({"action":"previous"})") << 200 << u"1"_s;
    QTest::newRow("blank") << QByteArray(R"({"action":"blank"})") << 200 << u"3"_s;
    QTest::newRow("black") << QByteArray(R"({"action":"black"})") << 200 << u"4"_s;
    // The parser allows verses 1 to 14 and choruses 1 to 6. V15, C7 and V0 give 400 with no song
    // loaded.
    QTest::newRow("verse 14") << QByteArray(R"({"action":"part","part":"V14"})") << 200 << u"V14"_s;
    QTest::newRow("chorus 6") << QByteArray(R"({"action":"part","part":"C6"})") << 200 << u"C6"_s;
    QTest::newRow("verse 15: no such button") << QByteArray(R"({"action":"part","part":"V15"})") << 400 << QString();
    QTest::newRow("chorus 7") << QByteArray(R"({"action":"part","part":"C7"})") << 400 << QString();
    QTest::newRow("verse 0") << QByteArray(R"({"action":"part","part":"V0"})") << 400 << QString();
    // A part must be a string holding exactly an upper-case V or C and a number. It is not
    // trimmed, and a number or lower case is refused.
    QTest::newRow("part as a number") << QByteArray(R"({"action":"part","part":3})") << 400 << QString();
    QTest::newRow("trailing newline") << QByteArray(R"({"action":"part","part":"V1\n"})") << 400 << QString();
    QTest::newRow("leading space") << QByteArray(R"({"action":"part","part":" C1"})") << 400 << QString();
    QTest::newRow("lower-case part") << QByteArray(R"({"action":"part","part":"v1"})") << 400 << QString();
    // A reference, unlike a part, is trimmed at both ends.
    QTest::newRow("reference") << QByteArray(R"({"action":"reference","reference":"  John 3:16 "})") << 200
                               << u"John 3:16"_s;
    // A numbered book and a space in place of the colon pass through unchanged, so the parser does
    // not normalise references.
    QTest::newRow("numbered book") << QByteArray(R"({"action":"reference","reference":"1 Cor 13 4"})") << 200
                                   << u"1 Cor 13 4"_s;
    QTest::newRow("empty reference") << QByteArray(R"({"action":"reference","reference":"  "})") << 400 << QString();
    // Angle brackets in a reference give 400.
    QTest::newRow("reference with markup")
        << QByteArray(R"({"action":"reference","reference":"<b>John</b>"})") << 400 << QString();
    // A reference of 61 characters is refused.
    QTest::newRow("overlong reference") << (R"({"action":"reference","reference":")" + QByteArray(61, 'a') + "\"}")
                                        << 400 << QString();
    // Anything other than a JSON object with a known string action gives 400, including an array,
    // broken JSON and an empty body.
    QTest::newRow("unknown action") << QByteArray(R"({"action":"shutdown"})") << 400 << QString();
    QTest::newRow("no action") << QByteArray(R"({"part":"V1"})") << 400 << QString();
    QTest::newRow("action not a string") << QByteArray(R"({"action":1})") << 400 << QString();
    QTest::newRow("array") << QByteArray(R"(["next"])") << 400 << QString();
    QTest::newRow("malformed") << QByteArray(R"({"action":"next")") << 400 << QString();
    QTest::newRow("empty body") << QByteArray() << 400 << QString();
}

void tst_RemoteCore::commands()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, parsed);
    // parseRemoteCommand returns a variant: a RemoteReply holding the error status and a non-empty
    // message, or a RemoteCommand.
    const auto result = parseRemoteCommand(body);
    if (status != 200) {
        const auto* reply = std::get_if<RemoteReply>(&result);
        QVERIFY(reply);
        QCOMPARE(reply->status, status);
        QVERIFY(!reply->message.isEmpty());
        return;
    }
    const auto* command = std::get_if<RemoteCommand>(&result);
    QVERIFY(command);
    switch (command->action) {
    // partLabel turns the parsed kind and number back into text such as V14, so it compares
    // directly with the row.
    case RemoteCommand::Action::ShowPart: QCOMPARE(partLabel(command->partKind, command->partNumber), parsed); break;
    case RemoteCommand::Action::ShowReference: QCOMPARE(command->reference, parsed); break;
    default: QCOMPARE(QString::number(int(command->action)), parsed);
    }
}

// The band reads the chords above the words, moved to the key on the console's key box, with the capo; the next
// part of the song comes with its chords too; a song without a sheet sends none.
void tst_RemoteCore::stageChordsInTheConsolesKey()
{
    RecordingMessages messages;
    FakeSongLibrary library;
    library.add(u"Amazing Grace"_s, {12, 0, 0}, 1, 1);
    library.add(u"Plain"_s, {0, 0, 0}, 1, 0);
    library.entries[0].chords = u"{key: G}\n{capo: 2}\n{start_of_verse: V1}\n[G]Amazing [D/F#]grace\n{end_of_verse}\n"
                                u"{start_of_chorus: C1}\n[C]Praise\n{end_of_chorus}\n"_s;
    SongSelection songs(messages);
    songs.setLibrary(&library);
    songs.chooseSong(1, 0, true);
    QVERIFY(songs.readCurrentSong());
    QVERIFY(songs.splitParts());
    songs.setShownPart(PartKind::Verse, 1);
    // Only the song selection is given. The slots the scripture tests fill with the navigation and
    // the Bible stay null.
    StageState stage({&songs, nullptr, nullptr, nullptr});
    // The ProjectionShown fields are kind, part number, title, text and song numbers, then two
    // flags, both false here.
    const ProjectionShown shown {ContentKind::SongVerse, 1, u"Amazing Grace"_s, u"Amazing grace"_s, {}, false, false};

    // Bb is three semitones above the written G, so G becomes Bb, D/F# becomes F/A and C becomes
    // Eb.
    songs.setKeyText(u"Bb"_s);
    StageView view = stage.view(shown);
    using Rows = std::vector<std::pair<QString, QString>>;
    // The chord line is padded so each chord stays over its syllable. Bb plus six spaces puts F/A
    // at column 8, where "grace" starts after "Amazing ".
    QCOMPARE(view.current.chords, (Rows {{u"Bb      F/A"_s, u"Amazing grace"_s}}));
    QCOMPARE(view.next->chords, (Rows {{u"Eb"_s, u"Praise"_s}}));
    QCOMPARE(view.key, u"Bb"_s);
    // The capo is reported as written. The chords are not moved for it, as the unkeyed G D/F# line
    // below shows.
    QCOMPARE(view.capo, 2);
    const QJsonObject json = view.toJson();
    // In JSON the rows are arrays of [chords, words] pairs, and the first item of the first row is
    // the chord line.
    QCOMPARE(json.value(u"current"_s).toObject().value(u"chords"_s).toArray().at(0).toArray().at(0).toString(),
        u"Bb      F/A"_s);

    songs.setKeyText(QString()); // no key on the console: as written
    QCOMPARE(stage.view(shown).current.chords, (Rows {{u"G       D/F#"_s, u"Amazing grace"_s}}));

    // The song "Plain" has no chord sheet. Its view has no chord rows, and the JSON leaves the
    // chords key out rather than sending an empty array.
    songs.chooseSong(2, 1, true);
    QVERIFY(songs.readCurrentSong());
    QVERIFY(songs.splitParts());
    view = stage.view(shown);
    QVERIFY(view.current.chords.empty());
    QVERIFY(!view.toJson().value(u"current"_s).toObject().contains(u"chords"_s));
}

// The song on the screen: its label, the part Cycle shows next, the part buttons.
void tst_RemoteCore::songStage()
{
    RecordingMessages messages;
    FakeSongLibrary library;
    // The arguments 3 and 1 give this song three verses and one chorus, as the part list below
    // shows.
    library.add(u"Amazing Grace"_s, {12, 0, 0}, 3, 1);
    SongSelection songs(messages);
    songs.setLibrary(&library);
    songs.chooseSong(1, 0, true);
    QVERIFY(songs.readCurrentSong());
    QVERIFY(songs.splitParts());
    songs.setShownPart(PartKind::Verse, 1);
    StageState stage({&songs, nullptr, nullptr, nullptr});

    ProjectionShown shown {
        ContentKind::SongVerse, 1, u"Amazing Grace"_s, u"Amazing Grace verse 1"_s, {u"012"_s}, false, false};
    StageView view = stage.view(shown);
    QCOMPARE(view.screen, StageView::Screen::Content);
    QCOMPARE(view.current.label, u"V1"_s);
    QCOMPARE(view.songNumbers, QStringList {u"012"_s});
    // Verses come before choruses in the part list.
    QCOMPARE(view.songParts, (QStringList {u"V1"_s, u"V2"_s, u"V3"_s, u"C1"_s}));
    QVERIFY(view.next);
    // From V1 the next part is C1. Once the chorus is shown, the next part is V2.
    QCOMPARE(view.next->label, u"C1"_s);
    QCOMPARE(view.next->text, songs.partText(PartKind::Chorus, 1));

    songs.setShownPart(PartKind::Chorus, 1);
    shown.kind = ContentKind::SongChorus;
    QCOMPARE(stage.view(shown).next->label, u"V2"_s);
}

void tst_RemoteCore::blankKeepsThePartShown_data()
{
    // What the screen shows, in order: "V1" / "C1" of the song, "blank", "black".
    QTest::addColumn<QStringList>("screens");
    QTest::addColumn<QString>("screen"); // as sent
    QTest::addColumn<QString>("current"); // the label of the part the view holds
    QTest::addColumn<QString>("next"); // "" for none
    // The screen is sent as blank, but the view still holds V1, and C1 as next.
    QTest::newRow("a verse blanked") << QStringList {u"V1"_s, u"blank"_s} << u"blank"_s << u"V1"_s << u"C1"_s;
    QTest::newRow("a chorus faded to black")
        << QStringList {u"V1"_s, u"C1"_s, u"black"_s} << u"black"_s << u"C1"_s << u"V2"_s;
    QTest::newRow("blank, then black") << QStringList {u"V1"_s, u"blank"_s, u"black"_s} << u"black"_s << u"V1"_s
                                       << u"C1"_s;
    // Showing a part after the blank returns the screen to "content".
    QTest::newRow("shown again after the blank")
        << QStringList {u"V1"_s, u"blank"_s, u"C1"_s} << u"content"_s << u"C1"_s << u"V2"_s;
    // With only a blank, there is no part to keep: current and next are empty, and the kind is
    // "none".
    QTest::newRow("nothing shown yet") << QStringList {u"blank"_s} << u"blank"_s << QString() << QString();
}

// A blank or black screen is a state of the stage, not an empty page: the musicians keep the part last shown
// and what comes next.
void tst_RemoteCore::blankKeepsThePartShown()
{
    QFETCH(QStringList, screens);
    QFETCH(QString, screen);
    QFETCH(QString, current);
    QFETCH(QString, next);
    RecordingMessages messages;
    FakeSongLibrary library;
    library.add(u"Amazing Grace"_s, {12, 0, 0}, 3, 1);
    SongSelection songs(messages);
    songs.setLibrary(&library);
    songs.chooseSong(1, 0, true);
    QVERIFY(songs.readCurrentSong());
    QVERIFY(songs.splitParts());
    StageState stage({&songs, nullptr, nullptr, nullptr});
    StageView view;
    for (const QString& s : screens) {
        // A default ProjectionShown is the blank input. "black" sets only its black flag.
        ProjectionShown shown;
        if (s == u"black"_s) {
            shown.black = true;
        } else if (s != u"blank"_s) {
            const PartKind kind = s.startsWith(u'V') ? PartKind::Verse : PartKind::Chorus;
            const int number = s.mid(1).toInt();
            songs.setShownPart(kind, number);
            shown = {kind == PartKind::Verse ? ContentKind::SongVerse : ContentKind::SongChorus, number,
                u"Amazing Grace"_s, songs.partText(kind, number), {u"012"_s}, false, false};
        }
        // Only the last view is checked. The part and next survive later blank or black inputs, so
        // StageState must carry them across calls.
        view = stage.view(shown);
    }
    const QJsonObject json = view.toJson();
    QCOMPARE(json.value(u"screen"_s).toString(), screen);
    QCOMPARE(view.current.label, current);
    QCOMPARE(view.next ? view.next->label : QString(), next);
    if (current.isEmpty()) {
        QVERIFY(view.current.text.isEmpty());
        QCOMPARE(json.value(u"kind"_s).toString(), u"none"_s);
        return;
    }
    const PartKind kind = current.startsWith(u'V') ? PartKind::Verse : PartKind::Chorus;
    // The kept text is the part's own text from the selection, not the empty text of the blank
    // input.
    QCOMPARE(view.current.text, songs.partText(kind, current.mid(1).toInt()));
    QCOMPARE(view.current.title, u"Amazing Grace"_s);
    QCOMPARE(view.songNumbers, QStringList {u"012"_s});
    QCOMPARE(json.value(u"kind"_s).toString(), u"song"_s);
}

void tst_RemoteCore::scriptureNext_data()
{
    // The fixture: Genesis 3 + 2 verses, Exodus 2, Books 3..65 with one chapter, Revelation 1 + 2.
    QTest::addColumn<int>("book"); // list position, 0-based
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("next"); // "" for none
    // Positions are 0-based: 0, 0, 0 is Genesis 1:1, whose next is 1:2.
    QTest::newRow("within a chapter") << 0 << 0 << 0 << true << u"Genesis 1:2"_s;
    // Genesis 1 has three verses, so from 1:3 the next is 2:1.
    QTest::newRow("into the next chapter") << 0 << 0 << 2 << true << u"Genesis 2:1"_s;
    // Genesis 2 has two verses, so from 2:2 the next crosses into Exodus.
    QTest::newRow("into the next book") << 0 << 1 << 1 << true << u"Exodus 1:1"_s;
    // Book 65 is Revelation, and indexes 1, 1 are 2:2, its last verse, so there is no next.
    QTest::newRow("end of the Bible") << 65 << 1 << 1 << true << QString();
    // The selected verse 1:3 is not on screen yet, so the next is that verse itself, not 1:4.
    QTest::newRow("selected, not shown: the first Next shows it") << 0 << 0 << 2 << false << u"Genesis 1:3"_s;
}

void tst_RemoteCore::scriptureNext()
{
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(bool, shown);
    QFETCH(QString, next);
    BibleFixture fixture;
    LoadedBible loaded(&fixture);
    loaded.open();
    loaded.nav->selectBook(book);
    loaded.nav->selectChapter(chapter);
    loaded.nav->selectVerse(verse);
    // ScriptureShown is set directly to say whether the selection is already on screen.
    loaded.nav->ScriptureShown = shown;
    StageState stage({nullptr, loaded.nav.get(), loaded.bible.get(), nullptr});
    ProjectionShown current {
        ContentKind::Scripture, 0, loaded.nav->VerseReference, loaded.nav->VerseText, {}, false, false};
    const StageView view = stage.view(current);
    QCOMPARE(view.current.label, loaded.nav->VerseReference);
    QCOMPARE(view.next ? view.next->label : QString(), next);
    // A next verse always comes with its text.
    if (view.next)
        QVERIFY(!view.next->text.isEmpty());
}

// The stage reads the verses as the screen shows them: in the chosen translation's numbering (its extra
// verse next) and text, the second translation with it.
void tst_RemoteCore::scriptureInTwoTranslations()
{
    BibleFixture fixture;
    LoadedBible loaded(&fixture);
    BibleTranslations translations(*loaded.bible, loaded.folders.BibleFolder + u"Translations"_s, QString());
    translations.scan();
    std::vector<QString> texts;
    // Each fixture verse gets the text "T book chapter:verse", such as "T 1 1:3" for Genesis 1:3.
    for (int b = 1; b <= 66; ++b)
        for (size_t c = 1; c <= fixture.chapters[size_t(b - 1)].size(); ++c)
            for (int v = 1; v <= fixture.chapters[size_t(b - 1)][c - 1]; ++v)
                texts.push_back(u"T %1 %2:%3"_s.arg(b).arg(c).arg(v));
    TranslationHeader header;
    header.name = u"Test"_s;
    header.abbreviation = u"TST"_s;
    QString error;
    // Genesis 1 has three verses in the fixture, so the extra verse 1:4 exists only in TST.
    QVERIFY2(translations.install(Translation::write(header, texts, {{1, 1, 4, u"T extra 1:4"_s}}), &error),
        qPrintable(error));
    ScriptureNavigation& nav = *loaded.nav;
    nav.setTranslations(&translations);
    loaded.open();
    QVERIFY(nav.setTranslation(u"TST"_s));
    QVERIFY(nav.setSecondTranslation(u"KJV"_s));
    // selectVerse is 0-based: 2 selects Genesis 1:3.
    nav.selectVerse(2);
    QVERIFY(nav.pressShowVerse());
    const ProjectedText content = *nav.projectedText(0, ContentKind::Scripture);
    StageState stage({nullptr, &nav, loaded.bible.get(), nullptr});
    const StageView view = stage.view({ContentKind::Scripture, 0, content.title, content.text, {}, false, false});
    QCOMPARE(view.current.label, u"Genesis 1:3 (TST / KJV)"_s);
    // The two texts are joined by a blank line: TST's first, then KJV's, which the fixture gives
    // as "1 1:3".
    QCOMPARE(view.current.text, u"T 1 1:3\r\n\r\n1 1:3"_s);
    QVERIFY(view.next);
    QCOMPARE(view.next->label, u"Genesis 1:4"_s);
    // The next verse follows TST's numbering into 1:4. KJV has no such verse, so a "(not in KJV)"
    // line stands in its place, and the next label carries no translation names.
    QCOMPARE(view.next->text, u"T extra 1:4\r\n\r\n(not in KJV)"_s);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_RemoteCore)
#include "tst_RemoteCore.moc"
