#include "platform/linux/NetworkHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace stashwell {

void NetworkHttpClient::send(const HttpRequest& request, QObject* context,
                             std::function<void(Result<HttpResponse>)> done) {
    QNetworkRequest outgoing(request.url);
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    outgoing.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    outgoing.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    outgoing.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    outgoing.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    outgoing.setTransferTimeout(request.timeoutMs);
    for (const auto& [name, value] : request.headers) outgoing.setRawHeader(name, value);

    QNetworkReply* reply = manager_.sendCustomRequest(outgoing, request.method, request.body);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            done(PlatformError{reply->errorString(), int(reply->error())});
            return;
        }
        done(HttpResponse{status.toInt(), reply->readAll()});
    });
    // A reply whose context went first is still finished and freed.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

}  // namespace stashwell
