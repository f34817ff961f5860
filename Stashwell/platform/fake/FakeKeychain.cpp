#include "platform/fake/FakeKeychain.h"

namespace stashwell {

void FakeKeychain::read(const QString& service, const QString& account, QObject* context,
                        std::function<void(ReadResult)> done) {
    ++reads;
    if (holdAnswers) {
        held_.append({service, account, context, context != nullptr, std::move(done)});
        return;
    }
    done(answer(service, account));
}

Keychain::ReadResult FakeKeychain::answer(const QString& service, const QString& account) const {
    if (failingServices.contains(service) || unreadableServices.contains(service)) return failure;
    const auto found = items.constFind({service, account});
    if (found == items.constEnd()) return std::nullopt;
    return *found;
}

int FakeKeychain::deliverHeldAnswers() {
    int delivered = 0;
    while (!held_.isEmpty()) {
        HeldRead next = held_.takeFirst();
        ++delivered;
        if (next.hadContext && !next.context) continue;
        next.done(answer(next.service, next.account));
    }
    return delivered;
}

Result<void> FakeKeychain::write(const QString& service, const QString& account, const QByteArray& secret,
                                 const QString& label) {
    if (failingServices.contains(service)) return failure;
    items.insert({service, account}, secret);
    labels.insert({service, account}, label);
    return Result<void>::success();
}

Result<void> FakeKeychain::remove(const QString& service, const QString& account) {
    if (failingServices.contains(service)) return failure;
    items.remove({service, account});
    labels.remove({service, account});
    return Result<void>::success();
}

}  // namespace stashwell
