#pragma once
// Anonymous usage counts, posted as one JSON report to the product's web
// service: at launch, every ten minutes, early after many palette openings,
// and at quit when something is pending. A few lifetime counters are kept in
// the user defaults. The user can turn reporting off; then no request is made
// and no installation identifier is created, and the counts stay in memory;
// the same holds while there is no service to report to.
// A report that is not delivered returns its counts for the next one; usage
// statistics never trouble the user, so failures are neither logged nor shown.
// The shell makes one and hands it to whoever counts. Main thread only.
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/Setting.h"
#include "platform/Workspace.h"
#include "services/UsageCounts.h"

namespace stashwell {

class Clock;
class HttpClient;
class ScheduledWork;
class UserDefaults;

class Telemetry : public QObject {
    Q_OBJECT

public:
    using LifetimeProvider = std::function<QHash<QString, qint64>()>;
    using Extra = QHash<QString, QString>;

    // Where reports go and what they say about the application.
    struct Service {
        UserDefaults& defaults;
        Clock& clock;
        HttpClient& http;
        // Where the next report goes; none while no service is configured.
        std::function<std::optional<QUrl>()> reportURL;
        QString version;
        qint64 build = 0;
        bool developer = false;
        QString ownBundleIdentifier;  // uses of the application itself are not counted
    };

    static constexpr double heartbeatSeconds = 600;
    // Palette openings after which a report goes out before the heartbeat…
    static constexpr qint64 earlyReportOpens = 50;
    // …unless one is under way or the last was started this recently.
    static constexpr double earlyReportSpacingSeconds = 60;

    // Counts in memory only: sends nothing and keeps nothing (for callers'
    // tests).
    Telemetry();
    explicit Telemetry(Service service, QObject* parent = nullptr);
    ~Telemetry() override;

    // Tells a first launch, a launch and an update apart by the version that
    // ran last, stores the current one, sends the launch report with what the
    // last run could not deliver, and starts the heartbeat.
    void start(LifetimeProvider provider);
    const QString& launchKind() const { return launchKind_; }

    // source: "doubleCmd", "hotkey" or "holdV".
    void recordOpen(const QString& source);
    // How long the palette shows: remembers when it was shown (unless a
    // moment is remembered already), and on hiding counts the whole seconds
    // since, when between 1 and 3,599, under "panelSeconds".
    void panelShown(const QDateTime& now);
    void panelHidden(const QDateTime& now);
    // kind: "copy" or "paste". A use without identifier, or of this
    // application, is not counted.
    void recordApp(const QString& kind, const std::optional<QString>& bundleIdentifier,
                   const std::optional<QString>& name);
    // A paste into the target (none: whatever was in front).
    void recordPaste(const std::optional<RunningApplication>& target);
    // A time-saving action by its name, worth `seconds`.
    void recordAction(const QString& name, double seconds);

    // Reporting is on and there is a service to report to.
    bool isEnabled() const;
    // Created on first use; never while reporting is off.
    QString installId();
    QHash<QString, qint64> lifetime() const;

    // Posts one report of everything pending; nothing while reporting is off.
    void send(const QString& event, const Extra& extra = {});
    void heartbeatTick();
    // At quit: keeps what is pending for the next launch, then posts it and
    // waits at most `wait` for the answer; only a delivered report lets the
    // kept copy go.
    void sendFinalHeartbeat(std::chrono::milliseconds wait);

    bool hasUnsent() const { return unsent().isPending(); }
    bool isSending() const { return inFlight_ > 0; }

    // What the next report carries.
    QHash<QString, qint64> counts;  // "opens", "open.hotkey", "panelSeconds", "action.markup"…
    double secondsSaved = 0;
    QHash<QString, QHash<QString, qint64>> apps;  // kind → identifier → uses
    QHash<QString, QString> appNames;             // identifier → display name; never cleared
    // The events of the reports posted in this run, oldest first.
    QStringList sentEvents;

private:
    UsageCounts unsent() const { return {counts, secondsSaved, apps}; }
    UsageCounts takeUnsent();
    void mergeBack(const UsageCounts& snapshot);
    // Posts the report; `done` hears whether it was delivered. Returns the
    // report's request, whose deletion abandons it as not delivered; none
    // when nothing may be sent.
    QObject* post(const QString& event, const Extra& extra, std::function<void(bool)> done = {});
    void addToStored(const Setting<qint64>& counter, qint64 amount);

    std::optional<Service> service_;
    LifetimeProvider provider_;
    QString launchKind_ = QStringLiteral("launch");
    std::optional<QDateTime> panelShownAt_;
    std::unique_ptr<ScheduledWork> heartbeat_;
    std::optional<double> lastAttempt_;  // uptime when the last report was posted
    int inFlight_ = 0;
};

}  // namespace stashwell
