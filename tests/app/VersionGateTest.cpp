#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/ServiceEndpoint.h"
#include "app/UpdateManager.h"
#include "platform/fake/FakeApplication.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHttpClient.h"
#include "platform/fake/FakeUpdateController.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWakeMonitor.h"
#include "support/qt/LogCapture.h"

using namespace stashwell;

namespace {

// The service behind the fake client: each request is answered with
// `status` and `body` when the test settles.
struct GateFixture {
    FakeHttpClient http;
    int status = 200;  // 0: the service can't be reached
    QByteArray body;
    FakeUserDefaults defaults;
    FakeClock clock;
    FakeWakeMonitor wake;
    testsupport::LogCapture log;
    // Off: no service address is configured.
    bool serviceConfigured = true;

    VersionGate::Environment environment(qint64 build = 412, bool developer = false) {
        return {defaults,
                http,
                clock,
                &wake,
                [this]() -> std::optional<QUrl> {
                    if (!serviceConfigured) return std::nullopt;
                    return endpoint(QUrl("http://127.0.0.1:9"), "updates/minimum.json", {});
                },
                build,
                "1.4.2",
                developer};
    }

    // Answers every request the gate has in flight.
    void settle() {
        while (!http.pending.isEmpty()) {
            if (status == 0)
                http.answer(PlatformError{"Connection refused", 1});
            else
                http.answer(HttpResponse{status, body});
        }
    }
};

}  // namespace

