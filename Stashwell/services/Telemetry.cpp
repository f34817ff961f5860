/*
 * Tallies what the user does and posts the tallies as reports. The record methods add to counts,
 * secondsSaved and apps; post() moves these three into a snapshot, and the answer either lets the
 * snapshot go or merges it back for the next report. Lifetime counters go straight into the user
 * defaults and do not depend on delivery. start() picks up what an earlier run left stored and
 * begins the heartbeat, and sendFinalHeartbeat() closes the run by storing what the next start()
 * will read.
 */
#include "services/Telemetry.h"

#include <QEventLoop>
#include <QLocale>
#include <QSysInfo>
#include <QTimeZone>
#include <QTimer>
#include <QUuid>
#include <cmath>

#include "foundation/PreferenceKeys.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/UserDefaults.h"
#include "services/TelemetryReport.h"

namespace stashwell {

namespace {
constexpr int requestTimeoutMs = 15'000;

// Null for a source outside these three. lifetime() dereferences the result unchecked, so its own
// list of sources must stay within this one.
const Setting<qint64>* lifetimeCounterOfSource(const QString& source) {
    if (source == u"doubleCmd") return &stored::telemetryLifetimeDoubleCmd;
    if (source == u"hotkey") return &stored::telemetryLifetimeHotkey;
    if (source == u"holdV") return &stored::telemetryLifetimeHoldV;
    return nullptr;
}

QString countryCode() {
    const QLocale::Territory territory = QLocale::system().territory();
    return territory == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(territory);
}
}  // namespace

Telemetry::Telemetry() = default;

Telemetry::Telemetry(Service service, QObject* parent) : QObject(parent), service_(std::move(service)) {}

Telemetry::~Telemetry() = default;

void Telemetry::start(LifetimeProvider provider) {
    provider_ = std::move(provider);
    if (!service_) return;
    UserDefaults& defaults = service_->defaults;
    // What the last run could not deliver goes out with this launch.
    mergeBack(UsageCounts::fromVariant(storedValue(defaults, stored::telemetryPending)));
    // From here the counts are in memory, so the launch report below takes them along; a copy left
    // in the defaults would be counted again at the next launch.
    removeValue(defaults, stored::telemetryPending);

    // Read before the current version is stored below; the other way round every start would look
    // like a plain launch.
    const std::optional<QString> previous = storedValue(defaults, stored::telemetryLastVersion);
    if (!previous)
        launchKind_ = QStringLiteral("install");
    else if (*previous == service_->version)
        launchKind_ = QStringLiteral("launch");
    else
        launchKind_ = QStringLiteral("update");
    storeValue(defaults, stored::telemetryLastVersion, std::optional(service_->version));
    send(launchKind_, previous ? Extra{{QStringLiteral("previousVersion"), *previous}} : Extra{});
    heartbeat_ = service_->clock.every(heartbeatSeconds, [this] { heartbeatTick(); });
}

void Telemetry::heartbeatTick() { send(QStringLiteral("heartbeat")); }

// Without a service there are no defaults to write to, and the lifetime counter is left alone.
void Telemetry::addToStored(const Setting<qint64>& counter, qint64 amount) {
    if (!service_) return;
    storeValue(service_->defaults, counter, storedValue(service_->defaults, counter) + amount);
}

void Telemetry::recordOpen(const QString& source) {
    ++counts[QStringLiteral("open.") + source];
    // Openings since the last report took the tallies, not since the launch: the 50th one asks for
    // an early report, after which the count begins again at 1. A report that fails brings its
    // openings back.
    const qint64 opens = ++counts[QStringLiteral("opens")];
    addToStored(stored::telemetryLifetimeOpens, 1);
    if (const Setting<qint64>* bySource = lifetimeCounterOfSource(source)) addToStored(*bySource, 1);

    if (opens < earlyReportOpens || !hasUnsent() || !service_) return;
    // Early, but not again while a report is under way or soon after one was
    // posted: offline, every later opening would otherwise post again.
    const bool recentlyPosted =
        lastAttempt_ && service_->clock.uptime() - *lastAttempt_ < earlyReportSpacingSeconds;
    if (inFlight_ == 0 && !recentlyPosted) send(QStringLiteral("heartbeat"));
}

void Telemetry::panelShown(const QDateTime& now) {
    if (!panelShownAt_) panelShownAt_ = now;
}

void Telemetry::panelHidden(const QDateTime& now) {
    if (!panelShownAt_) return;
    // Rounded to the nearest second: 400 ms gives 0 and is dropped, 1,500 ms gives 2, and
    // 3,599,600 ms gives 3,600 and is dropped too. A clock set back gives a negative span, which
    // the lower bound refuses.
    const qint64 seconds = std::llround(double(panelShownAt_->msecsTo(now)) / 1000.0);
    panelShownAt_.reset();
    if (seconds < 1 || seconds > 3599) return;
    counts[QStringLiteral("panelSeconds")] += seconds;
    addToStored(stored::telemetryLifetimePanelSeconds, seconds);
}

void Telemetry::recordApp(const QString& kind, const std::optional<QString>& bundleIdentifier,
                          const std::optional<QString>& name) {
    if (!bundleIdentifier || bundleIdentifier->isEmpty()) return;
    if (service_ && *bundleIdentifier == service_->ownBundleIdentifier) return;
    ++apps[kind][*bundleIdentifier];
    if (name && !name->isEmpty()) appNames.insert(*bundleIdentifier, *name);
}

// Without a target both values are none, and recordApp() then counts nothing.
void Telemetry::recordPaste(const std::optional<RunningApplication>& target) {
    recordApp(QStringLiteral("paste"),
              target ? std::optional<QString>(target->bundleIdentifier) : std::nullopt,
              target ? std::optional<QString>(target->name) : std::nullopt);
}

void Telemetry::recordAction(const QString& name, double seconds) {
    ++counts[QStringLiteral("action.") + name];
    secondsSaved += seconds;
}

// A preference that was never set counts as on.
bool Telemetry::isEnabled() const {
    return service_ && storedValue(service_->defaults, stored::shareUsageStats).value_or(true) &&
           service_->reportURL();
}

// The preference is not looked at here; post() asks isEnabled() before it calls this, which keeps
// a report from creating an identifier while reporting is off.
QString Telemetry::installId() {
    if (!service_) return {};
    if (const auto stored = storedValue(service_->defaults, stored::installId)) return *stored;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    storeValue(service_->defaults, stored::installId, std::optional(id));
    return id;
}

QHash<QString, qint64> Telemetry::lifetime() const {
    QHash<QString, qint64> lifetime = provider_ ? provider_() : QHash<QString, qint64>();
    if (!service_) return lifetime;
    const UserDefaults& defaults = service_->defaults;
    // Inserted after the provider's values, so these replace an entry of the same name.
    lifetime.insert(QStringLiteral("opens"), storedValue(defaults, stored::telemetryLifetimeOpens));
    lifetime.insert(QStringLiteral("panelSeconds"),
                    storedValue(defaults, stored::telemetryLifetimePanelSeconds));
    for (const QString& source :
         {QStringLiteral("doubleCmd"), QStringLiteral("hotkey"), QStringLiteral("holdV")})
        lifetime.insert(QStringLiteral("open_") + source,
                        storedValue(defaults, *lifetimeCounterOfSource(source)));
    return lifetime;
}

// Afterwards the snapshot is the one copy in memory, and the caller must merge it back if it is
// not delivered. appNames stays, since later reports need the names again.
UsageCounts Telemetry::takeUnsent() {
    UsageCounts snapshot = unsent();
    counts.clear();
    secondsSaved = 0;
    apps.clear();
    return snapshot;
}

// Counting goes on while a report is under way, so the snapshot is added to the live tallies
// instead of replacing them.
void Telemetry::mergeBack(const UsageCounts& snapshot) {
    UsageCounts live = unsent();
    live.add(snapshot);
    counts = live.counts;
    secondsSaved = live.secondsSaved;
    apps = live.apps;
}

void Telemetry::send(const QString& event, const Extra& extra) { post(event, extra); }

QObject* Telemetry::post(const QString& event, const Extra& extra, std::function<void(bool)> done) {
    // Off means off: no request and no identifier; the counts wait in memory.
    if (!isEnabled()) return nullptr;
    // isEnabled() says only that there was an address; the function is asked again for the address
    // itself and may by now have none.
    const std::optional<QUrl> url = service_->reportURL();
    if (!url) return nullptr;

    TelemetryReport report;
    report.installId = installId();
    report.event = event;
    report.version = service_->version;
    report.build = service_->build;
    report.os = QSysInfo::prettyProductName();
    report.developer = service_->developer;
    report.lifetime = lifetime();
    report.appNames = appNames;
    report.country = countryCode();
    report.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    report.extra = extra;
    // Taken after the last early return, so no way out of this method loses counts.
    report.usage = takeUnsent();

    HttpRequest request;
    request.method = "POST";
    request.url = *url;
    request.headers = {{"Content-Type", "application/json"},
                       {"User-Agent", QByteArray("Stashwell/") + service_->version.toUtf8()}};
    request.body = reportJson(report);
    request.timeoutMs = requestTimeoutMs;
    request.followRedirects = true;
    sentEvents << event;
    lastAttempt_ = service_->clock.uptime();
    ++inFlight_;
    // The report's request: it settles once, by its answer or by being
    // abandoned (deleted) before one came.
    auto* exchange = new QObject(this);
    // Shared because settle is copied into two handlers: whichever runs first sets the flag for
    // both, and inFlight_ goes down once.
    auto settled = std::make_shared<bool>(false);
    const auto settle = [this, settled, snapshot = report.usage, done = std::move(done)](bool delivered) {
        if (*settled) return;
        *settled = true;
        --inFlight_;
        if (!delivered) mergeBack(snapshot);
        if (done) done(delivered);
    };
    // This also fires after an ordinary answer, when deleteLater() takes effect; the flag is set
    // by then and nothing happens. With this object as the context, the handler is disconnected
    // before its own destruction deletes the exchange as a child.
    connect(exchange, &QObject::destroyed, this, [settle] { settle(false); });
    service_->http.send(request, exchange, [exchange, settle](Result<HttpResponse> answer) {
        // Only "204 No Content" is a delivery; the body is never read.
        settle(answer && answer->status == 204);
        exchange->deleteLater();
    });
    return exchange;
}

void Telemetry::sendFinalHeartbeat(std::chrono::milliseconds wait) {
    if (!isEnabled() || !hasUnsent()) return;
    // Kept before posting: if the answer does not come while the process
    // still runs, the next launch sends these counts.
    storeValue(service_->defaults, stored::telemetryPending, unsent().toVariant());
    std::optional<bool> delivered;
    QEventLoop loop;
    QObject* exchange = post(QStringLiteral("heartbeat"), {}, [&delivered, &loop](bool ok) {
        delivered = ok;
        loop.quit();
    });
    if (!exchange) return;
    // An answer that came during post() has already called quit(), which does nothing to a loop
    // not yet running; entering the loop then would wait out the whole time.
    if (!delivered) {
        QTimer::singleShot(wait, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // No answer in time: the request is abandoned, its counts undelivered.
    if (!delivered) delete exchange;
    // Deleting the exchange has run the callback with false while the locals it refers to still
    // exist, so the stored copy stays for the next launch.
    if (delivered.value_or(false)) removeValue(service_->defaults, stored::telemetryPending);
}

}  // namespace stashwell
