#include <gtest/gtest.h>

#include "app/ServiceEndpoint.h"
#include "platform/fake/FakeUserDefaults.h"

using namespace stashwell;

TEST(ServiceEndpointTest, BaseUrlPrecedence) {
    struct Case {
        QVariant override;
        std::optional<QString> buildTime;
        std::optional<QString> expected;  // none: no service
    };
    const Case cases[] = {
        {QString("https://test.example.org"), QString("https://build.example.org"),
         "https://test.example.org"},
        {QString("http://localhost:8080"), std::nullopt, "http://localhost:8080"},
        {QString("http://evil.example.org"), QString("https://build.example.org"),
         "https://build.example.org"},
        {QString("not a url at all"), std::nullopt, std::nullopt},
        {qint64(5), std::nullopt, std::nullopt},
        {QVariant(), QString("http://build.example.org"),
         "http://build.example.org"},  // no scheme test at build time
        {QVariant(), QString("::bad"), std::nullopt},
        {QVariant(), std::nullopt, std::nullopt},
        {QVariant(), QString(""), std::nullopt},
    };
    for (const Case& c : cases) {
        FakeUserDefaults d;
        if (c.override.isValid()) d.setValue("serverURL", c.override);
        const std::optional<QUrl> base = serviceBaseURL(d, c.buildTime);
        EXPECT_EQ(base ? std::optional(base->toString()) : std::nullopt, c.expected)
            << c.override.toString().toStdString();
    }
}

TEST(ServiceEndpointTest, ABuildWithoutAnAddressHasNoService) {
#ifdef STASHWELL_SERVER_URL
    GTEST_SKIP() << "this build was given an address";
#endif
    FakeUserDefaults d;
    EXPECT_FALSE(serviceBaseURL(d).has_value());
    EXPECT_FALSE(serviceEndpoint(d, "updates/minimum.json").has_value());
    d.setValue("serverURL", QString("https://staging.example.org"));
    EXPECT_EQ(serviceEndpoint(d, "updates/minimum.json"),
              QUrl("https://staging.example.org/updates/minimum.json"));
}

TEST(ServiceEndpointTest, OverrideTakesEffectOnTheNextCall) {
    FakeUserDefaults d;
    EXPECT_FALSE(serviceBaseURL(d, std::nullopt).has_value());
    d.setValue("serverURL", QString("https://staging.example.org"));
    EXPECT_EQ(serviceBaseURL(d, std::nullopt)->host(), "staging.example.org");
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
