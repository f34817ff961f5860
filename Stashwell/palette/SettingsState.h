#pragma once
// What the settings overlay shows: the section of its sidebar. The palette
// model owns one for the life of the process, so the overlay reopens on the
// section shown last during the run; it is never stored.
#include <QObject>

#include "palette/SettingsSection.h"

namespace stashwell {

class SettingsState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    SettingsSection section() const { return section_; }
    void setSection(SettingsSection section);

signals:
    void sectionChanged();

private:
    SettingsSection section_ = SettingsSection::general;
};

}  // namespace stashwell
