#pragma once

// What every fuzz target shares. A target reads one input as a file of the kind it fuzzes and lets the reader
// do its worst: a reader may refuse the input (VersalumError, a message), but must not crash, hang, leak or
// read outside its buffers.

#include "TestSupport.h"
#include "base/DataFolders.h"
#include "base/SettingsStore.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Fuzz {

// Once per process: the application object the readers expect, and Qt's warnings silenced (the inputs are
// broken on purpose; a warning per run would drown libFuzzer's own report).
void init(int* argc, char*** argv);

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The first byte of the input picks one of `count` cases (the file a multi-file reader gets the rest in).
struct Choice {
    int pick = 0;
    QByteArray rest;
};
Choice choose(const uint8_t* data, size_t size, int count);

// A property the reader must keep. A broken one aborts with the reason, so libFuzzer saves the input.
void require(bool condition, const char* what);

// Messages answer Ok (Yes to a question) and are forgotten after each input.
class Messages : public RecordingMessages {
public:
    int show(Icon icon, const QString& text, Buttons buttons = Buttons::Ok, const QString& title = {}) override;
};

// A program folder, a program data folder and a settings file, all temporary.
struct Folders {
    QTemporaryDir dir;
    DataFolders folders;
    std::unique_ptr<SettingsStore> settings;
    Messages messages;

    Folders();
    // Empties the program data folder, so an input never meets the files the one before it wrote.
    void clearData() const;
};

} // namespace Fuzz
