#include "views/settings/SettingsPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "foundation/Preferences.h"
#include "views/settings/SettingsForm.h"

namespace stashwell {

SettingsPage::SettingsPage(const SettingsServices& services, const QString& objectName,
                           const QString& formName, QWidget* parent)
    : QWidget(parent), services_(services) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form_ = new SettingsForm(formName, this);
    layout->addWidget(form_);
}

QWidget* SettingsPage::content() const { return form_->content(); }

void SettingsPage::enableWhile(const Setting<bool>& setting, const QList<QWidget*>& controls) {
    const auto apply = [controls](bool on) {
        for (QWidget* control : controls) control->setEnabled(on);
    };
    apply(services_.preferences.get(setting));
    services_.preferences.subscribe(setting, this, apply);
}

void SettingsPage::addToggleWithDependants(SettingsGroup& group, const Toggle& toggle,
                                           std::initializer_list<Toggle> dependants) {
    group.addRow(boundToggle(services_.preferences, toggle.setting, toggle.text, content()));
    QList<QWidget*> rows;
    for (const Toggle& dependant : dependants) {
        QWidget* row = boundToggle(services_.preferences, dependant.setting, dependant.text, content());
        if (!dependant.caption.isEmpty()) row = withCaption(row, dependant.caption, content());
        rows.append(row);
        group.addRow(row);
    }
    enableWhile(toggle.setting, rows);
}

}  // namespace stashwell
