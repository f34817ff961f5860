#include "app/UpdateManager.h"

#include <QPointer>

#include "app/DiagnosticLog.h"
#include "platform/Application.h"
#include "platform/UpdateController.h"

namespace stashwell {

UpdateManager::UpdateManager(UpdateController* controller, Application* application,
                             VersionGate::Environment gateEnvironment, QObject* parent)
    : QObject(parent),
      controller_(gateEnvironment.developerBuild ? nullptr : controller),
      application_(application),
      gate_(new VersionGate(std::move(gateEnvironment), this)) {
    QPointer<UpdateManager> self(this);
    gate_->onBlocked = [self] {
        if (self) self->checkForUpdates();
    };
    gate_->start();
}

void UpdateManager::checkForUpdates() {
    if (!controller_) {
        log(QStringLiteral("updates"), QStringLiteral("developer build: updates are off"));
        return;
    }
    if (application_) application_->activate();
    controller_->checkForUpdates();
}

}  // namespace stashwell
