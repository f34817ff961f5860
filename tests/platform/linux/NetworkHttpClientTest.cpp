#include "platform/linux/NetworkHttpClient.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <optional>

#include "support/qt/FakeHttpServer.h"
#include "support/qt/TestDeadline.h"

namespace stashwell {
namespace {

using testsupport::FakeHttpServer;

std::optional<Result<HttpResponse>> fetch(HttpClient& http, const HttpRequest& request) {
    QObject context;
    std::optional<Result<HttpResponse>> answer;
    http.send(request, &context, [&](Result<HttpResponse> got) { answer = std::move(got); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, testsupport::promptDeadlineMs));
    return answer;
}

TEST(NetworkHttpClientTest, ARedirectIsFollowedOnlyWhenTheRequestAsks) {
    FakeHttpServer server;
    const QUrl moved = server.baseUrl().resolved(QUrl("/new"));
    server.routes["/old"] = {302, "", 0, {{"Location", moved.toEncoded()}}};
    server.routes["/new"] = {200, "moved here", 0, {}};
    const struct {
        bool follow;
        int status;
        QByteArray body;
        QList<QByteArray> paths;
    } cases[] = {
        {false, 302, "", {"/old"}},
        {true, 200, "moved here", {"/old", "/new"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.follow);
        server.requests.clear();
        NetworkHttpClient http;
        HttpRequest request;
        request.url = server.baseUrl().resolved(QUrl("/old"));
        request.followRedirects = c.follow;
        const auto answer = fetch(http, request);
        ASSERT_TRUE(answer && *answer);
        EXPECT_EQ((*answer)->status, c.status);
        EXPECT_EQ((*answer)->body, c.body);
        QList<QByteArray> paths;
        for (const auto& sent : server.requests) paths << sent.path;
        EXPECT_EQ(paths, c.paths);
    }
}

// The connection closes before the length the answer announced: a failure,
// never a short body.
TEST(NetworkHttpClientTest, AnAnswerCutOffOnTheWayIsAFailure) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly ten..");
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    });
    NetworkHttpClient http;
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/video.mp4").arg(server.serverPort()));
    const auto answer = fetch(http, request);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
}

// Nobody waits for the answer any more: the request is dropped before it
// leaves, and its callback is never called.
TEST(NetworkHttpClientTest, ARequestWhoseContextGoesIsAbandoned) {
    FakeHttpServer server;
    server.routes["/later"] = {200, "later", 300, {}};
    NetworkHttpClient http;
    HttpRequest abandoned;
    abandoned.url = server.baseUrl().resolved(QUrl("/abandoned"));
    bool abandonedAnswered = false;
    {
        QObject context;
        http.send(abandoned, &context, [&](Result<HttpResponse>) { abandonedAnswered = true; });
    }
    // One sent after it, answered well after the first would have been sent.
    HttpRequest later;
    later.url = server.baseUrl().resolved(QUrl("/later"));
    const auto answer = fetch(http, later);
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ((*answer)->body, "later");
    EXPECT_FALSE(abandonedAnswered);
    for (const auto& sent : server.requests) EXPECT_NE(sent.path, "/abandoned");
}

}  // namespace
}  // namespace stashwell
