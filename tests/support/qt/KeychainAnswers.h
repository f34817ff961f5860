#pragma once
// The keychain's and the credential store's answers (reads, writes and
// removals) for tests that only want the answer: a fake answers at once, a real Secret Service a little
// later, so this waits in an event loop (a test may; the program never does) until the answer is in. A read
// that never answers fails the test.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <optional>

#include "platform/Keychain.h"
#include "services/CredentialStore.h"
#include "support/qt/TestDeadline.h"

namespace testsupport {

template <typename T, typename Ask>
T awaitAnswer(Ask ask, T unanswered) {
    std::optional<T> answer;
    QEventLoop loop;
    ask(&loop, [&](T value) {
        answer = std::move(value);
        loop.quit();
    });
    if (!answer) {
        QTimer::singleShot(promptDeadlineMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!answer) {
        ADD_FAILURE() << "the keyring never answered";
        return unanswered;
    }
    return std::move(*answer);
}

inline stashwell::Keychain::ReadResult readNow(stashwell::Keychain& keychain, const QString& service,
                                               const QString& account) {
    return awaitAnswer<stashwell::Keychain::ReadResult>(
        [&](QObject* context, auto done) { keychain.read(service, account, context, done); },
        stashwell::PlatformError{QStringLiteral("no answer"), -1});
}

inline stashwell::Result<void> writeNow(stashwell::Keychain& keychain, const QString& service,
                                        const QString& account, const QByteArray& secret,
                                        const QString& label = QStringLiteral("label")) {
    return awaitAnswer<stashwell::Result<void>>(
        [&](QObject* context, auto done) { keychain.write(service, account, secret, label, context, done); },
        stashwell::PlatformError{QStringLiteral("no answer"), -1});
}

inline stashwell::Result<void> removeNow(stashwell::Keychain& keychain, const QString& service,
                                         const QString& account) {
    return awaitAnswer<stashwell::Result<void>>(
        [&](QObject* context, auto done) { keychain.remove(service, account, context, done); },
        stashwell::PlatformError{QStringLiteral("no answer"), -1});
}

// None when the store did what was asked, else why not.
inline std::optional<stashwell::CredentialStore::StoreError> saveNow(const stashwell::CredentialStore& store,
                                                                     const QString& secret,
                                                                     const QString& account) {
    return awaitAnswer<std::optional<stashwell::CredentialStore::StoreError>>(
        [&](QObject* context, auto done) { store.save(secret, account, context, done); },
        stashwell::CredentialStore::StoreError(-1, QStringLiteral("no answer")));
}

inline std::optional<stashwell::CredentialStore::StoreError> removeNow(
    const stashwell::CredentialStore& store, const QString& account) {
    return awaitAnswer<std::optional<stashwell::CredentialStore::StoreError>>(
        [&](QObject* context, auto done) { store.remove(account, context, done); },
        stashwell::CredentialStore::StoreError(-1, QStringLiteral("no answer")));
}

inline std::optional<QString> readNow(const stashwell::CredentialStore& store, const QString& account) {
    return awaitAnswer<std::optional<QString>>(
        [&](QObject* context, auto done) { store.read(account, context, done); }, std::nullopt);
}

inline stashwell::CredentialStore::Lookup lookupNow(const stashwell::CredentialStore& store,
                                                    const QString& account) {
    return awaitAnswer<stashwell::CredentialStore::Lookup>(
        [&](QObject* context, auto done) { store.lookup(account, context, done); }, {});
}

}  // namespace testsupport
