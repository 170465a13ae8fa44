#include "app/widgets/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif

using namespace Qt::StringLiterals;

namespace {
QString socketPath(const QString& folder)
{
    return folder + u"/versalum.socket"_s;
}

// The peer must run as our own user; where the platform cannot tell, the user-only folder guards the socket.
bool peerIsOwnUser(QLocalSocket* socket)
{
#ifdef Q_OS_LINUX
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}
} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + u"/versalum-"_s + qEnvironmentVariable("USER");
    return base + u"/versalum"_s;
}

bool SingleInstance::claim()
{
    QDir().mkpath(m_folder);
#ifdef Q_OS_UNIX
    // A folder someone else made is no place for our socket: run without the guard rather than trust it.
    if (QFileInfo(m_folder).ownerId() != ::getuid())
        return true;
#endif
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_lock = std::make_unique<QLockFile>(m_folder + u"/versalum.lock"_s);
    // A lock left by a copy that crashed is taken over: QLockFile sees that its process is gone.
    if (!m_lock->tryLock(0))
        return false;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath(m_folder)); // a socket left behind by a crashed copy
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    m_server->listen(socketPath(m_folder)); // without the listener the program still runs; only raising fails
    return true;
}

bool SingleInstance::askToRaise(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(m_folder));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(RaiseRequest);
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return written;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsOwnUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket)
{
    // Only the one fixed request is understood; anything longer or different ends the conversation.
    if (socket->bytesAvailable() < RaiseRequest.size())
        return;
    const QByteArray request = socket->read(RaiseRequest.size());
    const bool valid = request == RaiseRequest && socket->bytesAvailable() == 0;
    socket->disconnectFromServer();
    if (valid)
        emit raiseRequested();
}
