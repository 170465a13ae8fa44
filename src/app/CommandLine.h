#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for before the program starts: --help and --version answer at once, without a
// display, a window or a data folder; everything else (the word "FAST", Qt's own options) is left to the run.
struct CommandLineRequest {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    QString output; // printed on standard output for Help and Version
};

// arguments[0] is the program as it was called.
CommandLineRequest readCommandLine(const QStringList& arguments);
