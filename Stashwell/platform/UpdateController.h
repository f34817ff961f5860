#pragma once
// The software-update controller: a user-initiated check for a newer version
// with its own user interface. Developer builds have none.
namespace stashwell {

class UpdateController {
public:
    virtual ~UpdateController() = default;

    virtual void checkForUpdates() = 0;
    // Whether a check looks for a newer version itself. Where updates come
    // from elsewhere (the distribution's package manager) there is nothing
    // to check, and no control offers it.
    virtual bool canCheck() const { return true; }
};

}  // namespace stashwell
