#pragma once
// What the palette asks of the software updates: whether this build is shut
// out until it is updated, the sentence that says why, and the way to a new
// version.
#include <QObject>
#include <QString>
#include <functional>

namespace stashwell {

class PaletteUpdates {
public:
    virtual ~PaletteUpdates() = default;

    // True while this build is older than the minimum the product's service
    // publishes: the palette then only offers the update.
    virtual bool isBlocked() const = 0;
    // Brings the application to the front and checks for a new version now.
    virtual void checkForUpdates() = 0;
    // Whether this build has an updater that checks; without one nothing
    // offers a check.
    virtual bool canCheckForUpdates() const { return true; }
    // Why the build is shut out, as the service words it; empty for the
    // palette's own sentence.
    virtual QString message() const { return {}; }
    // Runs `changed` (while `context` lives) whenever isBlocked or the
    // message changes. Updates that never change need not tell.
    virtual void observe(QObject* context, std::function<void()> changed) {
        (void)context;
        (void)changed;
    }
    // Linux has no in-app installer: the update-required screen's button
    // takes the user to the product's download page instead. Without one,
    // it checks for updates.
    virtual void openDownloadPage() { checkForUpdates(); }
};

}  // namespace stashwell
