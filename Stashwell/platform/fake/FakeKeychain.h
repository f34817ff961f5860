#pragma once
// An in-memory keychain; failures can be forced per service, for every
// operation or for reads only.
#include <QHash>
#include <QSet>

#include "platform/Keychain.h"

namespace stashwell {

class FakeKeychain final : public Keychain {
public:
    Result<std::optional<QByteArray>> read(const QString& service, const QString& account) override {
        ++reads;
        if (failingServices.contains(service) || unreadableServices.contains(service)) return failure;
        const auto found = items.constFind({service, account});
        if (found == items.constEnd()) return std::nullopt;
        return *found;
    }
    Result<void> write(const QString& service, const QString& account, const QByteArray& secret,
                       const QString& label) override {
        if (failingServices.contains(service)) return failure;
        items.insert({service, account}, secret);
        labels.insert({service, account}, label);
        return Result<void>::success();
    }
    Result<void> remove(const QString& service, const QString& account) override {
        if (failingServices.contains(service)) return failure;
        items.remove({service, account});
        labels.remove({service, account});
        return Result<void>::success();
    }

    QHash<QPair<QString, QString>, QByteArray> items;
    QHash<QPair<QString, QString>, QString> labels;
    QSet<QString> failingServices;
    QSet<QString> unreadableServices;                                 // reads fail, writes and removals work
    PlatformError failure{QStringLiteral("the store is locked"), 5};  // what a failing service answers
    int reads = 0;
};

}  // namespace stashwell
