#pragma once

#include "../songs/SongFixture.h"

#include <QDateTime>
#include <QDir>
#include <QHash>

using namespace Qt::StringLiterals;

// The clock of the tests: a Sunday noon.
inline const QDateTime Now(QDate(2026, 12, 13), QTime(12, 0));

// A program data set on the fixture's folders, and the files no snapshot may touch.
struct DataSet : SongLibraryFixture {
    QString data() const { return folders.ProgramDataFolder; }
    QString backups() const { return data() + u"Backups/"_s; }

    DataSet()
    {
        threeSongs();
        // Windows-1252 and CR LF as the files really are.
        writeFile(common() + u"cafe.txt"_s, "Caf\xe9 Song\r\n1. Caf\xe9\r\n");
        writeFile(songBook() + u"songdatabase.dta"_s, QByteArray(272 * 4, '\x01'));
        writeFile(songBook() + u"lyrics.dta"_s, "search file\r\n");
        writeFile(data() + u"favorites.txt"_s, "Amazing Grace\r\nIt Is Well\r\n");
        writeFile(data() + u"calendar.dta"_s, "12/25/2026|Carols\r\n12/31/2026|Watch night\r\n");
        writeFile(data() + u"Blue$.pal"_s, "1\r\n2\r\n");
        writeFile(data() + u"verses.vrs"_s, "John 3:16|For God so loved\r\n");
        writeFile(data() + u"keys.txt"_s, "keys\r\n");
    }

    // Every data file by its path, as bytes.
    QHash<QString, QByteArray> files() const
    {
        QHash<QString, QByteArray> all;
        for (const QString& folder : {common(), songBook(), data()})
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                all.insert(folder + name, readFile(folder + name));
        return all;
    }
    QStringList snapshotNames() const { return QDir(backups()).entryList({u"*.zip"_s}, QDir::Files, QDir::Name); }
};
