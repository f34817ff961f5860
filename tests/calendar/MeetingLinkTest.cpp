#include <gtest/gtest.h>

#include "calendar/MeetingLink.h"

using stashwell::MeetingLink;
using Provider = stashwell::MeetingLink::Provider;

namespace {

struct LinkCase {
    const char* url;
    std::optional<Provider> provider;  // none: not a meeting link
    bool allowed;                      // as an event's page link
};

TEST(MeetingLinkTest, OnlyHttpsLinksOfListedHostsWithoutUserOrPortCount) {
    const LinkCase cases[] = {
        {"https://meet.google.com/abc-defg-hij", Provider::meet, true},
        {"HTTPS://MEET.GOOGLE.COM/abc-defg-hij", Provider::meet, true},
        {"http://meet.google.com/abc-defg-hij", std::nullopt, false},
        {"https://meet.google.com:8443/abc-defg-hij", std::nullopt, false},
        {"https://user@meet.google.com/abc-defg-hij", std::nullopt, false},
        {"https://user:secret@zoom.us/j/123", std::nullopt, false},
        {"https://us02web.zoom.us/j/123", Provider::zoom, true},
        {"https://zoomgov.com/j/123", Provider::zoom, true},
        {"https://evilzoom.us/j/123", std::nullopt, false},
        {"https://zoom.us.evil.com/j/123", std::nullopt, false},
        {"https://teams.microsoft.com/l/meetup-join/x", Provider::teams, true},
        {"https://teams.live.com/meet/123", Provider::teams, true},
        {"https://acme.webex.com/meet/bob", Provider::webex, true},
        // A subdomain of the Meet host is allowed but is no Meet link.
        {"https://x.meet.google.com/abc-defg-hij", std::nullopt, true},
        // Google's own pages are page links, never meeting links.
        {"https://calendar.google.com/calendar/event?eid=1", std::nullopt, true},
        {"https://www.google.com/calendar/event?eid=1", std::nullopt, true},
        {"file:///etc/passwd", std::nullopt, false},
        {"javascript:alert(1)", std::nullopt, false},
        {"zoommtg://zoom.us/join?confno=1", std::nullopt, false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.url);
        const QUrl url(QString::fromUtf8(c.url));
        const std::optional<MeetingLink> link = MeetingLink::fromUrl(url);
        ASSERT_EQ(link.has_value(), c.provider.has_value());
        if (link) {
            EXPECT_EQ(link->provider, *c.provider);
            EXPECT_EQ(link->url, url);
        }
        EXPECT_EQ(MeetingLink::isAllowedLink(url), c.allowed);
    }
    EXPECT_FALSE(MeetingLink::fromUrl(std::nullopt));
}

struct FindCase {
    const char* name;
    std::optional<QString> location;
    std::optional<QString> description;
    std::optional<QString> found;
};

TEST(MeetingLinkTest, FindsTheFirstValidLinkByTextThenPattern) {
    const FindCase cases[] = {
        {"entities and trailing stop", std::nullopt,
         QStringLiteral("Join: https://zoom.us/j/123?pwd=abc&amp;uname=x. Thanks"),
         QStringLiteral("https://zoom.us/j/123?pwd=abc&uname=x")},
        {"meet beats an earlier zoom in one text", std::nullopt,
         QStringLiteral("https://zoom.us/j/1 or https://meet.google.com/abc-defg-hij?authuser=1"),
         QStringLiteral("https://meet.google.com/abc-defg-hij")},
        {"the location beats the description", QStringLiteral("https://zoom.us/j/5"),
         QStringLiteral("https://meet.google.com/abc-defg-hij"), QStringLiteral("https://zoom.us/j/5")},
        {"a meet code of the wrong shape", std::nullopt,
         QStringLiteral("https://meet.google.com/ab-defg-hij"), std::nullopt},
        {"an unlisted zoom domain falls through to teams", std::nullopt,
         QStringLiteral("https://zoomgov.us/j/1 then https://teams.live.com/meet/99"),
         QStringLiteral("https://teams.live.com/meet/99")},
        {"a link in quotes stops at the quote", std::nullopt,
         QStringLiteral(R"(<a href="https://acme.webex.com/meet/bob">x</a>)"),
         QStringLiteral("https://acme.webex.com/meet/bob")},
        {"capitals", std::nullopt, QStringLiteral("HTTPS://ZOOM.US/j/7"),
         QStringLiteral("HTTPS://ZOOM.US/j/7")},
        {"empty texts", QString(), QString(), std::nullopt},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MeetingLink> link = MeetingLink::find({c.location, c.description});
        ASSERT_EQ(link.has_value(), c.found.has_value());
        if (link) {
            EXPECT_EQ(link->url.toString(QUrl::FullyEncoded), QUrl(*c.found).toString(QUrl::FullyEncoded));
        }
    }
}

TEST(MeetingLinkTest, ZoomApplicationLinkNeedsADigitMeetingNumber) {
    const struct {
        const char* link;
        const char* app;  // empty: none
    } cases[] = {
        {"https://us02web.zoom.us/j/123456?pwd=secret&x=1",
         "zoommtg://us02web.zoom.us/join?action=join&confno=123456&pwd=secret"},
        {"https://zoom.us/j/42", "zoommtg://zoom.us/join?action=join&confno=42"},
        {"https://zoom.us/j/42?pwd=", "zoommtg://zoom.us/join?action=join&confno=42"},
        {"https://zoom.us/my/alice", ""},
        {"https://zoom.us/j/", ""},
        {"https://zoom.us/j/12%26confno%3D9", ""},
        {"https://zoom.us/j/12abc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::optional<QUrl> app = MeetingLink::zoomAppUrl(QUrl(QString::fromUtf8(c.link)));
        if (*c.app == '\0') {
            EXPECT_FALSE(app);
        } else {
            ASSERT_TRUE(app);
            EXPECT_EQ(app->toString(QUrl::FullyEncoded), QString::fromUtf8(c.app));
        }
    }
}

TEST(MeetingLinkTest, TeamsApplicationLinkKeepsThePathEncoded) {
    const struct {
        const char* link;
        const char* app;
    } cases[] = {
        {"https://teams.microsoft.com/l/meetup-join/19%3ameeting_X%40thread.v2/0?context=%7b%7d",
         "msteams:/l/meetup-join/19%3Ameeting_X%40thread.v2/0?context=%7B%7D"},
        {"https://teams.live.com/meet/9912", "msteams:/meet/9912"},
        // An encoded "?" stays encoded: it cannot start a query of its own.
        {"https://teams.live.com/meet/1%3Fx=y", "msteams:/meet/1%3Fx=y"},
        {"https://teams.microsoft.com/other/1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::optional<QUrl> app = MeetingLink::teamsAppUrl(QUrl(QString::fromUtf8(c.link)));
        if (*c.app == '\0') {
            EXPECT_FALSE(app);
        } else {
            ASSERT_TRUE(app);
            EXPECT_EQ(app->toString(QUrl::FullyEncoded), QString::fromUtf8(c.app));
            EXPECT_FALSE(app->hasFragment());
        }
    }
}

TEST(MeetingLinkTest, GoogleUrlReplacesTheAccountSelector) {
    const struct {
        const char* url;
        QString email;
        const char* result;
    } cases[] = {
        {"https://meet.google.com/abc-defg-hij?authuser=0&hs=1", QStringLiteral("a.b@x.com"),
         "https://meet.google.com/abc-defg-hij?hs=1&authuser=a.b@x.com"},
        {"https://meet.google.com/abc-defg-hij", QString(), "https://meet.google.com/abc-defg-hij?authuser="},
        {"https://calendar.google.com/e", QStringLiteral("a+b&c=d@x.com"),
         "https://calendar.google.com/e?authuser=a%2Bb%26c%3Dd@x.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(
            MeetingLink::googleUrl(QUrl(QString::fromUtf8(c.url)), c.email).toString(QUrl::FullyEncoded),
            QString::fromUtf8(c.result));
    }
}

TEST(MeetingLinkTest, ProviderRawValuesRoundTripExactly) {
    for (const Provider provider :
         {Provider::meet, Provider::zoom, Provider::teams, Provider::webex, Provider::other})
        EXPECT_EQ(stashwell::providerFromRawValue(stashwell::providerRawValue(provider)), provider);
    EXPECT_FALSE(stashwell::providerFromRawValue(QStringLiteral("Zoom")));
    EXPECT_FALSE(stashwell::providerFromRawValue(QString()));
}

}  // namespace
