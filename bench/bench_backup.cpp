// Snapshots: one of a 2,000-song library (goal 0.5 s), the share the change waits for (the files read on its
// thread), and the floor: every byte read and written once into one file, without compression.
#include "backup/Snapshots.h"
#include "base/DataFolders.h"
#include "base/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

struct Library {
    QTemporaryDir dir;
    DataFolders folders;
    int changes = 0;

    explicit Library(int count)
    {
        qputenv("VERSALUM_DOCUMENTS", QFile::encodeName(dir.path()));
        folders.ProgramFolder = dir.path() + u"/program/"_s;
        folders.layOut();
        QStringList index;
        unsigned seed = 11;
        const QStringList words {u"grace"_s, u"mercy"_s, u"glory"_s, u"holy"_s, u"lord"_s, u"praise"_s, u"love"_s,
            u"light"_s, u"king"_s, u"peace"_s, u"joy"_s, u"faith"_s, u"hope"_s, u"river"_s, u"morning"_s, u"lamb"_s};
        for (int i = 1; i <= count; ++i) {
            const QString title = u"Song %1"_s.arg(i);
            QStringList lines {title};
            for (int v = 1; v <= 4; ++v) {
                for (int l = 0; l < 4; ++l) {
                    QString line = l == 0 ? QString::number(v) + u". "_s : QString();
                    for (int w = 0; w < 6; ++w) {
                        seed = seed * 1103515245u + 12345u;
                        line += (w ? u" "_s : QString()) + words[(seed >> 16) % words.size()];
                    }
                    lines << line;
                }
                lines << QString();
            }
            TextLines::write(folders.CommonSongFolder + u"song_%1.txt"_s.arg(i, 5, 10, QChar(u'0')), lines);
            index << title + u"\t["_s + QString::number(i) + u",0,0,G]"_s;
        }
        TextLines::write(folders.SongBookFolder + u"songV2.dta"_s, index);
        TextLines::write(folders.SongBookFolder + u"book.dta"_s, {u"One"_s, u"Two"_s, u"Three"_s});
        QFile records(folders.SongBookFolder + u"songdatabase.dta"_s);
        if (records.open(QIODevice::WriteOnly))
            records.write(QByteArray(272 * count, ' '));
        TextLines::write(folders.ProgramDataFolder + u"favorites.txt"_s, {u"Song 1"_s, u"Song 2"_s});
    }

    // One song changed, as by the action before the last snapshot: an unchanged state is not saved again.
    void change() { TextLines::write(folders.CommonSongFolder + u"song_00001.txt"_s, {QString::number(++changes)}); }
};

Library& library2000()
{
    static Library lib(2000);
    return lib;
}

void BM_Snapshot_2000(benchmark::State& state)
{
    Library& lib = library2000();
    Snapshots store(lib.folders);
    qint64 bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lib.change();
        state.ResumeTiming();
        const Snapshots::Result result = store.take(SnapshotAction::SongImport);
        if (result.outcome != Snapshots::Outcome::Written) {
            state.SkipWithError(qPrintable(u"no snapshot was written: "_s + result.message));
            break;
        }
        bytes = QFileInfo(store.folder() + result.fileName).size();
    }
    state.counters["zip_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_Snapshot_2000)->Unit(benchmark::kMillisecond);

// What the change waits for: the files read and hashed on its own thread; the zip is written on another.
void BM_SnapshotCapture_2000(benchmark::State& state)
{
    Library& lib = library2000();
    Snapshots store(lib.folders);
    for (auto _ : state) {
        state.PauseTiming();
        lib.change();
        state.ResumeTiming();
        Snapshots::Capture capture;
        const Snapshots::Result result = store.capture(SnapshotAction::SongImport, capture);
        if (result.outcome != Snapshots::Outcome::Ready) {
            state.SkipWithError("nothing was captured");
            break;
        }
        benchmark::DoNotOptimize(capture.files.data());
    }
}
BENCHMARK(BM_SnapshotCapture_2000)->Unit(benchmark::kMillisecond);

// The least a snapshot can do: read every file and write the bytes once into one file.
void BM_Floor_Snapshot_2000(benchmark::State& state)
{
    Library& lib = library2000();
    const QString target = lib.dir.path() + u"/floor.bin"_s;
    const QList<QString> folders {lib.folders.CommonSongFolder, lib.folders.SongBookFolder};
    for (auto _ : state) {
        QFile out(target);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (const QString& folder : folders) {
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                QFile in(folder + name);
                if (in.open(QIODevice::ReadOnly))
                    out.write(in.readAll());
            }
        }
        out.close();
    }
}
BENCHMARK(BM_Floor_Snapshot_2000)->Unit(benchmark::kMillisecond);

} // namespace
