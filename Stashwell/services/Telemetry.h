#pragma once
// Anonymous usage counters.
// Stand-in of the usage-statistics subsystem: holds only what the shell needs
// for now (launch kind, open counts, the termination heartbeat). Nothing is
// sent over the network yet: send() only hands the counters over and resets.
// The shell makes one and hands it to whoever counts. Main thread only.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

#include "platform/Workspace.h"

namespace stashwell {

class UserDefaults;

class Telemetry {
public:
    using LifetimeProvider = std::function<QHash<QString, qint64>()>;

    // Tells a first launch, a launch and an update apart by the version
    // stored in the defaults, and stores the current one.
    void start(UserDefaults& defaults, const QString& currentVersion, LifetimeProvider provider);
    const QString& launchKind() const { return launchKind_; }

    void recordOpen(const QString& source);
    // How long the palette shows: remembers when it was shown (unless a
    // moment is remembered already), and on hiding counts the whole seconds
    // since, when between 1 and 3,599, under "panelSeconds".
    void panelShown(const QDateTime& now);
    void panelHidden(const QDateTime& now);
    // Counts a use of another application (a paste into it) by its
    // identifier; a use without identifier is not counted.
    void recordApp(const QString& kind, const std::optional<QString>& bundleIdentifier,
                   const std::optional<QString>& name);
    // A paste into the target (none: whatever was in front).
    void recordPaste(const std::optional<RunningApplication>& target);
    void send(const QString& event);

    QHash<QString, qint64> counts;
    double secondsSaved = 0;
    QHash<QString, QHash<QString, qint64>> apps;  // kind → identifier → uses
    QStringList sentEvents;

    bool hasUnsent() const { return !counts.isEmpty() || secondsSaved > 0 || !apps.isEmpty(); }
    void reset();

private:
    LifetimeProvider provider_;
    QString launchKind_;
    std::optional<QDateTime> panelShownAt_;
};

}  // namespace stashwell
