#include "platform/linux/NetworkHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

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
    // An answer over the limit is cut off as soon as its length is known or
    // its bytes pass the limit, so it is neither held nor parsed.
    const qint64 limit = request.maxBodyBytes;
    auto tooLarge = std::make_shared<bool>(false);
    const auto checkSize = [reply, limit, tooLarge] {
        if (*tooLarge) return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if ((length.isValid() && length.toLongLong() > limit) || reply->bytesAvailable() > limit) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, checkSize);
    QObject::connect(
        reply, &QNetworkReply::finished, context, [reply, limit, tooLarge, done = std::move(done)] {
            if (*tooLarge) {
                done(PlatformError{QStringLiteral("the answer is larger than %1 bytes").arg(limit),
                                   HttpClient::answerTooLarge});
                return;
            }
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
