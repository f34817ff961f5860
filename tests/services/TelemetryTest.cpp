#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUserDefaults.h"
#include "services/Telemetry.h"
#include "support/qt/FakeHttpServer.h"
#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

using testsupport::FakeHttpServer;

struct TelemetryRig {
    explicit TelemetryRig(QVariantMap stored = {}) : defaults(std::move(stored)) { server.status = 204; }

    std::unique_ptr<Telemetry> make(std::function<std::optional<QUrl>()> url = {}) {
        if (!url) url = [this] { return QUrl(server.baseUrl().toString() + "/api/app/telemetry"); };
        return std::make_unique<Telemetry>(
            Telemetry::Service{defaults, clock, std::move(url), "2.1.0", 412, false, "stashwell"});
    }
    // Until every report posted has its answer.
    static void settle(const Telemetry& telemetry) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !telemetry.isSending(); }, testsupport::promptDeadlineMs));
    }
    QJsonObject report(int index) const {
        return QJsonDocument::fromJson(server.requests.value(index).body).object();
    }

    FakeHttpServer server;
    FakeUserDefaults defaults;
    FakeClock clock;
};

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
        TelemetryRig::settle(*telemetry);
        EXPECT_EQ(telemetry->launchKind(), c.event);
        EXPECT_EQ(rig.defaults.stringValue("telemetry.lastVersion"), QString("2.1.0"));
        ASSERT_EQ(rig.server.requests.size(), 1);
        const auto& request = rig.server.requests[0];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/api/app/telemetry");
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
        EXPECT_EQ(request.headers.value("user-agent"), "Stashwell/2.1.0");
        const QJsonObject report = rig.report(0);
        EXPECT_EQ(report.value("event").toString(), c.event);
        EXPECT_EQ(report.value("extra").toObject(), c.extra);
        EXPECT_EQ(report.value("build").toInt(), 412);
        const QString id = report.value("installId").toString();
        EXPECT_EQ(id.size(), 36);
        EXPECT_EQ(id, id.toLower());
        EXPECT_EQ(rig.defaults.stringValue("installId"), id);
    }
}

TEST(TelemetryTest, AReportNotAnsweredWith204ReturnsItsCountsForTheNext) {
    TelemetryRig rig;
    rig.server.status = 200;
    auto telemetry = rig.make();
    telemetry->recordOpen("hotkey");
    telemetry->recordAction("markup", 25);
    telemetry->recordApp("copy", QString("org.gnome.Terminal"), QString("Terminal"));
    telemetry->start({});
    EXPECT_FALSE(telemetry->hasUnsent());  // out with the launch report
    telemetry->recordOpen("hotkey");       // counted while the report is under way
    TelemetryRig::settle(*telemetry);
    EXPECT_EQ(telemetry->counts.value("opens"), 2);
    EXPECT_EQ(telemetry->counts.value("open.hotkey"), 2);
    EXPECT_EQ(telemetry->secondsSaved, 25);
    EXPECT_EQ(telemetry->apps.value("copy").value("org.gnome.Terminal"), 1);

    rig.server.status = 204;
    rig.clock.advance(Telemetry::heartbeatSeconds);
    TelemetryRig::settle(*telemetry);
    ASSERT_EQ(rig.server.requests.size(), 2);
    const QJsonObject heartbeat = rig.report(1);
    EXPECT_EQ(heartbeat.value("event").toString(), "heartbeat");
    EXPECT_EQ(heartbeat.value("counts").toObject(),
              (QJsonObject{{"opens", 2}, {"open.hotkey", 2}, {"action.markup", 1}}));
    EXPECT_EQ(heartbeat.value("secondsSaved").toInt(), 25);
    EXPECT_EQ(heartbeat.value("appNames").toObject(), (QJsonObject{{"org.gnome.Terminal", "Terminal"}}));
    EXPECT_EQ(heartbeat.value("lifetime").toObject().value("open_hotkey").toInt(), 2);
    EXPECT_FALSE(telemetry->hasUnsent());  // delivered
}

TEST(TelemetryTest, ReportingOffMakesNoRequestAndNoIdentifier) {
    TelemetryRig rig({{"shareUsageStats", false}});
    auto telemetry = rig.make();
    telemetry->start({});
    for (int i = 0; i < 60; ++i) telemetry->recordOpen("doubleCmd");
    rig.clock.advance(3 * Telemetry::heartbeatSeconds);
    telemetry->sendFinalHeartbeat(std::chrono::milliseconds(50));
    QTest::qWait(50);
    EXPECT_TRUE(rig.server.requests.isEmpty());
    EXPECT_TRUE(telemetry->sentEvents.isEmpty());
    EXPECT_FALSE(rig.defaults.hasStoredValue("installId"));
    EXPECT_FALSE(rig.defaults.hasStoredValue("telemetry.pending"));  // never kept while off
    EXPECT_EQ(telemetry->launchKind(), "install");
    EXPECT_EQ(rig.defaults.integerValue("telemetry.lifetime.opens"), 60);
    EXPECT_EQ(rig.defaults.integerValue("telemetry.lifetime.doubleCmd"), 60);
    EXPECT_EQ(telemetry->counts.value("opens"), 60);  // kept in memory

    rig.defaults.setValue("shareUsageStats", true);  // turned on again in the same run
    telemetry->heartbeatTick();
    TelemetryRig::settle(*telemetry);
    ASSERT_EQ(rig.server.requests.size(), 1);
    EXPECT_EQ(rig.report(0).value("counts").toObject().value("opens").toInt(), 60);
}

