#include "app/widgets/FontSubstitutes.h"
#include "app/widgets/SingleInstance.h"
#include "app/widgets/VersalumApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Versalum"));
    QApplication::setOrganizationName(QStringLiteral("Orvanel"));
    QApplication::setQuitOnLastWindowClosed(false); // the end of the run is decided by start-up and shutdown

    SingleInstance guard(SingleInstance::defaultFolder());
    if (!guard.claim()) {
        guard.askToRaise();
        return 0;
    }

    registerFontSubstitutes();
    // The program folder may be pointed elsewhere for tests of the default files.
    VersalumApp versalum(qEnvironmentVariable("VERSALUM_PROGRAM_FOLDER"));
    versalum.listenTo(guard);
    if (versalum.start() == modMain::Outcome::Ended)
        return 0;
    return app.exec();
}
