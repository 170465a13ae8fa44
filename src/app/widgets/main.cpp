#include "app/CommandLine.h"
#include "app/KillDrill.h"
#include "app/widgets/FontSubstitutes.h"
#include "app/widgets/SingleInstance.h"
#include "app/widgets/VersalumApp.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // --help and --version answer before the application object exists: no display is needed, no window
    // opens and no data folder or lock is made.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineRequest request = readCommandLine(arguments);
    if (request.action != CommandLineRequest::Action::Run) {
        std::fputs(request.output.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Versalum"_s);
    QApplication::setOrganizationName(u"Orvanel"_s);
    QApplication::setQuitOnLastWindowClosed(false); // the end of the run is decided by start-up and shutdown
    // Ties the windows to the installed menu entry and its icon; without an installed icon the windows keep
    // the desktop's default.
    QGuiApplication::setDesktopFileName(u"versalum"_s);
    QApplication::setWindowIcon(QIcon::fromTheme(u"versalum"_s));

    SingleInstance guard(SingleInstance::defaultFolder());
    if (!guard.claim()) {
        guard.askToRaise();
        return 0;
    }

    KillDrill::installFromEnvironment();
    registerFontSubstitutes();
    // The program folder may be pointed elsewhere for tests of the default files.
    VersalumApp versalum(qEnvironmentVariable("VERSALUM_PROGRAM_FOLDER"));
    versalum.listenTo(guard);
    if (versalum.start() == modMain::Outcome::Ended || KillDrill::quitAfterStart())
        return 0;
    return app.exec();
}
