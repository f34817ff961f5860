#pragma once
// An in-memory keychain; failures can be forced per service, for every
// operation or for reads only. Reads answer at once, or, while
// `holdAnswers` is set, only when the test delivers them, as a store that
// waits for its unlock prompt does.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include "platform/Keychain.h"

namespace stashwell {

class FakeKeychain final : public Keychain {
public:
    void read(const QString& service, const QString& account, QObject* context,
              std::function<void(ReadResult)> done) override;
    Result<void> write(const QString& service, const QString& account, const QByteArray& secret,
                       const QString& label) override;
    Result<void> remove(const QString& service, const QString& account) override;

    // The answer a read gets now.
    ReadResult answer(const QString& service, const QString& account) const;
    // Hands the reads held back their answers, as the store holds now, in
    // the order they were asked; reads asked meanwhile are delivered too.
    // The number of answers handed over (a gone context counts).
    int deliverHeldAnswers();
    qsizetype heldAnswers() const { return held_.size(); }

    QHash<QPair<QString, QString>, QByteArray> items;
    QHash<QPair<QString, QString>, QString> labels;
    QSet<QString> failingServices;
    QSet<QString> unreadableServices;                                 // reads fail, writes and removals work
    PlatformError failure{QStringLiteral("the store is locked"), 5};  // what a failing service answers
    int reads = 0;
    bool holdAnswers = false;

private:
    struct HeldRead {
        QString service;
        QString account;
        QPointer<QObject> context;
        bool hadContext;
        std::function<void(ReadResult)> done;
    };
    QList<HeldRead> held_;
};

}  // namespace stashwell
