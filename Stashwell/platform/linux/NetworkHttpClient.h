#pragma once
// HttpClient over QNetworkAccessManager.
#include <QNetworkAccessManager>

#include "platform/HttpClient.h"

namespace stashwell {

class NetworkHttpClient : public HttpClient {
public:
    void send(const HttpRequest& request, QObject* context,
              std::function<void(Result<HttpResponse>)> done) override;

private:
    QNetworkAccessManager manager_;
};

}  // namespace stashwell
