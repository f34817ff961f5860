#include "platform/linux/InstanceMessage.h"

#include <QUrl>

namespace stashwell {
namespace {

const QByteArray openPrefix = QByteArrayLiteral("open ");
const QByteArray reopenLine = QByteArrayLiteral("reopen");
const QByteArray endLine = QByteArrayLiteral("end");

enum class Parse { incomplete, complete, invalid };

Parse parse(const QByteArray& received, InstanceMessage* out) {
    if (received.size() > InstanceMessage::maxBytes) return Parse::invalid;
    QStringList links;
    bool reopen = false;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = received.indexOf('\n', start);
        if (end < 0) return Parse::incomplete;
        const QByteArray line = received.mid(start, end - start);
        start = end + 1;
        if (line == endLine) {
            // Nothing may follow, and a message asks for links or a reopen, not both or neither.
            if (start != received.size() || reopen == !links.isEmpty()) return Parse::invalid;
            if (out) out->links = links;
            return Parse::complete;
        }
        if (line == reopenLine && !reopen && links.isEmpty()) {
            reopen = true;
            continue;
        }
        if (!line.startsWith(openPrefix) || reopen || links.size() >= InstanceMessage::maxLinks)
            return Parse::invalid;
        const QByteArray bytes = line.mid(openPrefix.size());
        const QString link = QString::fromUtf8(bytes);
        if (link.toUtf8() != bytes || !InstanceMessage::isAcceptableLink(link)) return Parse::invalid;
        links.append(link);
    }
}

}  // namespace

bool InstanceMessage::isAcceptableLink(const QString& link) {
    if (link.isEmpty() || link.size() > maxLinkLength) return false;
    if (!link.startsWith(QLatin1String("stashwell:"), Qt::CaseInsensitive)) return false;
    for (QChar c : link) {
        if (c.category() == QChar::Other_Control || c.isSpace()) return false;
    }
    return QUrl(link, QUrl::StrictMode).isValid();
}

std::optional<QByteArray> InstanceMessage::encode(const QStringList& links) {
    if (links.size() > maxLinks) return std::nullopt;
    QByteArray message;
    if (links.isEmpty()) message += reopenLine + '\n';
    for (const QString& link : links) {
        if (!isAcceptableLink(link)) return std::nullopt;
        message += openPrefix + link.toUtf8() + '\n';
    }
    message += endLine + '\n';
    if (message.size() > maxBytes) return std::nullopt;
    return message;
}

std::optional<InstanceMessage> InstanceMessage::decode(const QByteArray& received) {
    InstanceMessage message;
    if (parse(received, &message) != Parse::complete) return std::nullopt;
    return message;
}

bool InstanceMessage::isInvalid(const QByteArray& received) {
    return parse(received, nullptr) == Parse::invalid;
}

}  // namespace stashwell
