#pragma once
// Keeps the installed application current: the update controller for a
// user-initiated check, and the minimum-version gate. Developer builds have
// no controller and a gate that never runs.
#include <QObject>
#include <memory>

#include "app/VersionGate.h"
#include "palette/PaletteUpdates.h"

namespace stashwell {

class Application;
class UpdateController;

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

private:
    UpdateController* controller_;
    Application* application_;
    VersionGate* gate_;
};

}  // namespace stashwell
