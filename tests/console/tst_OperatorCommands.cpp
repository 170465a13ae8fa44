/*
 * Checks how OperatorCommands turns remote commands (Next, Previous, a song part, a scripture
 * reference) into requests to the console's panels. The console is a fake that logs each request.
 * Song parts it shows go through a real ProjectionDispatcher, so "what is on the screen" is real
 * state that later commands read. Each test builds a fresh Fixture, chooses a song, sets the
 * screen, panel and button state, clears the log, runs one command, and compares the log and the
 * CommandResult's reason and outcome. The service order is three callbacks whose answers come from
 * the fixture's flags.
 */
#include "FakeSongLibrary.h"
#include "TestSupport.h"
#include "base/SettingsStore.h"
#include "console/OperatorCommands.h"
#include "information/InformationDisplay.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "songs/SongSelection.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets QTest data columns and QFETCH carry PartKind values, which showPart_data needs.
Q_DECLARE_METATYPE(PartKind)

namespace {
// The console's panels as a log of what the commands asked of them. A part shown goes onto the screen, as the
// panel's button puts it there.
class FakeConsole : public ConsoleActions {
public:
    // Holds the dispatcher so showSongPart can put a part on the screen the way the real part
    // button does.
    explicit FakeConsole(ProjectionDispatcher& dispatcher)
        : m_dispatcher(dispatcher)
    {
    }
    QStringList log;
    // The song panel is open at the start, as in the real console.
    Panel panel = Panel::Song;
    bool buttonsOn = true; // Cycle, the part buttons, the arrows and Skip can act
    QString referenceProblem; // what the quick-select box says of a typed reference

    Panel activePanel() const override { return panel; }
    void switchPanel(Panel p) override
    {
        panel = p;
        log << u"switch %1"_s.arg(int(p));
    }
    bool cycleSong() override { return act(u"cycle"_s); }
    // Projects only when act() succeeds, so a refused button leaves the screen unchanged. A Verse
    // becomes SongVerse and every other kind becomes SongChorus; the dispatcher's record is what
    // Previous later walks back along.
    bool showSongPart(PartKind kind, int number) override
    {
        if (!act(u"show "_s + partLabel(kind, number)))
            return false;
        m_dispatcher.ProjectionChange(
            number, kind == PartKind::Verse ? ContentKind::SongVerse : ContentKind::SongChorus);
        return true;
    }
    void chooseSong(const QString& title) override { log << u"choose "_s + title; }
    bool stepVerse(bool forward) override { return act(forward ? u"verse +"_s : u"verse -"_s); }
    QString typeReference(const QString& reference) override
    {
        log << u"type "_s + reference;
        // An empty string means the box accepted the reference; showReference then expects "show
        // verse" to follow.
        return referenceProblem;
    }
    bool selectReference(const QString& reference) override { return act(u"select "_s + reference); }
    bool showSelectedVerse() override { return act(u"show verse"_s); }
    bool skipRotation() override { return act(u"skip"_s); }
    // Index 0 is logged as "blank" and any other index as "black".
    void screenButton(int index) override { log << (index == 0 ? u"blank"_s : u"black"_s); }
    void chooseInformation(int kind, const std::optional<QString>& message) override
    {
        // An absent message is logged as "-", so "no message" and an empty message differ in the
        // log.
        log << u"information %1 %2"_s.arg(kind).arg(message.value_or(u"-"_s));
    }
    bool showInformation(int kind) override { return act(u"show information %1"_s.arg(kind)); }

private:
    // Every button-like request passes through here. It is logged only while buttons are on, and
    // its return tells the command whether the button acted. A disabled button therefore leaves no
    // log entry and yields a refusal.
    bool act(const QString& what)
    {
        if (buttonsOn)
            log << what;
        return buttonsOn;
    }
    ProjectionDispatcher& m_dispatcher;
};

// Members are built in declaration order and later ones take references to earlier ones: store
// needs dir, dispatcher needs settings, state, store and messages, console needs dispatcher, and
// commands need console and songs. Reordering them would hand over unbuilt objects.
struct Fixture {
    QTemporaryDir dir;
    // The settings file lives in a temporary directory, so each fixture starts with empty
    // settings.
    SettingsStore store {dir.filePath(u"s.ini"_s)};
    ScreenSettings settings;
    ProjectionState state;
    RecordingMessages messages;
    ProjectionDispatcher dispatcher {settings, state, store, messages};
    FakeSongLibrary library;
    SongSelection songs {messages};
    FakeConsole console {dispatcher};
    OperatorCommands commands {console, songs};
    bool serviceOpen = false;
    // Both service steps return this; false makes a step fail, which next() uses to check the "at
    // its beginning" refusal.
    bool serviceMoves = true;

