#pragma once
// An in-memory keychain; failures can be forced per service.
#include <QHash>
#include <QSet>

#include "platform/Keychain.h"

namespace stashwell {

class FakeKeychain final : public Keychain {
public:
    ReadResult read(const QString& service, const QString& account) override {
        ++reads;
        if (failingServices.contains(service)) return {Status::failed, {}, 5};
        const auto found = items.constFind({service, account});
        if (found == items.constEnd()) return {Status::notFound, {}, 1};
        return {Status::success, *found, 0};
    }
    WriteResult write(const QString& service, const QString& account, const QByteArray& secret,
                      const QString& label) override {
        if (failingServices.contains(service)) return {Status::failed, 5};
        items.insert({service, account}, secret);
        labels.insert({service, account}, label);
        return {Status::success, 0};
    }

    QHash<QPair<QString, QString>, QByteArray> items;
    QHash<QPair<QString, QString>, QString> labels;
    QSet<QString> failingServices;
    int reads = 0;
};

}  // namespace stashwell