TEST(VersionGateTest, MinimumFileDecoding) {
    struct Case {
        const char* body;
        std::optional<qint64> build;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {R"({"minimumBuild": 413})", 413, std::nullopt},
        {R"({"minimumBuild": 413, "message": "Please update", "extra": 1})", 413, QString("Please update")},
        {R"({"minimumBuild": 413, "message": null})", 413, std::nullopt},
        {R"({"minimumBuild": "413"})", std::nullopt, std::nullopt},
        {R"({"minimumBuild": 4.5})", std::nullopt, std::nullopt},
        {R"({"minimumBuild": 413, "message": 7})", std::nullopt, std::nullopt},
        {R"({"message": "x"})", std::nullopt, std::nullopt},
        {"plain text", std::nullopt, std::nullopt},
        {"[413]", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto decoded = VersionGate::Minimum::decode(c.body);
        EXPECT_EQ(decoded.has_value(), c.build.has_value()) << c.body;
        if (decoded && c.build) {
            EXPECT_EQ(decoded->minimumBuild, *c.build);
            EXPECT_EQ(decoded->message, c.message);
        }
    }
}

TEST(VersionGateTest, ApplyBlocksOnlyOlderBuildsAndLogsChanges) {
    GateFixture f;
    VersionGate gate(f.environment(412));
    int blockedCalls = 0;
    QObject::connect(&gate, &VersionGate::blockedChanged,
                     [&](bool blocked) { blockedCalls += blocked ? 1 : 0; });
    gate.apply(412, std::nullopt);
    EXPECT_FALSE(gate.isBlocked());
    gate.apply(413, std::nullopt);
    EXPECT_TRUE(gate.isBlocked());
    gate.apply(413, std::nullopt);  // same state: nothing published or logged
    gate.apply(400, QString(""));
    EXPECT_FALSE(gate.isBlocked());
    EXPECT_EQ(blockedCalls, 1);
    EXPECT_EQ(f.log.lines(), QStringList({"[updates] version gate blocked=true build=412 minimum=413",
                                          "[updates] version gate blocked=false build=412 minimum=400"}));
    EXPECT_EQ(gate.message(), VersionGate::defaultMessage);  // an empty message keeps the text
    gate.apply(300, QString("Update now"));
    EXPECT_EQ(gate.message(), "Update now");  // replaced even without a state change
}

TEST(VersionGateTest, FetchStoresTheMinimumAndBlocks) {
    GateFixture f;
    f.body = R"({"minimumBuild": 413, "message": "Too old"})";
    VersionGate gate(f.environment(412));
    int blockedCalls = 0;
    QObject::connect(&gate, &VersionGate::blockedChanged,
                     [&](bool blocked) { blockedCalls += blocked ? 1 : 0; });
    gate.start();
    f.settle();
    ASSERT_EQ(f.http.sent.size(), 1);
    EXPECT_EQ(f.http.sent[0].method, "GET");
    EXPECT_EQ(f.http.sent[0].url, QUrl("http://127.0.0.1:9/updates/minimum.json"));
    EXPECT_EQ(f.http.sent[0].headers,
              (QList<QPair<QByteArray, QByteArray>>{{"User-Agent", "Stashwell/1.4.2"}}));
    EXPECT_TRUE(gate.isBlocked());
    EXPECT_EQ(gate.message(), "Too old");
    EXPECT_EQ(f.defaults.integerValue("minimumBuildSeen"), 413);
    EXPECT_EQ(blockedCalls, 1);

    // A second identical file: no new log line and no second update check.
    f.clock.advance(VersionGate::checkInterval);
    f.settle();
    EXPECT_EQ(f.http.sent.size(), 2);
    EXPECT_EQ(blockedCalls, 1);
    EXPECT_EQ(f.log.lines().size(), 1);

    // Waking fetches again; the server lowered the minimum.
    f.body = R"({"minimumBuild": 400})";
    f.wake.wake();
    f.settle();
    EXPECT_FALSE(gate.isBlocked());
    EXPECT_EQ(f.log.lines().last(), "[updates] version gate blocked=false build=412 minimum=400");
}

TEST(VersionGateTest, BadAnswersChangeNothing) {
    struct Case {
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        {404, R"({"minimumBuild": 999})"}, {500, ""}, {200, "plain text"}, {200, ""}, {0, ""}};
    for (const Case& c : cases) {
        GateFixture f;
        f.defaults.setValue("minimumBuildSeen", qint64(100));
        f.status = c.status;
        f.body = c.body;
        VersionGate gate(f.environment(412));
        gate.start();
        f.settle();
        EXPECT_EQ(f.http.sent.size(), 1);
        EXPECT_FALSE(gate.isBlocked()) << c.status;
        EXPECT_EQ(f.defaults.integerValue("minimumBuildSeen"), 100);
        EXPECT_TRUE(f.log.lines().isEmpty());
    }
}

TEST(VersionGateTest, AnAnswerAfterTheGateIsGoneIsDropped) {
    GateFixture f;
    f.body = R"({"minimumBuild": 413})";
    {
        VersionGate gate(f.environment(412));
        gate.start();
    }
    f.settle();
    EXPECT_EQ(f.http.sent.size(), 1);
    EXPECT_FALSE(f.defaults.hasStoredValue("minimumBuildSeen"));
}

TEST(VersionGateTest, CachedMinimumBlocksBeforeAnyAnswer) {
    GateFixture f;
    f.defaults.setValue("minimumBuildSeen", qint64(500));
    f.status = 404;
    VersionGate gate(f.environment(412));
    gate.start();
    EXPECT_TRUE(gate.isBlocked());  // before the network answers
    f.settle();
    EXPECT_TRUE(gate.isBlocked());
}

TEST(VersionGateTest, WithoutAServiceNobodyIsAskedAndNothingBlocks) {
    GateFixture f;
    f.serviceConfigured = false;
    f.defaults.setValue("minimumBuildSeen", qint64(500));  // kept from a host once configured
    f.body = R"({"minimumBuild": 999})";
    VersionGate gate(f.environment(412));
    gate.start();
    f.clock.advance(2 * VersionGate::checkInterval);
    f.wake.wake();
    f.settle();
    EXPECT_TRUE(f.http.sent.isEmpty());
    EXPECT_FALSE(gate.isBlocked());

    f.serviceConfigured = true;  // an address set while running counts from the next fetch
    f.clock.advance(VersionGate::checkInterval);
    f.settle();
    EXPECT_EQ(f.http.sent.size(), 1);
    EXPECT_TRUE(gate.isBlocked());
}

TEST(VersionGateTest, NonNumericBuildIsBlockedByAnyPositiveMinimum) {
    GateFixture f;
    VersionGate gate(f.environment(0));
    gate.apply(1, std::nullopt);
    EXPECT_TRUE(gate.isBlocked());
}

TEST(UpdateManagerTest, DeveloperBuildHasNoControllerAndNoGate) {
    GateFixture f;
    f.defaults.setValue("minimumBuildSeen", qint64(999));
    FakeUpdateController controller;
    FakeApplication application;
    UpdateManager manager(&controller, &application, f.environment(412, true));
    EXPECT_EQ(manager.controller(), nullptr);
    EXPECT_FALSE(manager.gate().isBlocked());
    f.clock.advance(2 * VersionGate::checkInterval);
    f.wake.wake();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.http.sent.isEmpty());
    manager.checkForUpdates();
    EXPECT_EQ(f.log.lines(), QStringList{"[updates] developer build: updates are off"});
    EXPECT_EQ(controller.checks, 0);
}

TEST(UpdateManagerTest, BlockingStartsAnUpdateCheck) {
    GateFixture f;
    f.defaults.setValue("minimumBuildSeen", qint64(500));
    f.status = 404;
    FakeUpdateController controller;
    FakeApplication application;
    UpdateManager manager(&controller, &application, f.environment(412));
    EXPECT_TRUE(manager.gate().isBlocked());
    EXPECT_EQ(controller.checks, 1);
    EXPECT_GE(application.activateCount, 1);
    f.settle();
}
