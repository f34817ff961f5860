#pragma once
// What every settings page is made of: the services the pages work with and
// one scrolling form of sections that fills the page, with the ways its
// rows are bound to the preferences beyond a single control.
#include <QList>
#include <QWidget>

#include <initializer_list>

#include "foundation/PreferenceKeys.h"
#include "views/settings/SettingsServices.h"

namespace stashwell {

class SettingsForm;
class SettingsGroup;

class SettingsPage : public QWidget {
    Q_OBJECT

public:
    // The page is named `objectName` and its form `formName`.
    SettingsPage(const SettingsServices& services, const QString& objectName, const QString& formName,
                 QWidget* parent);

protected:
    // A toggle that the rows below it depend on.
    struct Toggle {
        const Setting<bool>& setting;
        QString text;
        // What the toggle does, below it; none when its text says it all.
        QString caption = {};
    };

    SettingsForm* form() const { return form_; }
    // The parent of the rows' widgets.
    QWidget* content() const;

    // The controls are enabled while the setting is on.
    void enableWhile(const Setting<bool>& setting, const QList<QWidget*>& controls);
    // A row of `group` for the toggle, then a row for each of its dependants,
    // enabled while the toggle is on.
    void addToggleWithDependants(SettingsGroup& group, const Toggle& toggle,
                                 std::initializer_list<Toggle> dependants);

    SettingsServices services_;

private:
    SettingsForm* form_;
};

}  // namespace stashwell
