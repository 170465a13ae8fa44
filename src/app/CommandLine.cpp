/*
 * Reads the arguments before any window or data folder exists and decides whether to print help,
 * print the version, or run. readCommandLine registers only the help and version options and lets
 * every other argument pass. It fills a CommandLineRequest whose output comes from helpText or
 * versionText. The default request is Run with empty output.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString versionText()
{
    return u"Versalum "_s + QStringLiteral(VERSALUM_VERSION) + u'\n';
}

QString helpText(const QString& program)
{
    return u"Usage: "_s + program
        + u" [FAST]\n"
          u"Shows songs, Bible verses and announcements on the church projector.\n"
          u"\n"
          u"  FAST           start without waiting for the monitors (the only word on the line)\n"
          u"  -h, --help     print this help and exit\n"
          u"  -v, --version  print the version and exit\n"
          u"\n"
          u"Environment:\n"
          u"  VERSALUM_DOCUMENTS       the folder under which the data folders are made\n"
          u"                           (default: the desktop's documents folder)\n"
          u"  VERSALUM_PROGRAM_FOLDER  the folder holding the default files\n"
          u"                           (default: the program's own folder)\n"
          u"\n"
          u"The manual opens from Help in the console's menu; see also versalum(1).\n"_s;
}

} // namespace

CommandLineRequest readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's own single-dash options ("-reverse", "-platform") must not read as a row of short options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // "?" is a third name for help, so -? prints the help as well.
    const QCommandLineOption help(QStringList {u"h"_s, u"help"_s, u"?"_s});
    const QCommandLineOption version(QStringList {u"v"_s, u"version"_s});
    parser.addOption(help);
    parser.addOption(version);
    // Unknown options are not an error here: QApplication takes its own, the console reads the rest.
    parser.parse(arguments);

    CommandLineRequest request;
    // When both options are given, help wins and the version is not printed.
    if (parser.isSet(help)) {
        // The usage line names the program by its file name, without its folder. An empty argument
        // list falls back to "versalum".
        const QString program = arguments.isEmpty() ? u"versalum"_s : QFileInfo(arguments.first()).fileName();
        request = {CommandLineRequest::Action::Help, helpText(program)};
    } else if (parser.isSet(version)) {
        request = {CommandLineRequest::Action::Version, versionText()};
    }
    return request;
}
