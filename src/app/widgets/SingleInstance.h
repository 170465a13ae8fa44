#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running copy per user. The first copy holds a lock file and listens on a local socket in a folder
// only its user may enter; a second copy finds the lock, asks the first to raise its console and ends.
// The listener accepts only the fixed request from a peer running as the same user.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The folder for the lock and the socket; created user-only when missing.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder for this program ($XDG_RUNTIME_DIR/versalum or the platform's kin).
    static QString defaultFolder();

    // True when this is the only running copy (it then listens); false when another copy runs.
    bool claim();
    // Asks the running copy to raise its console; true when the request was delivered.
    bool askToRaise(int timeoutMs = 2000);

    static inline const QByteArray RaiseRequest = QByteArrayLiteral("raise\n");

signals:
    void raiseRequested();

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
