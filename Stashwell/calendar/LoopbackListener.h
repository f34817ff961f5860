#pragma once
// Receives the browser's redirect at the end of a Google sign-in: it listens
// on 127.0.0.1, answers only "GET /" with the sign-in's own state, and hands
// the authorisation code (or why there is none) to the waiting sign-in
// exactly once. Everything else gets a bare 404 and the wait goes on.
// Main thread only.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <variant>

#include "calendar/GoogleAuthError.h"
#include "platform/LoopbackServer.h"

namespace stashwell {

class Clock;
class ScheduledWork;

class LoopbackListener : public QObject {
    Q_OBJECT

public:
    using Outcome = std::variant<QString, GoogleAuthError>;  // the code, or why not

    LoopbackListener(std::unique_ptr<LoopbackServer> server, Clock& clock, QString expectedState,
                     QObject* parent = nullptr);
    ~LoopbackListener() override;

    // The port to redirect to; fails when the server cannot listen.
    Result<quint16> start();
    // Calls `done` once, with the code or the error (cancelled when the
    // listener finished before the wait began, timedOut after the time-out).
    void waitForCode(double timeoutSeconds, std::function<void(const Outcome&)> done);
    // Ends the wait (a cancel from outside passes cancelled); later calls do
    // nothing. The server stops a second later.
    void finish(const Outcome& outcome);
    bool isFinished() const { return finished_; }

    // The answer page; title and message are escaped for HTML.
    static QByteArray answerPage(const QString& title, const QString& message);
    static QByteArray response(const QByteArray& status, const QByteArray& body);

private:
    QByteArray handleRequest(const LoopbackRequest& request);

    std::unique_ptr<LoopbackServer> server_;
    Clock& clock_;
    const QByteArray expectedState_;
    std::function<void(const Outcome&)> waiting_;
    bool finished_ = false;
    std::unique_ptr<ScheduledWork> timeout_;
    std::unique_ptr<ScheduledWork> stop_;
};

}  // namespace stashwell
