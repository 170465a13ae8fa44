#include "app/CommandLine.h"
#include "app/KillDrill.h"
#include "app/widgets/FontSubstitutes.h"
#include "app/widgets/SingleInstance.h"
#include "app/widgets/VersalumApp.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {
// A run that nobody watches (the kill drill's restarts) must not wait on a message, such as the import's
// summary: each box is written to the error output and answered with its default button.
void answerMessagesUnattended(QApplication& app)
{
    auto* timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, &app, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "message: %s\n", qPrintable(box->text()));
            QAbstractButton* button = box->defaultButton();
            if (!button)
                button = box->escapeButton();
            if (button)
                button->click();
            else
                box->accept();
        }
    });
    timer->start(50);
}
// The usual soft limit of 1,024 open files is soon reached by a network client opening connections to the
// remote; the hard limit is what the system allows this program, and the remote keeps a reserve below it.
void raiseOpenFileLimit()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t wanted = std::min<rlim_t>(limit.rlim_max, 65536);
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}
} // namespace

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

    raiseOpenFileLimit();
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
    if (KillDrill::quitAfterStart())
        answerMessagesUnattended(app);
    registerFontSubstitutes();
    // The program folder may be pointed elsewhere for tests of the default files.
    VersalumApp versalum(qEnvironmentVariable("VERSALUM_PROGRAM_FOLDER"));
    versalum.listenTo(guard);
    if (versalum.start() == modMain::Outcome::Ended || KillDrill::quitAfterStart())
        return 0;
    return app.exec();
}
