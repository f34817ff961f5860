#pragma once
// The calls that every AT-SPI question is made of, on a connection to the
// accessibility bus, each waiting at most the given time for its answer.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/Result.h"

namespace stashwell {

// An accessible object: the bus name of its application and its path there.
struct AtSpiObject {
    QString service;
    QString path;
    bool operator==(const AtSpiObject&) const = default;
};

namespace atspi {
inline const QString accessible = QStringLiteral("org.a11y.atspi.Accessible");
inline const QString text = QStringLiteral("org.a11y.atspi.Text");
inline const QString editableText = QStringLiteral("org.a11y.atspi.EditableText");
inline const QString registryService = QStringLiteral("org.a11y.atspi.Registry");
inline const QString rootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// The AT-SPI states this backend reads (bit numbers of GetState's answer).
enum State {
    active = 1,
    editable = 7,
    focused = 12,
    showing = 25,
    managesDescendants = 31,
    readOnly = 43,
};
}  // namespace atspi

class AtSpiBus {
public:
    AtSpiBus(QDBusConnection connection, int timeoutMs)
        : connection_(std::move(connection)), timeoutMs_(timeoutMs) {}

    // A method's answer; an error answer, or none in time, is a failure.
    Result<QDBusMessage> call(const AtSpiObject& object, const QString& interface, const QString& method,
                              const QVariantList& arguments = {}) const;
    // A method whose Boolean answer says whether it worked.
    Result<void> act(const AtSpiObject& object, const QString& interface, const QString& method,
                     const QVariantList& arguments) const;
    Result<QVariant> property(const AtSpiObject& object, const QString& interface, const QString& name) const;

    Result<std::vector<AtSpiObject>> children(const AtSpiObject& object) const;
    Result<std::bitset<64>> states(const AtSpiObject& object) const;
    Result<QStringList> interfaces(const AtSpiObject& object) const;
    // The process that owns a bus name.
    Result<std::int64_t> processOf(const QString& service) const;

private:
    QDBusConnection connection_;
    int timeoutMs_;
};

}  // namespace stashwell
