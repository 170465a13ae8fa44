/*
 * Shared helpers for the fuzz targets: a one-time Qt set-up whose message handler drops every
 * message short of a fatal one, the split of an input into a case number and the remaining bytes,
 * property checks that abort, and temporary folders. Folders builds its folders and settings file
 * once per fixture, and clearData empties the data folder between inputs.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

namespace {
// Warnings and debug output are ignored; a fatal message is still printed and then aborts, so
// libFuzzer keeps the input that caused it.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        std::abort();
    }
}
} // namespace

void init(int* argc, char*** argv)
{
    // Static, so the application object is built on the first call and lives for the whole
    // process.
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
}

Choice choose(const uint8_t* data, size_t size, int count)
{
    // An empty input gives the default Choice: case 0 with no bytes.
    if (size == 0)
        return {};
    // Example: a first byte of 7 with a count of 3 gives pick 1, and the rest is every byte after
    // it.
    return {int(data[0] % count), bytes(data + 1, size - 1)};
}

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

int Messages::show(Icon icon, const QString& text, Buttons buttons, const QString& title)
{
    // Only the answer matters; keeping every text would grow for the whole run.
    const int answer = RecordingMessages::show(icon, text, buttons, title);
    shown.clear();
    return answer;
}

Folders::Folders()
{
    folders.ProgramFolder = dir.path() + QStringLiteral("/program/");
    folders.ProgramDataFolder = dir.path() + QStringLiteral("/data/");
    QDir().mkpath(folders.ProgramFolder);
    QDir().mkpath(folders.ProgramDataFolder);
    // The settings file sits beside the data folder, not in it, so clearData leaves it alone.
    settings = std::make_unique<SettingsStore>(dir.path() + QStringLiteral("/settings.ini"));
}

void Folders::clearData() const
{
    QDir data(folders.ProgramDataFolder);
    // Only files directly in the folder are removed; subfolders and their contents stay.
    for (const QString& name : data.entryList(QDir::Files))
        data.remove(name);
}

} // namespace Fuzz
