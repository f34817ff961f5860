#include <gtest/gtest.h>

#include "app/ServiceEndpoint.h"
#include "platform/fake/FakeUserDefaults.h"

using namespace stashwell;

TEST(ServiceEndpointTest, BaseUrlPrecedence) {
    struct Case {
        QVariant override;
        std::optional<QString> buildTime;
        QString expected;
    };
    const Case cases[] = {
        {QString("https://test.example.org"), QString("https://build.example.org"),
         "https://test.example.org"},
        {QString("http://localhost:8080"), std::nullopt, "http://localhost:8080"},
        {QString("http://evil.example.org"), QString("https://build.example.org"),
         "https://build.example.org"},
        {QString("not a url at all"), std::nullopt, builtInServiceURL},
        {qint64(5), std::nullopt, builtInServiceURL},
        {QVariant(), QString("http://build.example.org"),
         "http://build.example.org"},  // no scheme test at build time
        {QVariant(), QString("::bad"), builtInServiceURL},
        {QVariant(), std::nullopt, builtInServiceURL},
    };
    for (const Case& c : cases) {
        FakeUserDefaults d;
        if (c.override.isValid()) d.setValue("serverURL", c.override);
        EXPECT_EQ(serviceBaseURL(d, c.buildTime).toString(), c.expected)
            << c.override.toString().toStdString();
    }
}

TEST(ServiceEndpointTest, OverrideTakesEffectOnTheNextCall) {
    FakeUserDefaults d;
    EXPECT_EQ(serviceBaseURL(d, std::nullopt).toString(), builtInServiceURL);
    d.setValue("serverURL", QString("https://staging.example.org"));
    EXPECT_EQ(serviceBaseURL(d, std::nullopt).host(), "staging.example.org");
}

TEST(ServiceEndpointTest, EndpointJoinsPathAndSortsQuery) {
    const QUrl base("https://example.org");
    EXPECT_EQ(endpoint(base, "updates/minimum.json", {}).toString(),
              "https://example.org/updates/minimum.json");
    EXPECT_EQ(endpoint(QUrl("https://example.org/api/"), "/videos/a b.mp4", {}).toString(QUrl::FullyEncoded),
              "https://example.org/api/videos/a%20b.mp4");
    const QMap<QString, QString> query{{"b", "2"}, {"a", "x&y=z"}};
    const QString url = endpoint(base, "api/app/telemetry", query).toString(QUrl::FullyEncoded);
    EXPECT_EQ(url, "https://example.org/api/app/telemetry?a=x%26y%3Dz&b=2");
    EXPECT_EQ(endpoint(base, "api/app/telemetry", query), endpoint(base, "api/app/telemetry", query));
}
