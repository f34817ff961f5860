#pragma once
// One instance per user through a local socket in the user's private
// runtime folder; a lock file beside it says which process is the running one. The folder must be ours and
// closed to everyone else, the socket is created user-only, and every connection's peer must run as our user;
// a message that breaks the format or its limits is dropped unread.
#include "platform/SingleInstance.h"

#include <QString>

#include <chrono>

class QLocalServer;
class QLocalSocket;

namespace stashwell {

class LocalSocketInstance final : public SingleInstance {
    Q_OBJECT

public:
    // runtimeFolder: normally $XDG_RUNTIME_DIR. patience: how long a later
    // launch keeps trying to reach a running instance that is still starting.
    explicit LocalSocketInstance(QString runtimeFolder,
                                 std::chrono::milliseconds patience = std::chrono::seconds(10),
                                 QObject* parent = nullptr);
    ~LocalSocketInstance() override;

    QString socketPath() const;
    Result<Claim> claim(const QStringList& links) override;
    // The part of claim that needs no QCoreApplication: takes the lock and
    // binds the socket, or hands the links over. A later claim() only starts
    // serving the socket, so a second start can settle before the toolkit
    // loads and end without it.
    Result<Claim> settle(const QStringList& links);

    // The running instance drops a sender that has not finished within this time.
    static constexpr int receiveTimeoutMs = 5000;

    // True when path is a real folder (no link), owned by us, with no
    // access for group or others.
    static bool isPrivateFolder(const QString& path);
    // The uid of the process at the other end of a connected local socket,
    // or -1.
    static long peerUid(qintptr socketDescriptor);

private:
    enum class Handover { delivered, noInstance };
    Result<Handover> handOver(const QStringList& links);
    Result<void> serve();
    void accept();
    void receive(QLocalSocket* socket);

    QString folder_;
    std::chrono::milliseconds patience_;
    QLocalServer* server_ = nullptr;
    int lockFd_ = -1;    // held for the life of the running instance
    int listenFd_ = -1;  // bound by settle, served by claim
};

}  // namespace stashwell