    Fixture()
    {
        // The arguments are title, the song's numbers in each book, the verse count and the chorus
        // count. Amazing Grace has 3 verses and 1 chorus, so V4 and C2 are refused below.
        library.add(u"Amazing Grace"_s, {1, 0, 0}, 3, 1);
        library.add(u"Be Thou My Vision"_s, {2, 0, 0}, 2, 0);
        songs.setLibrary(&library);
        commands.attachDispatcher(dispatcher);
        // The three callbacks answer whether the order is open, step it forward and step it back.
        // Each step writes to the console log, so service moves and panel requests land in one
        // list.
        commands.setService({[this] { return serviceOpen; }, [this] { return log(u"service +"_s); },
            [this] { return log(u"service -"_s); }});
    }
    bool log(const QString& what)
    {
        console.log << what;
        return serviceMoves;
    }
    // Chooses the song, reads it and splits it into parts, in that order, so its verse and chorus
    // counts exist before a command asks for them. Record 1 passes 1 and 0.
    void choose(int record)
    {
        songs.chooseSong(record, record - 1, true);
        songs.readCurrentSong();
        songs.splitParts();
    }
};
} // namespace

class tst_OperatorCommands : public QObject {
    Q_OBJECT
private slots:
    void next_data();
    void next();
    void previousWalksBackTheSongsParts();
    void previousOfOtherContent_data();
    void previousOfOtherContent();
    void showPart_data();
    void showPart();
    void showReference_data();
    void showReference();
};

void tst_OperatorCommands::next_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<bool>("songChosen");
    QTest::addColumn<int>("shown"); // a ContentKind; -1 blank
    QTest::addColumn<int>("panel");
    QTest::addColumn<bool>("buttonsOn");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("refusal");
    const auto song = int(ContentKind::SongVerse);
    // An open service order takes precedence over the screen and the panel: only "service +" is
    // logged.
    QTest::newRow("service order open") << true << true << song << 0 << true << QStringList {u"service +"_s}
                                        << QString();
    QTest::newRow("song on the screen") << false << true << song << 1 << true << QStringList {u"switch 0"_s, u"cycle"_s}
                                        << QString();
    QTest::newRow("chorus on the screen") << false << true << int(ContentKind::SongChorus) << 2 << true
                                          << QStringList {u"switch 0"_s, u"cycle"_s} << QString();
    // With nothing on the screen, Next follows the open panel. The panel is switched even when the
    // song panel is already open.
    QTest::newRow("blank, song panel") << false << true << -1 << 0 << true << QStringList {u"switch 0"_s, u"cycle"_s}
                                       << QString();
    QTest::newRow("blank, no song chosen")
        << false << false << -1 << 0 << true << QStringList {} << u"No song is chosen on the console."_s;
    QTest::newRow("blank, scripture panel")
        << false << true << -1 << 1 << true << QStringList {u"switch 1"_s, u"verse +"_s} << QString();
    // On the information panel a blank screen leads to Skip, with no panel switch.
    QTest::newRow("blank, information panel")
        << false << true << -1 << 2 << true << QStringList {u"skip"_s} << QString();
    QTest::newRow("scripture on the screen") << false << true << int(ContentKind::Scripture) << 0 << true
                                             << QStringList {u"switch 1"_s, u"verse +"_s} << QString();
    // With buttons off the rotation cannot be skipped, and the refusal names the rotation.
    QTest::newRow("rotation stopped") << false << true << int(ContentKind::RotationVerse) << 2 << false
                                      << QStringList {} << u"The rotation is not running."_s;
    QTest::newRow("event, rotation running")
        << false << true << int(ContentKind::CalendarEvent) << 2 << true << QStringList {u"skip"_s} << QString();
    QTest::newRow("message on the screen") << false << true << int(ContentKind::Message) << 2 << true << QStringList {}
                                           << u"What is on the screen has no next part."_s;
    // The switch happens before Cycle refuses, so it is logged even though nothing moved.
    QTest::newRow("Cycle disabled") << false << true << song << 0 << false << QStringList {u"switch 0"_s}
                                    << u"Cycle cannot act now."_s;
}

