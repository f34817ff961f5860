#pragma once
// The settings screen that covers the whole palette while the model's
// overlay is the settings: a header with the back button, a sidebar of the
// sections and the page of the section shown. The section lives in the
// model's SettingsState, so the screen reopens where the user left it; a
// page is built afresh each time its section is shown. The back button and
// the guide's buttons ask through its signals; the header moves the panel.
#include <QList>
#include <QPointer>
#include <QWidget>

#include "palette/SettingsSection.h"
#include "views/settings/SettingsServices.h"

class QAbstractButton;
class QHBoxLayout;

namespace stashwell {

class SettingsState;
class WindowDragHandle;

class SettingsPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 190;
    static constexpr int headerHeight = 54;

    SettingsPanel(SettingsState& state, const SettingsServices& services, QWidget* parent = nullptr);

    QAbstractButton* backButton() const { return back_; }
    QAbstractButton* sidebarRow(SettingsSection section) const;
    QWidget* page() const { return page_; }
    // The header's grip, by which the user moves the panel.
    WindowDragHandle* dragHandle() const { return grip_; }

signals:
    // The back button: the settings close.
    void closeRequested();
    // The guide's buttons: the how-to video, the welcome tour from its start.
    void videoRequested();
    void tourRequested();
    // A page's text to put on the clipboard (the sign-in page's address).
    void copyRequested(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSection();
    // The one place a section's page is made.
    QWidget* makePage(SettingsSection section);
    // The one look of the pages' plain buttons.
    static void styleButton(QAbstractButton& button);

    SettingsState& state_;
    SettingsServices services_;
    WindowDragHandle* grip_;
    QAbstractButton* back_;
    QList<QAbstractButton*> rows_;
    QHBoxLayout* body_;
    QPointer<QWidget> page_;
};

}  // namespace stashwell
