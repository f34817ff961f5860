#include "app/ServiceEndpoint.h"

#include <QUrlQuery>

#include "foundation/PreferenceKeys.h"

namespace stashwell {

namespace {

std::optional<QUrl> parse(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

std::optional<QString> buildTimeServiceURL() {
#ifdef STASHWELL_SERVER_URL
    return QString::fromUtf8(STASHWELL_SERVER_URL);
#else
    return std::nullopt;
#endif
}

}  // namespace

std::optional<QUrl> serviceBaseURL(const UserDefaults& defaults, const std::optional<QString>& buildTimeURL) {
    if (const auto override = storedValue(defaults, stored::serverURL)) {
        // A plain-http override is taken only for this machine, so a changed
        // setting can't send requests to another host in the clear.
        if (const auto url = parse(*override);
            url && (url->scheme() == u"https" || url->host() == u"localhost"))
            return *url;
    }
    if (buildTimeURL) {
        if (const auto url = parse(*buildTimeURL)) return *url;
    }
    return std::nullopt;
}

std::optional<QUrl> serviceBaseURL(const UserDefaults& defaults) {
    return serviceBaseURL(defaults, buildTimeServiceURL());
}

std::optional<QUrl> serviceEndpoint(const UserDefaults& defaults, const QString& path) {
    const std::optional<QUrl> base = serviceBaseURL(defaults);
    if (!base) return std::nullopt;
    return endpoint(*base, path, {});
}

QUrl endpoint(const QUrl& base, const QString& path, const QMap<QString, QString>& query) {
    QUrl url = base;
    QString joined = url.path(QUrl::FullyDecoded);
    if (!joined.endsWith(u'/')) joined += u'/';
    joined += path.startsWith(u'/') ? path.mid(1) : path;
    url.setPath(joined, QUrl::DecodedMode);
    if (!query.isEmpty()) {
        QUrlQuery items;
        for (auto it = query.constBegin(); it != query.constEnd(); ++it)  // QMap iterates in name order
            items.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(it.key())),
                               QString::fromUtf8(QUrl::toPercentEncoding(it.value())));
        url.setQuery(items);
    } else {
        url.setQuery(QString());
    }
    return url;
}

}  // namespace stashwell
