#pragma once
// An in-memory keychain; failures can be forced per service, for every
// operation or for reads only. Operations answer at once, or, while
// `holdAnswers` is set, only when the test delivers them, as a store that
// waits for its unlock prompt (or does not answer at all) does: a held write
// or removal changes the items only when it is delivered.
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
    void write(const QString& service, const QString& account, const QByteArray& secret, const QString& label,
               QObject* context, std::function<void(Result<void>)> done) override;
    void remove(const QString& service, const QString& account, QObject* context,
                std::function<void(Result<void>)> done) override;
    void accounts(const QString& service, QObject* context,
                  std::function<void(Result<QStringList>)> done) override;

    // The answer a read gets now.
    ReadResult answer(const QString& service, const QString& account) const;
    // Carries out the operations held back, as the store holds now, in the
    // order they were asked, and answers them; operations asked meanwhile
    // are delivered too. The number of operations carried out (one whose
    // context is gone counts: it is carried out, only not answered).
    int deliverHeldAnswers();
    // Carries out and answers only the first operation held back; false
    // when there is none.
    bool deliverNextAnswer();
    qsizetype heldAnswers() const { return held_.size(); }

    QHash<QPair<QString, QString>, QByteArray> items;
    QHash<QPair<QString, QString>, QString> labels;
    QSet<QString> failingServices;
    QSet<QString> unreadableServices;   // reads fail, writes and removals work
    QSet<QString> unremovableServices;  // removals fail and keep the item, reads and writes work
    PlatformError failure{QStringLiteral("the store is locked"), 5};  // what a failing service answers
    int reads = 0;
    int writes = 0;
    int removals = 0;
    bool holdAnswers = false;

private:
    // Runs the operation now, or holds it back; `carryOut` does what the
    // operation does and answers when `reply` says so.
    void run(QObject* context, std::function<void(bool reply)> carryOut);

    struct HeldOperation {
        QPointer<QObject> context;
        bool hadContext;
        std::function<void(bool reply)> carryOut;
    };
    QList<HeldOperation> held_;
};

}  // namespace stashwell
