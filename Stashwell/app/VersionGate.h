#pragma once
// The minimum-version gate. Reads "updates/minimum.json" from the product's
// web service at start, every 30 minutes and after the computer wakes; while
// the running build is older than the minimum it names, the gate is blocked
// and the palette shows only its update-required screen. The last minimum is
// kept under "minimumBuildSeen" so an old build is blocked before any answer.
// Without a configured service the gate asks nobody and never blocks.
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Clock.h"

namespace stashwell {

class HttpClient;
struct HttpResponse;
class UserDefaults;
class WakeMonitor;

class VersionGate : public QObject {
    Q_OBJECT

public:
    static inline const QString defaultMessage =
        QStringLiteral("This version of Stashwell is out of date. Update to keep using it.");
    static constexpr double checkInterval = 1800;

    // The decoded minimum-version file.
    struct Minimum {
        qint64 minimumBuild = 0;
        std::optional<QString> message;
        // None when the body is not an object with an integer "minimumBuild"
        // (and, when present, a text or null "message").
        static std::optional<Minimum> decode(const QByteArray& body);
    };

    struct Environment {
        UserDefaults& defaults;
        HttpClient& http;
        Clock& clock;
        WakeMonitor* wake = nullptr;
        // The minimum-version file's URL, worked out per fetch; none while no
        // service is configured.
        std::function<std::optional<QUrl>()> url;
        qint64 build = 0;
        QString shortVersion;
        bool developerBuild = false;
    };

    explicit VersionGate(Environment environment, QObject* parent = nullptr);

    bool isBlocked() const { return blocked_; }
    const QString& message() const { return message_; }

    void start();
    void fetch();
    void apply(qint64 minimumBuild, const std::optional<QString>& message);

signals:
    void blockedChanged(bool blocked);
    void messageChanged(const QString& message);

private:
    void handleAnswer(const HttpResponse& answer);

    Environment env_;
    bool blocked_ = false;
    QString message_ = defaultMessage;
    std::unique_ptr<ScheduledWork> timer_;
    QMetaObject::Connection wakeObserver_;
};

}  // namespace stashwell
