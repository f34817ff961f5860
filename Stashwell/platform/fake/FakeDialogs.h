#pragma once
#include "platform/Dialogs.h"
#include "platform/ModalState.h"

#include <functional>
#include <vector>

namespace stashwell {

// Runs no dialog but keeps the modal flag set while "showing", like the
// real one, and answers save requests from saveAnswer.
class FakeDialogs : public Dialogs {
public:
    explicit FakeDialogs(ModalState& modal) : modal_(modal) {}

    void showAlert(const AlertRequest& alert) override {
        ModalState::Run run(modal_);
        alerts.push_back(alert);
        if (whileModal) whileModal();
    }
    // Shown and returning at once, as the real one; whileNoticeUp runs after
    // it is shown, standing for what happens while it stays on the screen.
    void showNotice(const AlertRequest& notice) override {
        notices.push_back(notice);
        if (whileNoticeUp) whileNoticeUp();
    }
    std::optional<QString> chooseSaveFile(const SaveFileRequest& request) override {
        ModalState::Run run(modal_);
        saveRequests.push_back(request);
        if (whileModal) whileModal();
        return saveAnswer;
    }

    bool confirm(const ConfirmAlert& request) override {
        ModalState::Run run(modal_);
        confirmAlerts.push_back(request);
        if (whileModal) whileModal();
        return confirmAnswer;
    }
    std::optional<QString> chooseFolder(const QString& startFolder) override {
        ModalState::Run run(modal_);
        folderStarts.push_back(startFolder);
        if (whileModal) whileModal();
        return folderAnswer;
    }

    std::vector<AlertRequest> alerts;
    std::vector<AlertRequest> notices;
    std::vector<ConfirmAlert> confirmAlerts;
    bool confirmAnswer = false;
    std::vector<QString> folderStarts;
    std::optional<QString> folderAnswer;  // none: the user cancels
    std::vector<SaveFileRequest> saveRequests;
    std::optional<QString> saveAnswer;  // none: the user cancels
    std::function<void()> whileModal;   // runs while the dialog is up
    std::function<void()> whileNoticeUp;

private:
    ModalState& modal_;
};

}  // namespace stashwell
