// The program under test for the browser test: the real console (on a small song library and the shipped Bible)
// with the remote switched on, PIN 2468. It prints "ready <port>", then takes lines on its standard input:
// "click V1" presses that part button on the console ("click Back0" blanks), "shown" prints what the projection
// shows. Verse 1 is four lines and the chorus three, as hymns are: the stage fits both.
#include "ConsoleFixture.h"
#include "app/widgets/RemoteLink.h"
#include "remote/server/RemoteServer.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ConsoleFixture f;
    f.library.add(u"Amazing Grace"_s, {101, 0, 0}, 3, 1);
    f.library.entries[0].verses[0] = u"Amazing Grace verse 1, how sweet the sound\r\nthat saved a wretch like me.\r\n"
                                     u"I once was lost, but now am found,\r\nwas blind, but now I see.\r\n"_s;
    f.library.entries[0].choruses[0] = u"Amazing Grace chorus 1, my chains are gone,\r\nI've been set free;\r\n"
                                       u"my God, my Saviour has ransomed me.\r\n"_s;
    f.start(true, true);
    f.song().lstTitle->setCurrentRow(0);
    RemoteLink link(f.store, f.dispatcher);
    link.attach(*f.console, shippedBible(), *f.navigation, f.information);
    RemoteSettings settings;
    settings.enabled = true;
    settings.port = 0;
    settings.listenAddress = u"127.0.0.1"_s;
    settings.setPin(u"2468"_s);
    const QString problem = link.applySettings(settings);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    std::printf("ready %d\n", int(link.server().port()));
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        for (const QString& line : QString::fromUtf8(buffer, int(n)).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u"click "_s)) {
                const QString part = line.mid(6).trimmed();
                auto* button = f.console->findChild<ThemedButton*>(u"cmd"_s + part);
                if (button)
                    button->click();
                std::printf("%s\n", button ? "ok" : "no such button");
            } else if (line.trimmed() == u"shown") {
                const ProjectionShown& s = f.dispatcher.shown();
                const QString what = s.blank            ? u"blank"_s
                    : s.kind == ContentKind::SongVerse  ? u"V"_s + QString::number(s.part)
                    : s.kind == ContentKind::SongChorus ? u"C"_s + QString::number(s.part)
                                                        : s.title;
                std::printf("%s\n", qPrintable(what));
            }
            std::fflush(stdout);
        }
    });
    return app.exec();
}
