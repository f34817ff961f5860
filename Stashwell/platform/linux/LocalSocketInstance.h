#pragma once
// One instance per user through a local socket in the user's private
// runtime folder. The folder must be ours and closed to everyone else, the
// socket is created user-only, and every connection's peer must run as our
// user; a message that breaks the format or its limits is dropped unread.
#include "platform/SingleInstance.h"

#include <QString>

class QLocalServer;
class QLocalSocket;

namespace stashwell {

class LocalSocketInstance final : public SingleInstance {
    Q_OBJECT

public:
    // runtimeFolder: normally $XDG_RUNTIME_DIR.
    explicit LocalSocketInstance(QString runtimeFolder, QObject* parent = nullptr);
    ~LocalSocketInstance() override;

    QString socketPath() const;
    Claim claim(const QStringList& links) override;

    // The running instance drops a sender that has not finished within this time.
    static constexpr int receiveTimeoutMs = 5000;

    // True when path is a real folder (no link), owned by us, with no
    // access for group or others.
    static bool isPrivateFolder(const QString& path);
    // The uid of the process at the other end of a connected local socket,
    // or -1.
    static long peerUid(qintptr socketDescriptor);

private:
    enum class Handover { delivered, noInstance, failed };
    Handover handOver(const QStringList& links);
    bool listen();
    void accept();
    void receive(QLocalSocket* socket);

    QString folder_;
    QLocalServer* server_ = nullptr;
};

}  // namespace stashwell
