#include "calendar/MeetingLink.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <array>

namespace stashwell {

namespace {

const QString meetHost = QStringLiteral("meet.google.com");

const QStringList& zoomHosts() {
    static const QStringList hosts{QStringLiteral("zoom.us"), QStringLiteral("zoomgov.com")};
    return hosts;
}

const QStringList& teamsHosts() {
    static const QStringList hosts{QStringLiteral("teams.microsoft.com"), QStringLiteral("teams.live.com")};
    return hosts;
}

const QStringList& webexHosts() {
    static const QStringList hosts{QStringLiteral("webex.com")};
    return hosts;
}

// Tried in this order within one text: a Meet link later in a text wins over
// a Zoom link earlier in it.
const std::array<QRegularExpression, 4>& linkPatterns() {
    static const QString stopFree = QStringLiteral(R"([^\s"'<>)]+)");
    static const std::array<QRegularExpression, 4> patterns{
        QRegularExpression(QStringLiteral(R"(https://meet\.google\.com/[a-z]{3}-[a-z]{4}-[a-z]{3})"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(
            QStringLiteral(R"(https://([\w-]+\.)?zoom(gov)?\.(us|com)/(j|my|w|s)/)") + stopFree,
            QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(
            QStringLiteral(R"(https://teams\.(microsoft|live)\.com/(l/meetup-join|meet)/)") + stopFree,
            QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"(https://[\w-]+\.webex\.com/)") + stopFree,
                           QRegularExpression::CaseInsensitiveOption),
    };
    return patterns;
}

bool isAsciiUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '@';
}

}  // namespace

const QStringList& MeetingLink::allowedHosts() {
    static const QStringList hosts{meetHost,
                                   QStringLiteral("calendar.google.com"),
                                   QStringLiteral("www.google.com"),
                                   zoomHosts()[0],
                                   zoomHosts()[1],
                                   teamsHosts()[0],
                                   teamsHosts()[1],
                                   webexHosts()[0]};
    return hosts;
}

const QStringList& MeetingLink::googleHosts() {
    static const QStringList hosts = allowedHosts().mid(0, 3);
    return hosts;
}

bool MeetingLink::hostMatches(const QString& host, const QStringList& hosts) {
    for (const QString& listed : hosts)
        if (host == listed || host.endsWith(QLatin1Char('.') + listed)) return true;
    return false;
}

bool MeetingLink::isAllowedLink(const QUrl& url) {
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https")) return false;
    if (!url.userName().isEmpty() || !url.password().isEmpty() || url.userInfo() != QString()) return false;
    if (url.port() != -1) return false;
    const QString host = url.host().toLower();
    return !host.isEmpty() && hostMatches(host, allowedHosts());
}

MeetingLink::Provider MeetingLink::providerFor(const QUrl& url) {
    const QString host = url.host().toLower();
    if (host == meetHost) return Provider::meet;
    if (hostMatches(host, zoomHosts())) return Provider::zoom;
    if (hostMatches(host, teamsHosts())) return Provider::teams;
    if (hostMatches(host, webexHosts())) return Provider::webex;
    return Provider::other;
}

std::optional<MeetingLink> MeetingLink::fromUrl(const std::optional<QUrl>& url) {
    if (!url || !isAllowedLink(*url)) return std::nullopt;
    const Provider provider = providerFor(*url);
    if (provider == Provider::other) return std::nullopt;
    return MeetingLink{*url, provider};
}

std::optional<MeetingLink> MeetingLink::find(const QList<std::optional<QString>>& texts) {
    for (const std::optional<QString>& text : texts) {
        if (!text || text->isEmpty()) continue;
        for (const QRegularExpression& pattern : linkPatterns()) {
            const QRegularExpressionMatch match = pattern.match(*text);
            if (!match.hasMatch()) continue;
            QString found = match.captured(0).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            while (found.endsWith(QLatin1Char('.')) || found.endsWith(QLatin1Char(',')) ||
                   found.endsWith(QLatin1Char(';')))
                found.chop(1);
            if (std::optional<MeetingLink> link = fromUrl(QUrl(found, QUrl::StrictMode))) return link;
        }
    }
    return std::nullopt;
}

std::optional<QUrl> MeetingLink::zoomAppUrl(const QUrl& link) {
    if (link.host().isEmpty()) return std::nullopt;
    const QStringList components = link.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const qsizetype j = components.indexOf(QStringLiteral("j"));
    if (j < 0 || j + 1 >= components.size()) return std::nullopt;
    // The number goes into the application's link as it stands, so nothing
    // but digits may pass.
    static const QRegularExpression digits(QStringLiteral(R"(\A[0-9]+\z)"));
    const QString number = components[j + 1];
    if (!digits.match(number).hasMatch()) return std::nullopt;

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("action"), QStringLiteral("join"));
    query.addQueryItem(QStringLiteral("confno"), number);
    const QUrlQuery given(link);
    for (const auto& [name, value] : given.queryItems(QUrl::FullyEncoded)) {
        if (name != QLatin1String("pwd") || value.isEmpty()) continue;
        query.addQueryItem(name, value);
        break;
    }
    QUrl app;
    app.setScheme(QStringLiteral("zoommtg"));
    app.setHost(link.host());
    app.setPath(QStringLiteral("/join"));
    app.setQuery(query);
    if (!app.isValid()) return std::nullopt;
    return app;
}

std::optional<QUrl> MeetingLink::teamsAppUrl(const QUrl& link) {
    // The path stays percent-encoded: decoding it would let an encoded "?"
    // or "#" in an event's link change what the application is asked to do.
    const QString path = link.path(QUrl::FullyEncoded);
    if (!path.startsWith(QLatin1String("/l/meetup-join/")) && !path.startsWith(QLatin1String("/meet/")))
        return std::nullopt;
    QString text = QStringLiteral("msteams:") + path;
    if (link.hasQuery()) text += QLatin1Char('?') + link.query(QUrl::FullyEncoded);
    const QUrl app(text, QUrl::StrictMode);
    if (!app.isValid()) return std::nullopt;
    return app;
}

QUrl MeetingLink::googleUrl(const QUrl& url, const QString& email) {
    if (!url.isValid()) return url;
    const QString encoded = percentEncodeUnreserved(email);
    QStringList items;
    if (url.hasQuery()) {
        for (const QString& item :
             url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            if (item.section(QLatin1Char('='), 0, 0) == QLatin1String("authuser")) continue;
            items.append(item);
        }
    }
    items.append(QStringLiteral("authuser=") + encoded);
    QUrl rebuilt = url;
    rebuilt.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    if (!rebuilt.isValid()) return url;
    return rebuilt;
}

QString percentEncodeUnreserved(const QString& text) {
    QString encoded;
    for (const char byte : text.toUtf8()) {
        if (isAsciiUnreserved(byte))
            encoded += QLatin1Char(byte);
        else
            encoded += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return encoded;
}

QString providerRawValue(MeetingLink::Provider provider) {
    switch (provider) {
        case MeetingLink::Provider::meet:
            return QStringLiteral("meet");
        case MeetingLink::Provider::zoom:
            return QStringLiteral("zoom");
        case MeetingLink::Provider::teams:
            return QStringLiteral("teams");
        case MeetingLink::Provider::webex:
            return QStringLiteral("webex");
        case MeetingLink::Provider::other:
            return QStringLiteral("other");
    }
    return {};
}

std::optional<MeetingLink::Provider> providerFromRawValue(const QString& raw) {
    for (const MeetingLink::Provider provider :
         {MeetingLink::Provider::meet, MeetingLink::Provider::zoom, MeetingLink::Provider::teams,
          MeetingLink::Provider::webex, MeetingLink::Provider::other})
        if (providerRawValue(provider) == raw) return provider;
    return std::nullopt;
}

size_t qHash(const MeetingLink& link, size_t seed) {
    return qHashMulti(seed, providerRawValue(link.provider), link.url);
}

QString providerName(MeetingLink::Provider provider) {
    switch (provider) {
        case MeetingLink::Provider::meet:
            return QStringLiteral("Google Meet");
        case MeetingLink::Provider::zoom:
            return QStringLiteral("Zoom");
        case MeetingLink::Provider::teams:
            return QStringLiteral("Microsoft Teams");
        case MeetingLink::Provider::webex:
            return QStringLiteral("Webex");
        case MeetingLink::Provider::other:
            break;
    }
    return QStringLiteral("Video call");
}

}  // namespace stashwell
