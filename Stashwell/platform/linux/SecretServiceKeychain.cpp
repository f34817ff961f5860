#include "platform/linux/SecretServiceKeychain.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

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

Keychain::Status statusOf(QKeychain::Error error) {
    switch (error) {
        case QKeychain::NoError:
            return Keychain::Status::success;
        case QKeychain::EntryNotFound:
            return Keychain::Status::notFound;
        default:
            return Keychain::Status::failed;
    }
}

}  // namespace

Keychain::ReadResult SecretServiceKeychain::read(const QString& service, const QString& account) {
    QKeychain::ReadPasswordJob job(service);
    job.setKey(account);
    runToEnd(job);
    ReadResult result;
    result.status = statusOf(job.error());
    result.code = static_cast<int>(job.error());
    if (result.status == Status::success) result.data = job.binaryData();
    return result;
}

Keychain::WriteResult SecretServiceKeychain::write(const QString& service, const QString& account,
                                                   const QByteArray& secret, const QString&) {
    // QtKeychain names the item after service and key; it takes no label.
    QKeychain::WritePasswordJob job(service);
    job.setKey(account);
    job.setBinaryData(secret);
    runToEnd(job);
    return {statusOf(job.error()), static_cast<int>(job.error())};
}

}  // namespace stashwell
