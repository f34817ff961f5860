#pragma once
// HttpClient over QNetworkAccessManager.
#include <QNetworkAccessManager>

#include <memory>

#include "platform/HttpClient.h"

namespace stashwell {

class NetworkHttpClient : public HttpClient {
public:
    void send(const HttpRequest& request, QObject* context,
              std::function<void(Result<HttpResponse>)> done) override;

private:
    // Made at the first request: the manager keeps a thread of its own that
    // wakes now and then, which a program that asks nothing need not have.
    std::unique_ptr<QNetworkAccessManager> manager_;
};

}  // namespace stashwell
