// The shipped library in a temporary documents folder, as the import benchmarks start from it: the 51 hymns
// unpacked and loaded, their index and record files kept so that every run can begin from them again.
#pragma once

#include "base/DataFolders.h"
#include "base/ErrorReport.h"
#include "base/Progress.h"
#include "base/SettingsStore.h"
#include "base/TextLines.h"
#include "songs/modSongBook.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

struct ShippedLibrary {
    QTemporaryDir dir;
    DataFolders folders;
    std::unique_ptr<SettingsStore> settings;
    SilentMessages messages;
    std::unique_ptr<modSongBook> book;
    QSet<QString> shipped;
    QByteArray index, records;
    // The files a benchmark drops into the inbox: name and bytes.
    std::vector<std::pair<QString, QByteArray>> inbox;

    ShippedLibrary()
    {
        using namespace Qt::StringLiterals;
        qputenv("VERSALUM_DOCUMENTS", QFile::encodeName(dir.path()));
        folders.ProgramFolder = QStringLiteral(VERSALUM_SOURCE_DATA) + u"/"_s;
        folders.layOut();
        folders.SetFileNames();
        settings = std::make_unique<SettingsStore>(dir.path() + u"/settings.ini"_s);
        QFile::copy(folders.ProgramFolder + u"filesV2"_s, folders.CommonSongFolder + u"filesV2.zip"_s);
        reload();
        const QStringList names = QDir(folders.CommonSongFolder).entryList({u"*.txt"_s}, QDir::Files);
        shipped = QSet<QString>(names.begin(), names.end());
        index = TextLines::readBytes(book->songIndexFile());
        records = TextLines::readBytes(book->songDataFile());
    }
    void reload()
    {
        book = std::make_unique<modSongBook>(folders, *settings, messages);
        NoProgress none;
        book->ReadSongLibrary(none);
    }
    // The song files, index and records as shipped again; the caller fills the inbox and reloads.
    void restoreShipped() const
    {
        using namespace Qt::StringLiterals;
        for (const QString& name : QDir(folders.CommonSongFolder).entryList({u"*.txt"_s}, QDir::Files)) {
            if (!shipped.contains(name))
                QFile::remove(folders.CommonSongFolder + name);
        }
        TextLines::writeBytes(book->songIndexFile(), index);
        TextLines::writeBytes(book->songDataFile(), records);
    }
};
