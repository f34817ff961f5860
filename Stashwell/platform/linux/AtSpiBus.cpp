#include "platform/linux/AtSpiBus.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace stashwell {

Result<QDBusMessage> AtSpiBus::call(const AtSpiObject& object, const QString& interface,
                                    const QString& method, const QVariantList& arguments) const {
    QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = connection_.call(message, QDBus::Block, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return PlatformError{method + QStringLiteral(": ") +
                             (reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage())};
    return reply;
}

Result<void> AtSpiBus::act(const AtSpiObject& object, const QString& interface, const QString& method,
                           const QVariantList& arguments) const {
    const Result<QDBusMessage> reply = call(object, interface, method, arguments);
    if (!reply) return reply.error();
    const QVariantList answer = reply->arguments();
    if (answer.isEmpty() || !answer.front().toBool())
        return PlatformError{method + QStringLiteral(": the application refused")};
    return Result<void>::success();
}

Result<QVariant> AtSpiBus::property(const AtSpiObject& object, const QString& interface,
                                    const QString& name) const {
    const Result<QDBusMessage> reply = call(object, QStringLiteral("org.freedesktop.DBus.Properties"),
                                            QStringLiteral("Get"), {interface, name});
    if (!reply) return reply.error();
    if (reply->arguments().isEmpty()) return PlatformError{name + QStringLiteral(": no value")};
    return qvariant_cast<QDBusVariant>(reply->arguments().front()).variant();
}

Result<std::vector<AtSpiObject>> AtSpiBus::children(const AtSpiObject& object) const {
    const Result<QDBusMessage> reply = call(object, atspi::accessible, QStringLiteral("GetChildren"));
    if (!reply) return reply.error();
    std::vector<AtSpiObject> result;
    if (reply->arguments().isEmpty() || !reply->arguments().front().canConvert<QDBusArgument>())
        return PlatformError{QStringLiteral("GetChildren: not a list of objects")};
    const QDBusArgument list = reply->arguments().front().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        result.push_back({service, path.path()});
    }
    list.endArray();
    return result;
}

Result<std::bitset<64>> AtSpiBus::states(const AtSpiObject& object) const {
    const Result<QDBusMessage> reply = call(object, atspi::accessible, QStringLiteral("GetState"));
    if (!reply) return reply.error();
    if (reply->arguments().isEmpty()) return PlatformError{QStringLiteral("GetState: no states")};
    const QList<uint> words = qdbus_cast<QList<uint>>(reply->arguments().front());
    std::bitset<64> states;
    for (qsizetype word = 0; word < std::min<qsizetype>(words.size(), 2); ++word)
        for (int bit = 0; bit < 32; ++bit)
            if (words[word] & (1u << bit)) states.set(size_t(word * 32 + bit));
    return states;
}

Result<QStringList> AtSpiBus::interfaces(const AtSpiObject& object) const {
    const Result<QDBusMessage> reply = call(object, atspi::accessible, QStringLiteral("GetInterfaces"));
    if (!reply) return reply.error();
    if (reply->arguments().isEmpty()) return PlatformError{QStringLiteral("GetInterfaces: no list")};
    return qdbus_cast<QStringList>(reply->arguments().front());
}

Result<std::int64_t> AtSpiBus::processOf(const QString& service) const {
    const Result<QDBusMessage> reply =
        call({QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus")},
             QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"), {service});
    if (!reply) return reply.error();
    if (reply->arguments().isEmpty()) return PlatformError{QStringLiteral("no process for the bus name")};
    return std::int64_t(reply->arguments().front().toUInt());
}

}  // namespace stashwell
