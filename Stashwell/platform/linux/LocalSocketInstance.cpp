#include "platform/linux/LocalSocketInstance.h"

#include "platform/linux/InstanceMessage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace stashwell {
namespace {

const QByteArray okReply = QByteArrayLiteral("ok\n");
constexpr int connectTimeoutMs = 1000;
constexpr int replyTimeoutMs = 10000;  // the running instance may be busy opening its history

void drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

}  // namespace

LocalSocketInstance::LocalSocketInstance(QString runtimeFolder, std::chrono::milliseconds patience,
                                         QObject* parent)
    : SingleInstance(parent), folder_(std::move(runtimeFolder)), patience_(patience) {}

LocalSocketInstance::~LocalSocketInstance() {
    if (server_) server_->close();  // also removes the socket file
    if (lockFd_ >= 0) ::close(lockFd_);
}

QString LocalSocketInstance::socketPath() const {
    return QDir(folder_).filePath(QStringLiteral("stashwell.socket"));
}

bool LocalSocketInstance::isPrivateFolder(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

long LocalSocketInstance::peerUid(qintptr socketDescriptor) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return -1;
    return long(credentials.uid);
}

Result<SingleInstance::Claim> LocalSocketInstance::claim(const QStringList& links) {
    if (server_) return Claim::primary;
    if (!isPrivateFolder(folder_)) return PlatformError{QStringLiteral("no private runtime folder")};
    // Whoever holds the lock is the running instance. The kernel drops the
    // lock when that process ends, however it ends, so a socket file left
    // behind by a crash can be told from a live one.
    const QByteArray lockPath = QFile::encodeName(QDir(folder_).filePath(QStringLiteral("stashwell.lock")));
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) {
        const int error = errno;
        return PlatformError{QStringLiteral("open the lock file: ") + qt_error_string(error), error};
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = lock;
        QLocalServer::removeServer(socketPath());
        if (const Result<void> listening = listen(); !listening) return listening.error();
        return Claim::primary;
    }
    ::close(lock);
    // The running instance may be starting up and not listening yet.
    QDeadlineTimer deadline(patience_);
    while (true) {
        const Result<Handover> handover = handOver(links);
        if (!handover) return handover.error();
        if (*handover == Handover::delivered) return Claim::handedOver;
        if (deadline.hasExpired())
            return PlatformError{QStringLiteral("the running instance does not answer")};
        QThread::msleep(50);
    }
}

Result<LocalSocketInstance::Handover> LocalSocketInstance::handOver(const QStringList& links) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(connectTimeoutMs)) return Handover::noInstance;
    // Only an instance of our own user is told anything.
    if (peerUid(socket.socketDescriptor()) != long(::getuid()))
        return PlatformError{QStringLiteral("the instance listening runs as another user")};
    QStringList acceptable;
    for (const QString& link : links) {
        if (InstanceMessage::isAcceptableLink(link)) acceptable.append(link);
    }
    // A launch whose links are all unusable still brings the running one forward.
    const std::optional<QByteArray> message =
        InstanceMessage::encode(acceptable.mid(0, InstanceMessage::maxLinks));
    if (!message) return PlatformError{QStringLiteral("the links cannot be sent")};
    if (socket.write(*message) != message->size() || !socket.waitForBytesWritten(replyTimeoutMs))
        return PlatformError{QStringLiteral("send: ") + socket.errorString()};
    QByteArray reply;
    while (reply.size() < okReply.size() && socket.waitForReadyRead(replyTimeoutMs))
        reply += socket.readAll();
    if (reply != okReply) return PlatformError{QStringLiteral("the running instance did not confirm")};
    return Handover::delivered;
}

Result<void> LocalSocketInstance::listen() {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath())) {
        const PlatformError failed{QStringLiteral("listen: ") + server->errorString()};
        delete server;
        return failed;
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &LocalSocketInstance::accept);
    return Result<void>::success();
}

void LocalSocketInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (peerUid(socket->socketDescriptor()) != long(::getuid())) {
            drop(socket);
            continue;
        }
        auto* timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, [socket] { drop(socket); });
        timeout->start(receiveTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket); });
        if (socket->bytesAvailable() > 0) receive(socket);
    }
}

void LocalSocketInstance::receive(QLocalSocket* socket) {
    QByteArray received = socket->property("received").toByteArray();
    received += socket->read(InstanceMessage::maxBytes + 1 - received.size());
    if (InstanceMessage::isInvalid(received)) {
        drop(socket);
        return;
    }
    socket->setProperty("received", received);
    const std::optional<InstanceMessage> message = InstanceMessage::decode(received);
    if (!message) return;
    socket->write(okReply);
    socket->flush();
    socket->disconnectFromServer();
    if (message->links.isEmpty())
        emit reopenRequested();
    else
        emit linksReceived(message->links);
}

}  // namespace stashwell
