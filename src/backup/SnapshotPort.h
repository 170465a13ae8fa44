#pragma once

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
    virtual void before(SnapshotAction action) = 0;
};

// The hook's one line; nothing happens where no snapshots are wired (tests, tools).
inline void snapshotBefore(SnapshotPort* port, SnapshotAction action)
{
    if (port)
        port->before(action);
}
