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
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace stashwell {
namespace {

const QByteArray okReply = QByteArrayLiteral("ok\n");
constexpr int connectTimeoutMs = 1000;
constexpr int replyTimeoutMs = 10000;  // the running instance may be busy opening its history

void drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

PlatformError systemError(const QString& what, int error) {
    return {what + QStringLiteral(": ") + qt_error_string(error), error};
}

// The address of a socket file; none when the path is too long for one.
std::optional<sockaddr_un> addressOf(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(encoded.size()) >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    return address;
}

void setTimeout(int fd, int option, int milliseconds) {
    const timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    // Without the timeout a call only waits longer; nothing else depends on it.
    ::setsockopt(fd, SOL_SOCKET, option, &timeout, sizeof timeout);
}

// A descriptor that closes itself.
struct OwnedFd {
    int fd;
    explicit OwnedFd(int f) : fd(f) {}
    ~OwnedFd() {
        if (fd >= 0) ::close(fd);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    int release() { return std::exchange(fd, -1); }
};

bool sendAll(int fd, const QByteArray& data) {
    for (qsizetype sent = 0; sent < data.size();) {
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

}  // namespace

LocalSocketInstance::LocalSocketInstance(QString runtimeFolder, std::chrono::milliseconds patience,
                                         QObject* parent)
    : SingleInstance(parent), folder_(std::move(runtimeFolder)), patience_(patience) {}

LocalSocketInstance::~LocalSocketInstance() {
    if (server_) server_->close();
    if (listenFd_ >= 0) ::close(listenFd_);
    // The socket file is ours while we hold the lock; it goes before the lock does.
    if (lockFd_ >= 0) {
        ::unlink(QFile::encodeName(socketPath()).constData());
        ::close(lockFd_);
    }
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
    const Result<Claim> settled = settle(links);
    if (!settled || *settled == Claim::handedOver) return settled;
    if (const Result<void> serving = serve(); !serving) return serving.error();
    return Claim::primary;
}

// Plain system calls only: a second start runs this before the toolkit exists.
Result<SingleInstance::Claim> LocalSocketInstance::settle(const QStringList& links) {
    if (lockFd_ >= 0) return Claim::primary;
    if (!isPrivateFolder(folder_)) return PlatformError{QStringLiteral("no private runtime folder")};
    const std::optional<sockaddr_un> address = addressOf(socketPath());
    if (!address) return PlatformError{QStringLiteral("the runtime folder's path is too long for a socket")};
    // Whoever holds the lock is the running instance. The kernel drops the
    // lock when that process ends, however it ends, so a socket file left
    // behind by a crash can be told from a live one.
    const QByteArray lockPath = QFile::encodeName(QDir(folder_).filePath(QStringLiteral("stashwell.lock")));
    OwnedFd lock(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.fd < 0) return systemError(QStringLiteral("open the lock file"), errno);
    if (::flock(lock.fd, LOCK_EX | LOCK_NB) == 0) {
        // The socket is bound at once, so a later start that connects while
        // this one is still starting waits in the backlog instead of retrying.
        OwnedFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (listener.fd < 0) return systemError(QStringLiteral("socket"), errno);
        ::unlink(address->sun_path);  // a leftover of an instance that ended; none is fine too
        if (::bind(listener.fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
            return systemError(QStringLiteral("bind"), errno);
        // The folder is already closed to others; the socket is too, before anyone can connect.
        if (::chmod(address->sun_path, 0600) != 0 || ::listen(listener.fd, SOMAXCONN) != 0) {
            const PlatformError failed = systemError(QStringLiteral("listen"), errno);
            ::unlink(address->sun_path);
            return failed;
        }
        lockFd_ = lock.release();
        listenFd_ = listener.release();
        return Claim::primary;
    }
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
    const std::optional<sockaddr_un> address = addressOf(socketPath());
    if (!address) return PlatformError{QStringLiteral("the runtime folder's path is too long for a socket")};
    OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd < 0) return systemError(QStringLiteral("socket"), errno);
    setTimeout(socket.fd, SO_SNDTIMEO, connectTimeoutMs);
    int connected;
    do {
        connected = ::connect(socket.fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) return Handover::noInstance;
    // Only an instance of our own user is told anything.
    if (peerUid(socket.fd) != long(::getuid()))
        return PlatformError{QStringLiteral("the instance listening runs as another user")};
    QStringList acceptable;
    for (const QString& link : links) {
        if (InstanceMessage::isAcceptableLink(link)) acceptable.append(link);
    }
    // A launch whose links are all unusable still brings the running one forward.
    const std::optional<QByteArray> message =
        InstanceMessage::encode(acceptable.mid(0, InstanceMessage::maxLinks));
    if (!message) return PlatformError{QStringLiteral("the links cannot be sent")};
    setTimeout(socket.fd, SO_SNDTIMEO, replyTimeoutMs);
    if (!sendAll(socket.fd, *message)) return systemError(QStringLiteral("send"), errno);
    setTimeout(socket.fd, SO_RCVTIMEO, replyTimeoutMs);
    QByteArray reply;
    char buffer[16];
    while (reply.size() < okReply.size()) {
        const ssize_t n = ::recv(socket.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reply.append(buffer, n);
    }
    if (reply != okReply) return PlatformError{QStringLiteral("the running instance did not confirm")};
    return Handover::delivered;
}

Result<void> LocalSocketInstance::serve() {
    auto* server = new QLocalServer(this);
    if (!server->listen(qintptr(listenFd_))) {
        const PlatformError failed{QStringLiteral("listen: ") + server->errorString()};
        delete server;
        return failed;
    }
    listenFd_ = -1;  // the server owns it now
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
