/*
 * Checks that readCommandLine turns the arguments into Run, Help or Version, and that it gives
 * output text for Help and Version but not for Run. A second test starts the built executable with
 * --help or --version, no display variables and every folder inside an empty temporary home. It
 * expects a normal exit with code 0, the expected text on standard output, and a home that is
 * still empty afterwards.
 */
#include "app/CommandLine.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using Action = CommandLineRequest::Action;

class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    void request_data();
    void request();
    void answersWithoutDisplayOrFolders_data();
    void answersWithoutDisplayOrFolders();
};

void tst_CommandLine::request_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::newRow("nothing") << QStringList {u"versalum"_s} << Action::Run;
    // FAST is not an option that answers, so the program runs.
    QTest::newRow("FAST") << QStringList {u"versalum"_s, u"FAST"_s} << Action::Run;
    QTest::newRow("--help") << QStringList {u"versalum"_s, u"--help"_s} << Action::Help;
    QTest::newRow("-h") << QStringList {u"versalum"_s, u"-h"_s} << Action::Help;
    QTest::newRow("--version") << QStringList {u"versalum"_s, u"--version"_s} << Action::Version;
    QTest::newRow("-v") << QStringList {u"versalum"_s, u"-v"_s} << Action::Version;
    // With both options given, help is chosen whatever their order.
    QTest::newRow("help wins") << QStringList {u"versalum"_s, u"--version"_s, u"--help"_s} << Action::Help;
    // Qt's own options pass through to the application object, and are not read letter by letter.
    QTest::newRow("Qt's -reverse holds a v") << QStringList {u"versalum"_s, u"-reverse"_s} << Action::Run;
    // Qt's -platform takes the next argument as its value, and the --version after them is still
    // read.
    QTest::newRow("after Qt's options") << QStringList {u"versalum"_s, u"-platform"_s, u"xcb"_s, u"--version"_s}
                                        << Action::Version;
    // An unknown option does not stop the reading; the later -h still asks for help.
    QTest::newRow("unknown option, then help") << QStringList {u"versalum"_s, u"--bogus"_s, u"-h"_s} << Action::Help;
}

void tst_CommandLine::request()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    const CommandLineRequest request = readCommandLine(arguments);
    QCOMPARE(request.action, action);
    // Only Run has no text to print.
    QCOMPARE(request.output.isEmpty(), action == Action::Run);
}

void tst_CommandLine::answersWithoutDisplayOrFolders_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("expected");
    // The expected version comes from the same build definition as the program's.
    QTest::newRow("--version") << u"--version"_s << QStringList {u"Versalum "_s + QStringLiteral(VERSALUM_VERSION)};
    QTest::newRow("--help") << u"--help"_s
                            << QStringList {u"Usage: versalum [FAST]"_s, u"--version"_s, u"VERSALUM_DOCUMENTS"_s,
                                   u"VERSALUM_PROGRAM_FOLDER"_s};
}

// The real program, with no display and every folder it could touch pointed into an empty one.
void tst_CommandLine::answersWithoutDisplayOrFolders()
{
    QFETCH(QString, option);
    QFETCH(QStringList, expected);
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no display variables, the program can answer only if it prints before starting any
    // window system.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // Each place the program might write to lies under the temporary home.
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.insert(u"XDG_RUNTIME_DIR"_s, home.filePath(u"runtime"_s));
    environment.insert(u"VERSALUM_DOCUMENTS"_s, home.filePath(u"documents"_s));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VERSALUM_EXECUTABLE), {option});
    // The run fails if the program has not ended within 30 seconds.
    QVERIFY(program.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    for (const QString& text : expected)
        QVERIFY2(output.contains(text), qPrintable(output));
    // Hidden entries count too, so neither settings nor runtime files may have been created.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// No widgets are needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
