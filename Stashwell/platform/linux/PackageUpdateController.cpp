/*
 * Answers an update request with a modal or other alert from dialogs_ that points to the package
 * manager; nothing is looked up here.
 */
#include "platform/linux/PackageUpdateController.h"

#include "platform/Dialogs.h"

namespace stashwell {

void PackageUpdateController::checkForUpdates() {
    dialogs_.showAlert({QStringLiteral("Stashwell is updated by your system."),
                        QStringLiteral("Install updates with your distribution's package manager or software "
                                       "centre, then restart Stashwell.")});
}

}  // namespace stashwell
