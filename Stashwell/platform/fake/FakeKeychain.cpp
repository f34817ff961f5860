#include "platform/fake/FakeKeychain.h"

namespace stashwell {

void FakeKeychain::run(QObject* context, std::function<void(bool reply)> carryOut) {
    if (holdAnswers) {
        held_.append({context, context != nullptr, std::move(carryOut)});
        return;
    }
    carryOut(true);
}

void FakeKeychain::read(const QString& service, const QString& account, QObject* context,
                        std::function<void(ReadResult)> done) {
    ++reads;
    run(context, [this, service, account, done = std::move(done)](bool reply) {
        if (reply) done(this->answer(service, account));
    });
}

Keychain::ReadResult FakeKeychain::answer(const QString& service, const QString& account) const {
    if (failingServices.contains(service) || unreadableServices.contains(service)) return failure;
    const auto found = items.constFind({service, account});
    if (found == items.constEnd()) return std::nullopt;
    return *found;
}

int FakeKeychain::deliverHeldAnswers() {
    int delivered = 0;
    while (deliverNextAnswer()) ++delivered;
    return delivered;
}

bool FakeKeychain::deliverNextAnswer() {
    if (held_.isEmpty()) return false;
    HeldOperation next = held_.takeFirst();
    next.carryOut(!next.hadContext || next.context);
    return true;
}

void FakeKeychain::write(const QString& service, const QString& account, const QByteArray& secret,
                         const QString& label, QObject* context, std::function<void(Result<void>)> done) {
    ++writes;
    run(context, [this, service, account, secret, label, done = std::move(done)](bool reply) {
        Result<void> outcome = Result<void>::success();
        if (failingServices.contains(service)) {
            outcome = failure;
        } else {
            items.insert({service, account}, secret);
            labels.insert({service, account}, label);
        }
        if (reply) done(std::move(outcome));
    });
}

void FakeKeychain::remove(const QString& service, const QString& account, QObject* context,
                          std::function<void(Result<void>)> done) {
    ++removals;
    run(context, [this, service, account, done = std::move(done)](bool reply) {
        Result<void> outcome = Result<void>::success();
        if (failingServices.contains(service) ||
            (unremovableServices.contains(service) && items.contains({service, account}))) {
            outcome = failure;
        } else {
            items.remove({service, account});
            labels.remove({service, account});
        }
        if (reply) done(std::move(outcome));
    });
}

void FakeKeychain::accounts(const QString& service, QObject* context,
                            std::function<void(Result<QStringList>)> done) {
    run(context, [this, service, done = std::move(done)](bool reply) {
        if (!reply) return;
        if (failingServices.contains(service) || unreadableServices.contains(service)) {
            done(failure);
            return;
        }
        QStringList found;
        for (auto item = items.constBegin(); item != items.constEnd(); ++item)
            if (item.key().first == service) found.append(item.key().second);
        found.sort();
        done(std::move(found));
    });
}

}  // namespace stashwell
