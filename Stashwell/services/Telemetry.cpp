#include "services/Telemetry.h"

#include "foundation/PreferenceKeys.h"
#include "platform/UserDefaults.h"

namespace stashwell {

void Telemetry::start(UserDefaults& defaults, const QString& currentVersion, LifetimeProvider provider) {
    provider_ = std::move(provider);
    const auto previous = storedValue(defaults, stored::telemetryLastVersion);
    if (!previous)
        launchKind_ = QStringLiteral("install");
    else if (*previous == currentVersion)
        launchKind_ = QStringLiteral("launch");
    else
        launchKind_ = QStringLiteral("update");
    storeValue(defaults, stored::telemetryLastVersion, std::optional(currentVersion));
    send(QStringLiteral("launch"));
}

void Telemetry::recordOpen(const QString& source) { ++counts[QStringLiteral("open_") + source]; }

void Telemetry::panelShown(const QDateTime& now) {
    if (!panelShownAt_) panelShownAt_ = now;
}

void Telemetry::panelHidden(const QDateTime& now) {
    if (!panelShownAt_) return;
    const qint64 seconds = qRound64(double(panelShownAt_->msecsTo(now)) / 1000.0);
    panelShownAt_.reset();
    if (seconds >= 1 && seconds <= 3599) counts[QStringLiteral("panelSeconds")] += seconds;
}

void Telemetry::recordApp(const QString& kind, const std::optional<QString>& bundleIdentifier,
                          const std::optional<QString>&) {
    // Names are not kept: the identifier says which application, in any language.
    if (!bundleIdentifier || bundleIdentifier->isEmpty()) return;
    ++apps[kind][*bundleIdentifier];
}

void Telemetry::recordPaste(const std::optional<RunningApplication>& target) {
    recordApp(QStringLiteral("paste"),
              target ? std::optional<QString>(target->bundleIdentifier) : std::nullopt,
              target ? std::optional<QString>(target->name) : std::nullopt);
}

void Telemetry::send(const QString& event) {
    sentEvents << event;
    counts.clear();
    secondsSaved = 0;
    apps.clear();
}

void Telemetry::reset() {
    counts.clear();
    secondsSaved = 0;
    apps.clear();
    sentEvents.clear();
    launchKind_.clear();
    provider_ = {};
    panelShownAt_.reset();
}

}  // namespace stashwell
