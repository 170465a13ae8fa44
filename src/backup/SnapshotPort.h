#pragma once

#include <QString>

// The changes that rewrite many data files at once; each takes a snapshot of what it may touch first.
enum class SnapshotAction {
    SongImport,
    SongRename,
    SongDelete,
    LibraryRebuild,
    HymnalSettings,
    CalendarImport,
    PeriodicEvents,
    ThemeDelete,
    Restore,
    ShippedMerge,
};

// What a big change calls at its start. The change goes on whatever happens here: a snapshot that cannot be
// taken is reported by the port, never a reason to refuse the operator's work.
class SnapshotPort {
public:
    virtual ~SnapshotPort() = default;
    // detail: what the action is about, in the operator's words ("40 songs", "\"Amazing Grace\""); the Restore
    // list shows it after the action's name. Empty: the action's name alone.
    virtual void before(SnapshotAction action, const QString& detail) = 0;
};

// The hook's one line; nothing happens where no snapshots are wired (tests, tools).
inline void snapshotBefore(SnapshotPort* port, SnapshotAction action, const QString& detail = {})
{
    if (port)
        port->before(action, detail);
}
