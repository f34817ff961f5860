#pragma once
// A link to a video call on Google Meet, Zoom, Microsoft Teams or Webex, and
// the rules that decide which links count: https only, a listed host, no
// user, password or port. Everything here is pure and may run on any thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace stashwell {

struct MeetingLink {
    // The raw values ("meet", "zoom", …) are stored in notifications and read
    // back, so they never change.
    enum class Provider { meet, zoom, teams, webex, other };

    QUrl url;  // the https link exactly as found
    Provider provider = Provider::other;

    bool operator==(const MeetingLink&) const = default;

    // A meeting link of one of the four services, or none.
    static std::optional<MeetingLink> fromUrl(const std::optional<QUrl>& url);
    // https, no user, password or port, and a listed host (meeting services
    // and Google's own pages).
    static bool isAllowedLink(const QUrl& url);
    // Whether a lower-cased host is one of the hosts or a subdomain of one.
    static bool hostMatches(const QString& host, const QStringList& hosts);
    static Provider providerFor(const QUrl& url);
    // The first meeting link in the texts (a location, then a description).
    static std::optional<MeetingLink> find(const QList<std::optional<QString>>& texts);
    // The Zoom application's link for a Zoom meeting link, or none (personal
    // links, and meeting numbers that are not all digits).
    static std::optional<QUrl> zoomAppUrl(const QUrl& link);
    // The Microsoft Teams application's link for a Teams meeting link, or none.
    static std::optional<QUrl> teamsAppUrl(const QUrl& link);
    // The link with its account selector set to the e-mail address.
    static QUrl googleUrl(const QUrl& url, const QString& email);

    static const QStringList& allowedHosts();
    // Only these hosts are opened in a browser profile.
    static const QStringList& googleHosts();
};

QString providerRawValue(MeetingLink::Provider provider);
// The service's name as people know it ("Google Meet", "Video call" for others).
QString providerName(MeetingLink::Provider provider);
std::optional<MeetingLink::Provider> providerFromRawValue(const QString& raw);

// Letters, digits and "-._~@" stay as they are; every other UTF-8 byte is
// written as "%XX".
QString percentEncodeUnreserved(const QString& text);

size_t qHash(const MeetingLink& link, size_t seed = 0);

}  // namespace stashwell