// Next follows the service order while it is open, else what is on the screen, else the panel the operator has
// open; each refusal says why.
void tst_OperatorCommands::next()
{
    QFETCH(bool, service);
    QFETCH(bool, songChosen);
    QFETCH(int, shown);
    QFETCH(int, panel);
    QFETCH(bool, buttonsOn);
    QFETCH(QStringList, log);
    QFETCH(QString, refusal);
    Fixture f;
    if (songChosen)
        f.choose(1);
    // -1 leaves the screen as the fixture started; any other value shows part 1 of that kind.
    if (shown >= 0)
        f.dispatcher.ProjectionChange(1, ContentKind(shown));
    f.serviceOpen = service;
    f.console.panel = Panel(panel);
    f.console.buttonsOn = buttonsOn;
    // Clears the setup's entries so only the command's own requests are compared.
    f.console.log.clear();
    const CommandResult result = f.commands.next();
    QCOMPARE(f.console.log, log);
    // done() must be true exactly when the row expects no refusal.
    QCOMPARE(result.done(), refusal.isEmpty());
    QCOMPARE(result.reason, refusal);

    // Every controller's Previous steps the open order back, and says so at its beginning.
    if (service) {
        // The back step now returns false, and previous() must report that as the start of the
        // order.
        f.serviceMoves = false;
        const CommandResult back = f.commands.previous();
        QCOMPARE(back.reason, u"The service order is at its beginning."_s);
    }
}

// Previous goes back along the parts of the song shown, whatever showed them; a new song starts a new trail.
void tst_OperatorCommands::previousWalksBackTheSongsParts()
{
    Fixture f;
    f.choose(1);
    QVERIFY(f.commands.showPart(PartKind::Verse, 1).done());
    QVERIFY(f.commands.showPart(PartKind::Chorus, 1).done());
    // Goes past the commands. The trail must still record V2, so Previous yields C1 and then V1,
    // and a third Previous is refused.
    f.dispatcher.ProjectionChange(2, ContentKind::SongVerse); // the panel's own Cycle, say
    f.console.log.clear();
    QVERIFY(f.commands.previous().done());
    QVERIFY(f.commands.previous().done());
    QCOMPARE(f.console.log, (QStringList {u"show C1"_s, u"show V1"_s}));
    QCOMPARE(f.commands.previous().reason, u"No earlier part of this song was shown."_s);

    // A new song drops the old trail: after one part of it, nothing earlier exists.
    f.choose(2);
    QVERIFY(f.commands.showPart(PartKind::Verse, 2).done());
    QCOMPARE(f.commands.previous().reason, u"No earlier part of this song was shown."_s);
}

void tst_OperatorCommands::previousOfOtherContent_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("refusal");
    // Scripture steps back a verse on the scripture panel, switching to it first.
    QTest::newRow("scripture") << int(ContentKind::Scripture) << QStringList {u"switch 1"_s, u"verse -"_s} << QString();
    QTest::newRow("blank") << -1 << QStringList {} << u"What is on the screen has no previous part."_s;
    QTest::newRow("event") << int(ContentKind::CalendarEvent) << QStringList {}
                           << u"What is on the screen has no previous part."_s;
}

