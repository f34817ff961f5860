#pragma once
// The settings screen that covers the whole palette while the model's
// overlay is the settings: a header with the back button, a sidebar of the
// sections and the page of the section shown. The section lives in the
// model's SettingsState, so the screen reopens where the user left it; a
// page is built afresh each time its section is shown.
#include <QList>
#include <QPointer>
#include <QWidget>

#include "palette/SettingsSection.h"
#include "views/settings/SettingsServices.h"

class QAbstractButton;
class QHBoxLayout;

namespace stashwell {

class PaletteModel;
class SettingsState;

class SettingsPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 190;
    static constexpr int headerHeight = 54;

    SettingsPanel(PaletteModel& model, const SettingsServices& services, QWidget* parent = nullptr);

    QAbstractButton* backButton() const { return back_; }
    QAbstractButton* sidebarRow(SettingsSection section) const;
    QWidget* page() const { return page_; }

private:
    void showSection();
    // The one place a section's page is made.
    QWidget* makePage(SettingsSection section);

    PaletteModel& model_;
    SettingsState& state_;
    SettingsServices services_;
    QAbstractButton* back_;
    QList<QAbstractButton*> rows_;
    QHBoxLayout* body_;
    QPointer<QWidget> page_;
};

}  // namespace stashwell
