#include "app/MainThreadScheduler.h"

#include <QCoreApplication>

namespace stashwell {

void MainThreadScheduler::post(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

}  // namespace stashwell
