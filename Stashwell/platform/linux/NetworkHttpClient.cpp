#include "platform/linux/NetworkHttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace stashwell {

namespace {

// A failure of the connection itself (or of a proxy), as against an error
// status: the answer, if one had begun, did not arrive whole.
bool isTransportFailure(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

}  // namespace

void NetworkHttpClient::send(const HttpRequest& request, QObject* context,
                             std::function<void(Result<HttpResponse>)> done) {
    QNetworkRequest outgoing(request.url);
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                          request.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                  : QNetworkRequest::ManualRedirectPolicy);
    outgoing.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    outgoing.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    outgoing.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    outgoing.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    outgoing.setTransferTimeout(request.timeoutMs);
    for (const auto& [name, value] : request.headers) outgoing.setRawHeader(name, value);

    if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
    QNetworkReply* reply = manager_->sendCustomRequest(outgoing, request.method, request.body);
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
    // Nobody waits for the answer any more: stop the transfer. The flag
    // keeps the abort's own `finished` from reaching a context being
    // destroyed.
    auto abandoned = std::make_shared<bool>(false);
    QObject::connect(context, &QObject::destroyed, reply, [reply, abandoned] {
        *abandoned = true;
        reply->abort();
    });
    QObject::connect(
        reply, &QNetworkReply::finished, context,
        [reply, limit, tooLarge, abandoned, done = std::move(done)] {
            if (*abandoned) return;
            if (*tooLarge) {
                done(PlatformError{QStringLiteral("the answer is larger than %1 bytes").arg(limit),
                                   HttpClient::answerTooLarge});
                return;
            }
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (!status.isValid() || isTransportFailure(reply->error())) {
                done(PlatformError{reply->errorString(), int(reply->error())});
                return;
            }
            done(HttpResponse{status.toInt(), reply->readAll()});
        });
    // A reply whose context went first is still finished and freed.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

}  // namespace stashwell
