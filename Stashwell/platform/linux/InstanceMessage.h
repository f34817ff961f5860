#pragma once
// What a second launch sends to the running instance, and the checks the
// running instance applies before acting on it. The format is lines of
// UTF-8: "open <link>" per link or a single "reopen", then "end". Anything
// longer than the limits, or any other line, rejects the whole message.
#include <QByteArray>
#include <QStringList>

#include <optional>

namespace stashwell {

struct InstanceMessage {
    static constexpr int maxBytes = 16 * 1024;
    static constexpr int maxLinks = 16;
    static constexpr int maxLinkLength = 2048;

    QStringList links;  // empty: a reopen request

    // The encoded message, or none when a link would not pass decode.
    static std::optional<QByteArray> encode(const QStringList& links);
    // The message once its "end" line has arrived; none while it is
    // incomplete or when it is invalid (see isInvalid).
    static std::optional<InstanceMessage> decode(const QByteArray& received);
    // True when no continuation of the bytes can make a valid message.
    static bool isInvalid(const QByteArray& received);
    static bool isAcceptableLink(const QString& link);

    bool operator==(const InstanceMessage&) const = default;
};

}  // namespace stashwell
