#pragma once
// The software-update controller: a user-initiated check for a newer version
// with its own user interface. Developer builds have none.
namespace stashwell {

class UpdateController {
public:
    virtual ~UpdateController() = default;

    virtual void checkForUpdates() = 0;
};

}  // namespace stashwell
