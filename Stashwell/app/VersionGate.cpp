#include "app/VersionGate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/PreferenceKeys.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "platform/WakeMonitor.h"

namespace stashwell {

std::optional<VersionGate::Minimum> VersionGate::Minimum::decode(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue build = object.value(QStringLiteral("minimumBuild"));
    if (!build.isDouble()) return std::nullopt;
    const double value = build.toDouble();
    if (!std::isfinite(value) || std::floor(value) != value || std::fabs(value) > 9.0e15) return std::nullopt;
    Minimum minimum{static_cast<qint64>(value), std::nullopt};
    const QJsonValue message = object.value(QStringLiteral("message"));
    if (message.isString())
        minimum.message = message.toString();
    else if (!message.isUndefined() && !message.isNull())
        return std::nullopt;
    return minimum;
}

VersionGate::VersionGate(Environment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)) {}

void VersionGate::start() {
    if (env_.developerBuild) return;
    // A minimum kept from a service that is no longer configured could never
    // be lifted again: only the configured service's word counts.
    if (env_.url()) apply(storedValue(env_.defaults, stored::minimumBuildSeen), std::nullopt);
    fetch();
    timer_ = env_.clock.every(checkInterval, [this] { fetch(); });
    if (env_.wake) wakeObserver_ = connect(env_.wake, &WakeMonitor::didWake, this, &VersionGate::fetch);
}

void VersionGate::fetch() {
    const std::optional<QUrl> url = env_.url();
    if (!url) return;
    HttpRequest request;
    request.url = *url;
    request.headers = {{"User-Agent", QByteArray("Stashwell/") + env_.shortVersion.toUtf8()}};
    request.timeoutMs = 15000;
    request.followRedirects = true;
    // An answer that arrives after the gate is gone goes with it.
    env_.http.send(request, this, [this](Result<HttpResponse> answer) {
        if (answer) handleAnswer(*answer);
    });
}

void VersionGate::handleAnswer(const HttpResponse& answer) {
    if (answer.status != 200) return;
    const auto minimum = Minimum::decode(answer.body);
    if (!minimum) return;
    storeValue(env_.defaults, stored::minimumBuildSeen, minimum->minimumBuild);
    apply(minimum->minimumBuild, minimum->message);
}

void VersionGate::apply(qint64 minimumBuild, const std::optional<QString>& message) {
    if (message && !message->isEmpty() && *message != message_) {
        message_ = *message;
        emit messageChanged(message_);
    }
    const bool blocked = env_.build < minimumBuild;
    if (blocked == blocked_) return;
    blocked_ = blocked;
    emit blockedChanged(blocked_);
    log(logUpdates, QStringLiteral("version gate blocked=%1 build=%2 minimum=%3")
                        .arg(blocked ? QStringLiteral("true") : QStringLiteral("false"))
                        .arg(env_.build)
                        .arg(minimumBuild));
}

}  // namespace stashwell
