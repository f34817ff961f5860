#pragma once
// Keeps the installed application current: the update controller for a
// user-initiated check, and the minimum-version gate. Developer builds have
// no controller and a gate that never runs.
#include <QObject>
#include <QUrl>
#include <memory>

#include "app/VersionGate.h"
#include "palette/PaletteUpdates.h"

namespace stashwell {

class Application;
class UpdateController;
class Workspace;

class UpdateManager : public QObject, public PaletteUpdates {
    Q_OBJECT

public:
    // controller is null in a developer build. The gate is created and started.
    UpdateManager(UpdateController* controller, Application* application,
                  VersionGate::Environment gateEnvironment, QObject* parent = nullptr);

    UpdateController* controller() const { return controller_; }
    VersionGate& gate() const { return *gate_; }

    bool isBlocked() const override { return gate_->isBlocked(); }
    void checkForUpdates() override;
    QString message() const override { return gate_->message(); }
    void observe(QObject* context, std::function<void()> changed) override;
    // Opens the download page with the workspace's link handler (a
    // developer build only logs that updates are off; without a service
    // there is no page, which is logged).
    void openDownloadPage() override;
    void setDownloadPage(Workspace* workspace, QUrl page) {
        workspace_ = workspace;
        downloadPage_ = std::move(page);
    }

private:
    UpdateController* controller_;
    Application* application_;
    VersionGate* gate_;
    Workspace* workspace_ = nullptr;
    QUrl downloadPage_;
};

}  // namespace stashwell
