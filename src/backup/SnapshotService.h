#pragma once

#include "backup/SnapshotPort.h"
#include "backup/Snapshots.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

class UserMessages;

// The program's snapshot port: the files are read at once, on the caller's thread, so the change may go on as
// soon as before() returns; the zip is written on a thread of its own. A skip for want of space and a
// failed write are told through the messages, once each.
class SnapshotService : public QObject, public SnapshotPort {
    Q_OBJECT
public:
    SnapshotService(Snapshots& store, UserMessages& messages, QObject* parent = nullptr);
    ~SnapshotService() override;

    void before(SnapshotAction action, const QString& detail) override;
    // Until every snapshot taken is on disk (listing, restoring, closing); tells of failed writes.
    void waitForWrites();
    Snapshots& store() { return m_store; }

private:
    void reportFailures();

    Snapshots& m_store;
    UserMessages& m_messages;
    QMutex m_mutex;
    QStringList m_failures;
    QThreadPool m_writer; // one thread: snapshots are written in the order they were taken
};
