#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

#include "platform/linux/TcpLoopbackServer.h"
#include "support/qt/TestDeadline.h"

using namespace stashwell;

namespace {

class TcpLoopbackServerTest : public ::testing::Test {
protected:
    void start(int idleMs = 10'000) {
        server = std::make_unique<TcpLoopbackServer>(idleMs);
        const Result<quint16> listening = server->listen([this](const LoopbackRequest& request) {
            requests.append(request);
            return QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        });
        ASSERT_TRUE(listening.ok());
        port = *listening;
        ASSERT_NE(port, 0);
    }
    // Sends the pieces and returns what came back before the server closed.
    QByteArray exchange(const QList<QByteArray>& pieces) {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; },
                                    testsupport::promptDeadlineMs));
        for (const QByteArray& piece : pieces) {
            client.write(piece);
            client.flush();
            QTest::qWait(20);
        }
        QByteArray answer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                answer += client.readAll();
                return client.state() == QAbstractSocket::UnconnectedState;
            },
            testsupport::promptDeadlineMs));
        return answer + client.readAll();
    }

    std::unique_ptr<TcpLoopbackServer> server;
    quint16 port = 0;
    QList<LoopbackRequest> requests;
};

TEST_F(TcpLoopbackServerTest, AnswersARequestHeadEvenWhenItArrivesInPieces) {
    start();
    const QByteArray answer = exchange({"GET /?state=a&co", "de=b HTTP/1.1\r\nHost: 127.0.0.1\r\n", "\r\n"});
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 404 Not Found\r\n"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0], (LoopbackRequest{"GET", "/?state=a&code=b"}));
}

TEST_F(TcpLoopbackServerTest, DropsHeadsOverTheLimitAndIdleConnectionsWithoutAnAnswer) {
    start(300);
    EXPECT_TRUE(exchange({"GET /?state=" + QByteArray(LoopbackServer::maxRequestBytes + 10, 'a')}).isEmpty());
    EXPECT_TRUE(exchange({"GET / HTTP/1.1\r\n"}).isEmpty());  // never ends its head
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(TcpLoopbackServerTest, AClientTricklingBytesIsDroppedAtTheDeadlineAllTheSame) {
    start(400);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(client.waitForConnected(testsupport::promptDeadlineMs));
    QElapsedTimer connected;
    connected.start();
    // A byte every 100 ms, never ending the head: each one used to start the
    // wait afresh.
    while (client.state() == QAbstractSocket::ConnectedState && connected.elapsed() < 3000) {
        client.write("G");
        client.flush();
        QTest::qWait(100);
    }
    EXPECT_EQ(client.state(), QAbstractSocket::UnconnectedState);
    EXPECT_LT(connected.elapsed(), 3000);
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(TcpLoopbackServerTest, ConnectionsOverTheCapAreDroppedAndTheRestStillServed) {
    start();
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < TcpLoopbackServer::maxConnections; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(held.back()->waitForConnected(testsupport::promptDeadlineMs));
    }
    QTest::qWait(50);  // the server takes them in
    QTcpSocket extra;
    extra.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return extra.state() == QAbstractSocket::UnconnectedState; },
                                testsupport::promptDeadlineMs));
    for (const auto& socket : held) EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);

    // A held connection still gets its answer, and once they go a new one is served.
    held.front()->write("GET /?state=s HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.front()->state() == QAbstractSocket::UnconnectedState; },
                                testsupport::promptDeadlineMs));
    held.clear();
    QTest::qWait(50);
    EXPECT_TRUE(exchange({"GET /?state=t HTTP/1.1\r\n\r\n"}).startsWith("HTTP/1.1 404"));
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(TcpLoopbackServerTest, ListensOnTheLoopbackAddressOnlyAndStopsOnClose) {
    start();
    QTcpSocket outside;
    // Any address of this machine other than 127.0.0.1 is refused: nothing
    // listens there.
    outside.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), port);
    EXPECT_FALSE(outside.waitForConnected(2000));
    server->close();
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(2000));
}

}  // namespace
