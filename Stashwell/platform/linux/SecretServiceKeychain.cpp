#include "platform/linux/SecretServiceKeychain.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>

namespace stashwell {

namespace {

void runToEnd(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);  // a secret never lands in a plain file
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

PlatformError failureOf(const QKeychain::Job& job) {
    return {job.errorString(), static_cast<int>(job.error())};
}

}  // namespace

Result<std::optional<QByteArray>> SecretServiceKeychain::read(const QString& service,
                                                              const QString& account) {
    QKeychain::ReadPasswordJob job(service);
    job.setKey(account);
    runToEnd(job);
    switch (job.error()) {
        case QKeychain::NoError:
            return job.binaryData();
        case QKeychain::EntryNotFound:
            return std::nullopt;
        default:
            return failureOf(job);
    }
}

Result<void> SecretServiceKeychain::write(const QString& service, const QString& account,
                                          const QByteArray& secret, const QString&) {
    // QtKeychain names the item after service and key; it takes no label.
    QKeychain::WritePasswordJob job(service);
    job.setKey(account);
    job.setBinaryData(secret);
    runToEnd(job);
    if (job.error() != QKeychain::NoError) return failureOf(job);
    return Result<void>::success();
}

Result<void> SecretServiceKeychain::remove(const QString& service, const QString& account) {
    QKeychain::DeletePasswordJob job(service);
    job.setKey(account);
    runToEnd(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) return failureOf(job);
    return Result<void>::success();
}

}  // namespace stashwell
