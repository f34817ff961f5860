#include "palette/SettingsState.h"

namespace stashwell {

void SettingsState::setSection(SettingsSection section) {
    if (section_ == section) return;
    section_ = section;
    emit sectionChanged();
}

}  // namespace stashwell
