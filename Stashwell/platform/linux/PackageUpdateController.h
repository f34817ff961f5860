#pragma once
// Updates on Linux come from the distribution's package manager, not from
// the app. A check therefore tells the user where updates come from.
#include "platform/UpdateController.h"

namespace stashwell {

class Dialogs;

class PackageUpdateController final : public UpdateController {
public:
    explicit PackageUpdateController(Dialogs& dialogs) : dialogs_(dialogs) {}

    void checkForUpdates() override;
    bool canCheck() const override { return false; }

private:
    Dialogs& dialogs_;
};

}  // namespace stashwell