void tst_OperatorCommands::previousOfOtherContent()
{
    QFETCH(int, shown);
    QFETCH(QStringList, log);
    QFETCH(QString, refusal);
    Fixture f;
    // A blank row calls HideAllText so the screen is explicitly blank rather than merely unset.
    if (shown >= 0)
        f.dispatcher.ProjectionChange(1, ContentKind(shown));
    else
        f.dispatcher.HideAllText();
    f.console.log.clear();
    const CommandResult result = f.commands.previous();
    QCOMPARE(f.console.log, log);
    QCOMPARE(result.reason, refusal);
}

void tst_OperatorCommands::showPart_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<PartKind>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("buttonsOn");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("refusal");
    // Verse 3 exists in Amazing Grace, and the song panel is already open, so no switch is logged.
    QTest::newRow("verse from the song panel")
        << 0 << PartKind::Verse << 3 << true << QStringList {u"show V3"_s} << QString();
    QTest::newRow("chorus from elsewhere")
        << 1 << PartKind::Chorus << 1 << true << QStringList {u"switch 0"_s, u"show C1"_s} << QString();
    // A part the song lacks is refused before the console is touched, so the log stays empty.
    // Verse 0 is refused the same way.
    QTest::newRow("past the last verse") << 0 << PartKind::Verse << 4 << true << QStringList {}
                                         << u"The song has no V4."_s;
    QTest::newRow("no chorus 2") << 0 << PartKind::Chorus << 2 << true << QStringList {} << u"The song has no C2."_s;
    QTest::newRow("verse 0") << 0 << PartKind::Verse << 0 << true << QStringList {} << u"The song has no V0."_s;
    // The part exists but act() refuses, and the reason comes from the button state.
    QTest::newRow("buttons off") << 0 << PartKind::Verse << 1 << false << QStringList {}
                                 << u"The part buttons cannot act now."_s;
}

void tst_OperatorCommands::showPart()
{
    QFETCH(int, panel);
    QFETCH(PartKind, kind);
    QFETCH(int, number);
    QFETCH(bool, buttonsOn);
    QFETCH(QStringList, log);
    QFETCH(QString, refusal);
    Fixture f;
    f.choose(1);
    f.console.panel = Panel(panel);
    f.console.buttonsOn = buttonsOn;
    const CommandResult result = f.commands.showPart(kind, number);
    QCOMPARE(f.console.log, log);
    QCOMPARE(result.reason, refusal);
}

// The typed column shows how a reference is normalised before typing: lower case, colon or comma
// turned into a space, outer spaces trimmed. For example, "  1 Cor 13,4 " becomes "1 cor 13 4".
void tst_OperatorCommands::showReference_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("outcome");
    QTest::newRow("colon") << u"John 3:16"_s << QString() << u"john 3 16"_s << int(CommandResult::Outcome::Done);
    QTest::newRow("comma and spaces") << u"  1 Cor 13,4 "_s << QString() << u"1 cor 13 4"_s
                                      << int(CommandResult::Outcome::Done);
    // A non-empty problem from the box means NotFound, with the box's text as the reason.
    QTest::newRow("no such chapter") << u"John 99:1"_s << u"John has 21 chapters."_s << u"john 99 1"_s
                                     << int(CommandResult::Outcome::NotFound);
}

// A reference from a phone or another program is typed into the quick-select box as the operator would; the
// box's own reason comes back when it selects nothing.
void tst_OperatorCommands::showReference()
{
    QFETCH(QString, reference);
    QFETCH(QString, problem);
    QFETCH(QString, typed);
    QFETCH(int, outcome);
    Fixture f;
    f.console.referenceProblem = problem;
    const CommandResult result = f.commands.showReference(reference);
    QCOMPARE(int(result.outcome), outcome);
    QCOMPARE(result.reason, problem);
    // The scripture panel is always opened and the reference typed; "show verse" follows only when
    // the box raised no problem.
    QStringList log {u"switch 1"_s, u"type "_s + typed};
    if (problem.isEmpty())
        log << u"show verse"_s;
    QCOMPARE(f.console.log, log);
}

// The fake console has no widgets, so a GUI-less application suffices.
QTEST_GUILESS_MAIN(tst_OperatorCommands)
#include "tst_OperatorCommands.moc"
