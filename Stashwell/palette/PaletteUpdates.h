#pragma once
// What the palette asks of the software updates: whether this build is shut
// out until it is updated, and a check for a new version.
namespace stashwell {

class PaletteUpdates {
public:
    virtual ~PaletteUpdates() = default;

    // True while this build is older than the minimum the product's service
    // publishes: the palette then only offers the update.
    virtual bool isBlocked() const = 0;
    // Brings the application to the front and checks for a new version now.
    virtual void checkForUpdates() = 0;
};

}  // namespace stashwell
