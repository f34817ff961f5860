#include "calendar/LoopbackListener.h"

#include <QUrl>
#include <QUrlQuery>

#include "platform/Clock.h"

namespace stashwell {

namespace {

constexpr qsizetype maxErrorCodeLength = 40;

bool sameState(const QByteArray& given, const QByteArray& expected) {
    // Compared in constant time, so that the answer's timing tells a
    // guesser nothing about how much of a state was right.
    if (given.size() != expected.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < given.size(); ++i) difference |= uchar(given[i]) ^ uchar(expected[i]);
    return difference == 0;
}

QString sanitisedErrorCode(const QString& code) {
    QString kept;
    for (const QChar c : code)
        if (c.isLetter() || c == QLatin1Char('_')) kept += c;
    return kept.left(maxErrorCodeLength);
}

}  // namespace

LoopbackListener::LoopbackListener(std::unique_ptr<LoopbackServer> server, Clock& clock,
                                   QString expectedState, QObject* parent)
    : QObject(parent), server_(std::move(server)), clock_(clock), expectedState_(expectedState.toUtf8()) {}

LoopbackListener::~LoopbackListener() {
    if (server_) server_->close();
}

Result<quint16> LoopbackListener::start() {
    return server_->listen([this](const LoopbackRequest& request) { return handleRequest(request); });
}

QByteArray LoopbackListener::response(const QByteArray& status, const QByteArray& body) {
    return QByteArrayLiteral("HTTP/1.1 ") + status +
           QByteArrayLiteral("\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ") +
           QByteArray::number(body.size()) +
           QByteArrayLiteral(
               "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
               "Content-Security-Policy: default-src 'none'; style-src 'unsafe-inline'\r\nConnection: "
               "close\r\n\r\n") +
           body;
}

QByteArray LoopbackListener::answerPage(const QString& title, const QString& message) {
    const QByteArray t = title.toHtmlEscaped().toUtf8();
    const QByteArray m = message.toHtmlEscaped().toUtf8();
    return QByteArrayLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>") + t +
           QByteArrayLiteral(
               "</title>\n"
               "<style>body{font:16px -apple-system,system-ui,sans-serif;display:grid;place-items:center;"
               "height:100vh;margin:0;\n"
               "background:#f5f5f7;color:#1d1d1f}main{text-align:center;max-width:420px}h1{font-size:22px}p{"
               "color:#6e6e73}\n"
               "@media(prefers-color-scheme:dark){body{background:#1c1c1e;color:#f5f5f7}p{color:#a1a1a6}}</"
               "style>"
               "</head>\n"
               "<body><main><h1>") +
           t + QByteArrayLiteral("</h1><p>") + m + QByteArrayLiteral("</p></main></body></html>");
}

QByteArray LoopbackListener::handleRequest(const LoopbackRequest& request) {
    const QByteArray notFound = response(QByteArrayLiteral("404 Not Found"), {});
    if (finished_ || request.method != "GET") return notFound;
    const QUrl url(QStringLiteral("http://127.0.0.1") + QString::fromUtf8(request.target), QUrl::StrictMode);
    if (!url.isValid() || url.path() != QLatin1String("/") || !url.hasQuery()) return notFound;
    const QUrlQuery query(url);
    const auto value = [&query](const QString& name) -> std::optional<QString> {
        for (const auto& [key, item] : query.queryItems(QUrl::FullyDecoded))
            if (key == name) return item;
        return std::nullopt;
    };
    const std::optional<QString> state = value(QStringLiteral("state"));
    if (!state || !sameState(state->toUtf8(), expectedState_)) return notFound;

    if (const std::optional<QString> code = value(QStringLiteral("code"))) {
        const QByteArray page = answerPage(
            QStringLiteral("Connected to Stashwell"),
            QStringLiteral("Your calendar is connected. You can close this tab and go back to Stashwell."));
        finish(*code);
        return response(QByteArrayLiteral("200 OK"), page);
    }
    const QString error =
        sanitisedErrorCode(value(QStringLiteral("error")).value_or(QStringLiteral("unknown")));
    const QByteArray page =
        answerPage(QStringLiteral("Not connected"), QStringLiteral("Google didn't connect the account (") +
                                                        error + QStringLiteral("). You can close this tab."));
    finish(error == QLatin1String("access_denied") ? GoogleAuthError::of(GoogleAuthError::Kind::cancelled)
                                                   : GoogleAuthError::denied(error));
    return response(QByteArrayLiteral("200 OK"), page);
}

void LoopbackListener::waitForCode(double timeoutSeconds, std::function<void(const Outcome&)> done) {
    if (finished_) {
        done(GoogleAuthError::of(GoogleAuthError::Kind::cancelled));
        return;
    }
    waiting_ = std::move(done);
    timeout_ = clock_.after(timeoutSeconds,
                            [this] { finish(GoogleAuthError::of(GoogleAuthError::Kind::timedOut)); });
}

void LoopbackListener::finish(const Outcome& outcome) {
    if (finished_) return;
    finished_ = true;
    timeout_.reset();
    // The browser may still ask for a favicon; it gets a 404 until then.
    stop_ = clock_.after(1.0, [this] { server_->close(); });
    if (std::function<void(const Outcome&)> done = std::exchange(waiting_, nullptr)) done(outcome);
}

}  // namespace stashwell
