#include "platform/linux/LocalSocketInstance.h"

#include "platform/linux/InstanceMessage.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stashwell {
namespace {

const QByteArray okReply = QByteArrayLiteral("ok\n");
constexpr int connectTimeoutMs = 1000;
constexpr int replyTimeoutMs = 3000;

void drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

}  // namespace

LocalSocketInstance::LocalSocketInstance(QString runtimeFolder, QObject* parent)
    : SingleInstance(parent), folder_(std::move(runtimeFolder)) {}

LocalSocketInstance::~LocalSocketInstance() {
    if (server_) server_->close();  // also removes the socket file
}

QString LocalSocketInstance::socketPath() const { return QDir(folder_).filePath(QStringLiteral("stashwell.socket")); }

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

SingleInstance::Claim LocalSocketInstance::claim(const QStringList& links) {
    if (server_) return Claim::primary;
    if (!isPrivateFolder(folder_)) return Claim::failed;
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (handOver(links)) {
            case Handover::delivered:
                return Claim::handedOver;
            case Handover::failed:
                return Claim::failed;
            case Handover::noInstance:
                break;
        }
        if (listen()) return Claim::primary;
        // Another launch may have started listening between our attempt to
        // connect and our listen: hand over to it instead.
    }
    return Claim::failed;
}

LocalSocketInstance::Handover LocalSocketInstance::handOver(const QStringList& links) {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(connectTimeoutMs)) return Handover::noInstance;
    // Only an instance of our own user is told anything.
    if (peerUid(socket.socketDescriptor()) != long(::getuid())) return Handover::failed;
    QStringList acceptable;
    for (const QString& link : links) {
        if (InstanceMessage::isAcceptableLink(link)) acceptable.append(link);
    }
    // A launch whose links are all unusable still brings the running one forward.
    const std::optional<QByteArray> message = InstanceMessage::encode(acceptable.mid(0, InstanceMessage::maxLinks));
    if (!message) return Handover::failed;
    socket.write(*message);
    if (!socket.waitForBytesWritten(replyTimeoutMs)) return Handover::failed;
    QByteArray reply;
    while (reply.size() < okReply.size() && socket.waitForReadyRead(replyTimeoutMs)) reply += socket.readAll();
    return reply == okReply ? Handover::delivered : Handover::failed;
}

bool LocalSocketInstance::listen() {
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath())) {
        // A socket file left by a process that died: nobody answered on it.
        QLocalServer::removeServer(socketPath());
        if (!server->listen(socketPath())) {
            delete server;
            return false;
        }
    }
    server_ = server;
    connect(server_, &QLocalServer::newConnection, this, &LocalSocketInstance::accept);
    return true;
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
