#pragma once
// Answers that must not reach an object that has gone: a callback bound to
// a context runs only while the context lives; without a context it always
// runs.
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

namespace stashwell {

template <typename... Args>
std::function<void(Args...)> guardedBy(QObject* context, std::function<void(Args...)> done) {
    return [context = QPointer<QObject>(context), hadContext = context != nullptr,
            done = std::move(done)](Args... values) {
        if (hadContext && !context) return;
        done(std::move(values)...);
    };
}

}  // namespace stashwell
