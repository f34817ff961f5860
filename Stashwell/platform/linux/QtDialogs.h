#pragma once
// Alerts and save dialogs with Qt's own widgets, run modally on the main
// thread (notices excepted), in front of other applications' windows.
#include "platform/Dialogs.h"

namespace stashwell {

class ModalState;

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(ModalState& modal) : modal_(modal) {}

    void showAlert(const AlertRequest& alert) override;
    void showNotice(const AlertRequest& notice) override;
    std::optional<QString> chooseSaveFile(const SaveFileRequest& request) override;
    bool confirm(const ConfirmAlert& request) override;
    std::optional<QString> chooseFolder(const QString& startFolder) override;

private:
    ModalState& modal_;
};

}  // namespace stashwell
