/*
 * Exercises the usage reporter against a fake HTTP client, fake settings and a fake clock.
 * Recorded events raise counters in memory and lifetime figures in the settings; a report takes
 * the counters with it, and they come back unless the service answers 204. Requests wait in
 * `http.pending` until a test answers them, which lets it record more events while a report is
 * under way. Settings outlive a reporter within one rig, so a second reporter on the same rig
 * plays the next launch.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeUserDefaults.h"
#include "services/Telemetry.h"

namespace stashwell {
namespace {

const QUrl reportAddress("http://127.0.0.1:9/api/app/telemetry");

// HTTP header names ignore case, so the lookup does too. A missing header gives an empty array,
// which fails a comparison with the expected value.
QByteArray header(const HttpRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

// The service behind the fake client answers each report with `status`
// when the test settles.
struct TelemetryRig {
    explicit TelemetryRig(QVariantMap stored = {}) : defaults(std::move(stored)) {}

    // The address comes from a function, so a test can change or withhold it while the reporter is
    // running. Without one, the fixed local address is used.
    std::unique_ptr<Telemetry> make(std::function<std::optional<QUrl>()> url = {}) {
        if (!url) url = [] { return reportAddress; };
        return std::make_unique<Telemetry>(
            Telemetry::Service{defaults, clock, http, std::move(url), "2.1.0", 412, false, "stashwell"});
    }
    void answerAll() {
        // Looping until the list is empty also answers requests that are posted in response to an
        // answer.
        while (!http.pending.isEmpty()) {
            if (status == 0)
                http.answer(PlatformError{"Connection refused", 1});
            else
                http.answer(HttpResponse{status, {}});
        }
    }
    // Every report posted has its answer.
    void settle(const Telemetry& telemetry) {
        answerAll();
        EXPECT_FALSE(telemetry.isSending());
    }
    // `value` yields a default request for an index out of range, so a missing report reads as an
    // empty object instead of crashing.
    QJsonObject report(int index) const {
        return QJsonDocument::fromJson(http.sent.value(index).body).object();
    }

    FakeHttpClient http;
    int status = 204;  // 0: the service can't be reached
    FakeUserDefaults defaults;
    FakeClock clock;
};

// The kind follows from the stored version: none means an install, the same one a launch and a
// different one an update. A previous version is reported only when one was stored.
TEST(TelemetryTest, EachLaunchReportsItsKind) {
    struct {
        std::optional<QString> lastVersion;
        QString event;
        QJsonObject extra;
    } cases[] = {
        {std::nullopt, "install", {}},
        {"2.1.0", "launch", {{"previousVersion", "2.1.0"}}},
        {"2.0.3", "update", {{"previousVersion", "2.0.3"}}},
    };
    for (const auto& c : cases) {
        TelemetryRig rig;
        if (c.lastVersion) rig.defaults.setValue("telemetry.lastVersion", *c.lastVersion);
        auto telemetry = rig.make();
        telemetry->start({});
        rig.settle(*telemetry);
        EXPECT_EQ(telemetry->launchKind(), c.event);
        // The running version replaces the stored one, so the next start compares against it.
        EXPECT_EQ(rig.defaults.stringValue("telemetry.lastVersion"), QString("2.1.0"));
        ASSERT_EQ(rig.http.sent.size(), 1);
        const auto& request = rig.http.sent[0];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.url, reportAddress);
        EXPECT_EQ(header(request, "content-type"), "application/json");
        EXPECT_EQ(header(request, "user-agent"), "Stashwell/2.1.0");
        const QJsonObject report = rig.report(0);
        EXPECT_EQ(report.value("event").toString(), c.event);
        EXPECT_EQ(report.value("extra").toObject(), c.extra);
        EXPECT_EQ(report.value("build").toInt(), 412);
        // The identifier is 36 lower-case characters long and is stored, so that later reports can
        // carry the same one.
        const QString id = report.value("installId").toString();
        EXPECT_EQ(id.size(), 36);
        EXPECT_EQ(id, id.toLower());
        EXPECT_EQ(rig.defaults.stringValue("installId"), id);
    }
}

// Any answer but 204 counts as a failure, even the otherwise successful 200. The counts of the
// failed report are added to what was recorded meanwhile, not written over it.
TEST(TelemetryTest, AReportNotAnsweredWith204ReturnsItsCountsForTheNext) {
    TelemetryRig rig;
    rig.status = 200;
    auto telemetry = rig.make();
    telemetry->recordOpen("hotkey");
    telemetry->recordAction("markup", 25);
    telemetry->recordApp("copy", QString("org.gnome.Terminal"), QString("Terminal"));
    telemetry->start({});
    EXPECT_FALSE(telemetry->hasUnsent());  // out with the launch report
    telemetry->recordOpen("hotkey");       // counted while the report is under way
    rig.settle(*telemetry);
    // One opening comes back from the failed report and one was recorded while it was under way.
    EXPECT_EQ(telemetry->counts.value("opens"), 2);
    EXPECT_EQ(telemetry->counts.value("open.hotkey"), 2);
    EXPECT_EQ(telemetry->secondsSaved, 25);
    EXPECT_EQ(telemetry->apps.value("copy").value("org.gnome.Terminal"), 1);

    rig.status = 204;
    rig.clock.advance(Telemetry::heartbeatSeconds);
    rig.settle(*telemetry);
    ASSERT_EQ(rig.http.sent.size(), 2);
    const QJsonObject heartbeat = rig.report(1);
    EXPECT_EQ(heartbeat.value("event").toString(), "heartbeat");
    EXPECT_EQ(heartbeat.value("counts").toObject(),
              (QJsonObject{{"opens", 2}, {"open.hotkey", 2}, {"action.markup", 1}}));
    EXPECT_EQ(heartbeat.value("secondsSaved").toInt(), 25);
    EXPECT_EQ(heartbeat.value("appNames").toObject(), (QJsonObject{{"org.gnome.Terminal", "Terminal"}}));
    // The lifetime figure is 2, not 3: counts that return from a failed report are not added to it
    // again.
    EXPECT_EQ(heartbeat.value("lifetime").toObject().value("open_hotkey").toInt(), 2);
    EXPECT_FALSE(telemetry->hasUnsent());  // delivered
}

// Sixty openings pass the fiftieth, which would otherwise trigger an early report, and three
// heartbeat intervals and a final heartbeat follow. None of these may send while sharing is off,
// but lifetime figures are still kept locally.
TEST(TelemetryTest, ReportingOffMakesNoRequestAndNoIdentifier) {
    TelemetryRig rig({{"shareUsageStats", false}});
    auto telemetry = rig.make();
    telemetry->start({});
    for (int i = 0; i < 60; ++i) telemetry->recordOpen("doubleCmd");
    rig.clock.advance(3 * Telemetry::heartbeatSeconds);
    telemetry->sendFinalHeartbeat(std::chrono::milliseconds(50));
    EXPECT_TRUE(rig.http.sent.isEmpty());
    EXPECT_TRUE(telemetry->sentEvents.isEmpty());
    EXPECT_FALSE(rig.defaults.hasStoredValue("installId"));
    EXPECT_FALSE(rig.defaults.hasStoredValue("telemetry.pending"));  // never kept while off
    EXPECT_EQ(telemetry->launchKind(), "install");
    EXPECT_EQ(rig.defaults.integerValue("telemetry.lifetime.opens"), 60);
    EXPECT_EQ(rig.defaults.integerValue("telemetry.lifetime.doubleCmd"), 60);
    EXPECT_EQ(telemetry->counts.value("opens"), 60);  // kept in memory

    rig.defaults.setValue("shareUsageStats", true);  // turned on again in the same run
    // The setting is read again at each tick, so the counts gathered while it was off go out
    // without a restart.
    telemetry->heartbeatTick();
    rig.settle(*telemetry);
    ASSERT_EQ(rig.http.sent.size(), 1);
    EXPECT_EQ(rig.report(0).value("counts").toObject().value("opens").toInt(), 60);
}

// A missing address has the same effect as reporting switched off: no request, no identifier and
// no stored counts. The launch kind is worked out regardless.
TEST(TelemetryTest, WithoutAServiceNothingIsSentOrKeptAndTheLaunchIsStillTold) {
    TelemetryRig rig({{"telemetry.lastVersion", "2.0.3"}});
    std::optional<QUrl> address;  // none configured, as a build without an address
    // Captured by reference, so the assignment further down reaches the reporter. `address` is
    // declared before the reporter and therefore outlives it.
    auto telemetry = rig.make([&] { return address; });
    telemetry->start({});
    for (int i = 0; i < 60; ++i) telemetry->recordOpen("hotkey");
    rig.clock.advance(2 * Telemetry::heartbeatSeconds);
    telemetry->sendFinalHeartbeat(std::chrono::milliseconds(50));
    EXPECT_FALSE(telemetry->isEnabled());
    EXPECT_TRUE(telemetry->sentEvents.isEmpty());
    EXPECT_FALSE(rig.defaults.hasStoredValue("installId"));
    EXPECT_FALSE(rig.defaults.hasStoredValue("telemetry.pending"));
    EXPECT_EQ(telemetry->launchKind(), "update");  // the update notice still needs it
    EXPECT_EQ(telemetry->counts.value("opens"), 60);

    address = reportAddress;  // set while running
    telemetry->heartbeatTick();
    rig.settle(*telemetry);
    ASSERT_EQ(rig.http.sent.size(), 1);
    EXPECT_EQ(rig.report(0).value("counts").toObject().value("opens").toInt(), 60);
}

// The fiftieth opening sends at once instead of waiting for the heartbeat. After a failure the
// count stays above fifty, so without a minimum spacing each further opening would send another
// request.
TEST(TelemetryTest, TheFiftiethOpeningReportsEarlyButAFailingServiceIsNotAskedOnEveryOpening) {
    TelemetryRig rig;
    rig.status = 503;  // as good as offline
    auto telemetry = rig.make();
    for (int i = 0; i < 49; ++i) telemetry->recordOpen("holdV");
    EXPECT_TRUE(telemetry->sentEvents.isEmpty());
    telemetry->recordOpen("holdV");
    EXPECT_EQ(telemetry->sentEvents, QStringList{"heartbeat"});
    telemetry->recordOpen("holdV");  // while the report is under way
    rig.settle(*telemetry);
    for (int i = 0; i < 20; ++i) telemetry->recordOpen("holdV");  // the failure was just now
    EXPECT_EQ(telemetry->sentEvents.size(), 1);
    // 50 came back from the failed report, 1 was recorded while it was under way and 20 after it.
    EXPECT_EQ(telemetry->counts.value("opens"), 71);  // nothing lost

    rig.clock.advance(Telemetry::earlyReportSpacingSeconds);
    telemetry->recordOpen("holdV");
    EXPECT_EQ(telemetry->sentEvents.size(), 2);
    rig.settle(*telemetry);
    EXPECT_EQ(rig.http.sent.size(), 2);
}

// Each case runs two reporters on one rig. The first ends with a last report that is refused,
// rejected, left unanswered or delivered, and the second shows at its start whether the counts
// survived.
TEST(TelemetryTest, CountsTheLastReportCannotDeliverGoOutAtTheNextLaunch) {
    struct Case {
        const char* name;
        std::optional<int> status;  // none: the service never answers
        bool kept;
    };
    const Case cases[] = {
        {"refused", 0, true},
        {"rejected", 500, true},
        {"no answer in time", std::nullopt, true},
        {"delivered", 204, false},
    };
    for (const Case& c : cases) {
        TelemetryRig rig;
        {
            auto telemetry = rig.make();
            telemetry->recordOpen("hotkey");
            telemetry->recordAction("download", 8);
            if (c.status) {
                // The service answers while the last report waits for it.
                rig.status = *c.status;
                // A zero timer fires only when the event loop runs, which here happens while
                // `sendFinalHeartbeat` waits. Answering before that call would find no request to
                // answer. The reporter is the timer's context, so the callback cannot run after it
                // is gone.
                QTimer::singleShot(0, telemetry.get(), [&rig] { rig.answerAll(); });
            }
            telemetry->sendFinalHeartbeat(std::chrono::milliseconds(300));
            EXPECT_EQ(telemetry->sentEvents, QStringList{"heartbeat"}) << c.name;
            EXPECT_FALSE(telemetry->isSending()) << c.name;
            // What was not delivered is back in the counts for a later report.
            EXPECT_EQ(telemetry->counts.value("open.hotkey"), c.kept ? 1 : 0) << c.name;
            if (!c.status) {
                // The fake still lists the unanswered request, but its context is gone, so a late
                // answer could no longer reach the reporter.
                ASSERT_EQ(rig.http.pending.size(), 1) << c.name;
                EXPECT_FALSE(rig.http.pending[0].context) << "the request was abandoned";
            }
        }
        // Checked after the block, once the first reporter has been destroyed, because the next
        // launch sees the settings in that state.
        EXPECT_EQ(rig.defaults.hasStoredValue("telemetry.pending"), c.kept) << c.name;

        rig.status = 204;
        // The old requests are dropped so that the launch report gets index 0 and `settle` does
        // not answer the abandoned one.
        rig.http.sent.clear();
        rig.http.pending.clear();
        auto next = rig.make();
        next->start({});
        rig.settle(*next);
        EXPECT_FALSE(rig.defaults.hasStoredValue("telemetry.pending")) << c.name;
        ASSERT_EQ(rig.http.sent.size(), 1) << c.name;
        const QJsonObject launch = rig.report(0);
        // Kept counts are sent with the launch report itself and do not wait for the first
        // heartbeat.
        EXPECT_EQ(launch.value("counts").toObject().value("open.hotkey").toInt(), c.kept ? 1 : 0) << c.name;
        EXPECT_EQ(launch.value("secondsSaved").toInt(), c.kept ? 8 : 0) << c.name;
    }
}

// Time is rounded to whole seconds before the limit is applied: 3599.4 s counts as 3599, but
// 3599.5 s becomes 3600 and is dropped entirely rather than capped.
TEST(TelemetryTest, PanelTimeCountsWholeSecondsUnderAnHour) {
    struct {
        qint64 shownMs;
        qint64 counted;
    } cases[] = {{400, 0}, {500, 1}, {3'599'400, 3599}, {3'599'500, 0}};
    for (const auto& c : cases) {
        TelemetryRig rig;
        auto telemetry = rig.make();
        const QDateTime shown(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
        telemetry->panelShown(shown);
        telemetry->panelShown(shown.addSecs(5));  // already shown: the first moment holds
        telemetry->panelHidden(shown.addMSecs(c.shownMs));
        // If this second hiding counted, the 500 ms case would end above 1.
        telemetry->panelHidden(shown.addMSecs(2 * c.shownMs));  // hidden already
        EXPECT_EQ(telemetry->counts.value("panelSeconds"), c.counted) << c.shownMs;
        EXPECT_EQ(rig.defaults.integerValue("telemetry.lifetime.panelSeconds"), c.counted) << c.shownMs;
    }
}

// The first identifier equals the one given to the reporter in `make`, so it is the application
// itself. Empty and absent identifiers are ignored even when a name is known.
TEST(TelemetryTest, ApplicationUsesNeedAnotherApplicationsIdentifier) {
    TelemetryRig rig;
    auto telemetry = rig.make();
    telemetry->recordApp("paste", QString("stashwell"), QString("Stashwell"));
    telemetry->recordApp("paste", QString(""), QString("Nameless"));
    telemetry->recordApp("paste", std::nullopt, QString("Nobody"));
    EXPECT_TRUE(telemetry->apps.isEmpty());
    telemetry->recordApp("copy", QString("org.mozilla.firefox"), QString(""));
    EXPECT_EQ(telemetry->apps.value("copy").value("org.mozilla.firefox"), 1);
    // The use is counted although its name is empty, but no empty name is stored.
    EXPECT_TRUE(telemetry->appNames.isEmpty());
}

// The stored 7 wins over the provider's 1000 for "opens", while "secondsSaved" has no stored rival
// and passes through. Ways of opening are stored under their plain name and listed with the prefix
// "open_"; those never used appear as 0.
TEST(TelemetryTest, LifetimeFiguresOverrideTheProvidersOfTheSameName) {
    TelemetryRig rig({{"telemetry.lifetime.opens", 7}, {"telemetry.lifetime.hotkey", 5}});
    auto telemetry = rig.make();
    rig.status = 204;
    telemetry->start([] { return QHash<QString, qint64>{{"secondsSaved", 90}, {"opens", 1000}}; });
    rig.settle(*telemetry);
    EXPECT_EQ(telemetry->lifetime(), (QHash<QString, qint64>{{"secondsSaved", 90},
                                                             {"opens", 7},
                                                             {"panelSeconds", 0},
                                                             {"open_doubleCmd", 0},
                                                             {"open_hotkey", 5},
                                                             {"open_holdV", 0}}));
}

}  // namespace
}  // namespace stashwell
