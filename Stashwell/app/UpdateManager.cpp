#include "app/UpdateManager.h"

#include "foundation/Log.h"
#include "platform/Application.h"
#include "platform/UpdateController.h"
#include "platform/Workspace.h"

namespace stashwell {

UpdateManager::UpdateManager(UpdateController* controller, Application* application,
                             VersionGate::Environment gateEnvironment, QObject* parent)
    : QObject(parent),
      controller_(gateEnvironment.developerBuild ? nullptr : controller),
      application_(application),
      gate_(new VersionGate(std::move(gateEnvironment), this)) {
    // A build that has just been shut out offers the update at once.
    connect(gate_, &VersionGate::blockedChanged, this, [this](bool blocked) {
        if (blocked) checkForUpdates();
    });
    gate_->start();
}

void UpdateManager::checkForUpdates() {
    if (!controller_) {
        log(logUpdates, QStringLiteral("developer build: updates are off"));
        return;
    }
    if (application_) application_->activate();
    controller_->checkForUpdates();
}

void UpdateManager::observe(QObject* context, std::function<void()> changed) {
    connect(gate_, &VersionGate::blockedChanged, context, [changed] { changed(); });
    connect(gate_, &VersionGate::messageChanged, context, [changed] { changed(); });
}

void UpdateManager::openDownloadPage() {
    if (!controller_ || !workspace_) {
        log(logUpdates, QStringLiteral("developer build: updates are off"));
        return;
    }
    if (downloadPage_.isEmpty()) {
        logWarning(logUpdates, QStringLiteral("no download page: no service is configured"));
        return;
    }
    if (Result<void> opened = workspace_->openUrl(downloadPage_); !opened)
        logWarning(logUpdates, QStringLiteral("the download page did not open: ") + opened.error().reason);
}

}  // namespace stashwell
