#pragma once

// The usual three-song library on temporary folders, put back to the same files before every input, so that
// what one input wrote (a rebuilt record file, an imported song) does not change what the next one meets.

#include "FuzzSupport.h"
#include "songs/SongFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>

class SongLibraryFuzz {
public:
    SongLibraryFuzz()
    {
        fixture.threeSongs();
        fixture.load();
        for (const QString& folder : folders()) {
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                m_baseline[path] = readFile(path);
            }
        }
    }

    // The library files as the baseline load left them; a fresh module over them.
    modSongBook& reset()
    {
        for (const QString& folder : folders()) {
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                if (!m_baseline.count(path))
                    QFile::remove(path);
            }
        }
        for (const auto& [path, bytes] : m_baseline)
            writeFile(path, bytes);
        fixture.messages.shown.clear();
        fixture.book = std::make_unique<modSongBook>(fixture.folders, *fixture.settings, fixture.messages);
        return *fixture.book;
    }

    SongLibraryFixture fixture;

private:
    QStringList folders() const { return {fixture.songBook(), fixture.common()}; }
    std::map<QString, QByteArray> m_baseline;
};