TEST(TelemetryTest, WithoutAServiceNothingIsSentOrKeptAndTheLaunchIsStillTold) {
    TelemetryRig rig({{"telemetry.lastVersion", "2.0.3"}});
    std::optional<QUrl> address;  // none configured, as a build without an address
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

    address = QUrl(rig.server.baseUrl().toString() + "/api/app/telemetry");  // set while running
    telemetry->heartbeatTick();
    TelemetryRig::settle(*telemetry);
    ASSERT_EQ(rig.server.requests.size(), 1);
    EXPECT_EQ(rig.report(0).value("counts").toObject().value("opens").toInt(), 60);
}

TEST(TelemetryTest, TheFiftiethOpeningReportsEarlyButAFailingServiceIsNotAskedOnEveryOpening) {
    TelemetryRig rig;
    rig.server.status = 503;  // as good as offline
    auto telemetry = rig.make();
    for (int i = 0; i < 49; ++i) telemetry->recordOpen("holdV");
    EXPECT_TRUE(telemetry->sentEvents.isEmpty());
    telemetry->recordOpen("holdV");
    EXPECT_EQ(telemetry->sentEvents, QStringList{"heartbeat"});
    telemetry->recordOpen("holdV");  // while the report is under way
    TelemetryRig::settle(*telemetry);
    for (int i = 0; i < 20; ++i) telemetry->recordOpen("holdV");  // the failure was just now
    EXPECT_EQ(telemetry->sentEvents.size(), 1);
    EXPECT_EQ(telemetry->counts.value("opens"), 71);  // nothing lost

    rig.clock.advance(Telemetry::earlyReportSpacingSeconds);
    telemetry->recordOpen("holdV");
    EXPECT_EQ(telemetry->sentEvents.size(), 2);
    TelemetryRig::settle(*telemetry);
    EXPECT_EQ(rig.server.requests.size(), 2);
}

TEST(TelemetryTest, CountsTheLastReportCannotDeliverGoOutAtTheNextLaunch) {
    QTcpServer silent;  // takes the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    struct Case {
        const char* name;
        std::function<QUrl(TelemetryRig&)> url;
        int status;
        bool kept;
    };
    const Case cases[] = {
        {"refused", [](TelemetryRig&) { return QUrl("http://127.0.0.1:1/api/app/telemetry"); }, 204, true},
        {"rejected", [](TelemetryRig& r) { return QUrl(r.server.baseUrl().toString() + "/t"); }, 500, true},
        {"no answer in time",
         [&](TelemetryRig&) { return QUrl(QString("http://127.0.0.1:%1/t").arg(silent.serverPort())); }, 204,
         true},
        {"delivered", [](TelemetryRig& r) { return QUrl(r.server.baseUrl().toString() + "/t"); }, 204, false},
    };
    for (const Case& c : cases) {
        TelemetryRig rig;
        rig.server.status = c.status;
        {
            auto telemetry = rig.make([&] { return c.url(rig); });
            telemetry->recordOpen("hotkey");
            telemetry->recordAction("download", 8);
            telemetry->sendFinalHeartbeat(std::chrono::milliseconds(300));
            EXPECT_EQ(telemetry->sentEvents, QStringList{"heartbeat"}) << c.name;
        }
        EXPECT_EQ(rig.defaults.hasStoredValue("telemetry.pending"), c.kept) << c.name;

        rig.server.status = 204;
        rig.server.requests.clear();
        auto next = rig.make();
        next->start({});
        TelemetryRig::settle(*next);
        EXPECT_FALSE(rig.defaults.hasStoredValue("telemetry.pending")) << c.name;
        ASSERT_EQ(rig.server.requests.size(), 1) << c.name;
        const QJsonObject launch = rig.report(0);
        EXPECT_EQ(launch.value("counts").toObject().value("open.hotkey").toInt(), c.kept ? 1 : 0) << c.name;
        EXPECT_EQ(launch.value("secondsSaved").toInt(), c.kept ? 8 : 0) << c.name;
    }
}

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
        telemetry->panelHidden(shown.addMSecs(2 * c.shownMs));  // hidden already
        EXPECT_EQ(telemetry->counts.value("panelSeconds"), c.counted) << c.shownMs;
        EXPECT_EQ(rig.defaults.integerValue("telemetry.lifetime.panelSeconds"), c.counted) << c.shownMs;
    }
}

TEST(TelemetryTest, ApplicationUsesNeedAnotherApplicationsIdentifier) {
    TelemetryRig rig;
    auto telemetry = rig.make();
    telemetry->recordApp("paste", QString("stashwell"), QString("Stashwell"));
    telemetry->recordApp("paste", QString(""), QString("Nameless"));
    telemetry->recordApp("paste", std::nullopt, QString("Nobody"));
    EXPECT_TRUE(telemetry->apps.isEmpty());
    telemetry->recordApp("copy", QString("org.mozilla.firefox"), QString(""));
    EXPECT_EQ(telemetry->apps.value("copy").value("org.mozilla.firefox"), 1);
    EXPECT_TRUE(telemetry->appNames.isEmpty());
}

TEST(TelemetryTest, LifetimeFiguresOverrideTheProvidersOfTheSameName) {
    TelemetryRig rig({{"telemetry.lifetime.opens", 7}, {"telemetry.lifetime.hotkey", 5}});
    auto telemetry = rig.make();
    rig.server.status = 204;
    telemetry->start([] { return QHash<QString, qint64>{{"secondsSaved", 90}, {"opens", 1000}}; });
    TelemetryRig::settle(*telemetry);
    EXPECT_EQ(telemetry->lifetime(), (QHash<QString, qint64>{{"secondsSaved", 90},
                                                             {"opens", 7},
                                                             {"panelSeconds", 0},
                                                             {"open_doubleCmd", 0},
                                                             {"open_hotkey", 5},
                                                             {"open_holdV", 0}}));
}

}  // namespace
}  // namespace stashwell
