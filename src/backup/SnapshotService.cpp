/*
 * Turns a big change's call into a snapshot in two steps. capture() reads and hashes the files on
 * the calling thread, and a ready capture is handed by shared pointer to the one-thread pool that
 * zips it. A failed write is queued under the mutex and shown later on this object's thread. A
 * skip for low space or a failed read is shown at once.
 */
#include "backup/SnapshotService.h"

#include "base/ErrorReport.h"

#include <memory>

SnapshotService::SnapshotService(Snapshots& store, UserMessages& messages, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_messages(messages)
{
    m_writer.setMaxThreadCount(1);
}

SnapshotService::~SnapshotService()
{
    // Waits so that no queued write outlives this object or the store that its lambda uses.
    m_writer.waitForDone();
}

void SnapshotService::before(SnapshotAction action, const QString& detail)
{
    auto captured = std::make_shared<Snapshots::Capture>();
    const Snapshots::Result result = m_store.capture(action, *captured, detail);
    switch (result.outcome) {
    case Snapshots::Outcome::Ready:
        m_writer.start([this, captured] {
            const Snapshots::Result written = m_store.write(*captured);
            if (written.outcome != Snapshots::Outcome::Failed)
                return;
            {
                QMutexLocker lock(&m_mutex);
                m_failures << written.message;
            }
            // Queued, so the message box opens on this object's thread rather than on the pool's
            // thread; several failures queued before it runs are shown together.
            QMetaObject::invokeMethod(this, &SnapshotService::reportFailures, Qt::QueuedConnection);
        });
        break;
    case Snapshots::Outcome::LowSpace:
    case Snapshots::Outcome::Failed: m_messages.show(UserMessages::Icon::Exclamation, result.message); break;
    default: break;
    }
}

void SnapshotService::waitForWrites()
{
    m_writer.waitForDone();
    reportFailures();
}

void SnapshotService::reportFailures()
{
    QStringList failures;
    {
        QMutexLocker lock(&m_mutex);
        failures.swap(m_failures);
    }
    for (const QString& text : failures)
        m_messages.show(UserMessages::Icon::Exclamation, text);
}
