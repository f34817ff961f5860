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
    std::optional<QString> chooseSaveFile(const SaveFileRequest& request) override {
        ModalState::Run run(modal_);
        saveRequests.push_back(request);
        if (whileModal) whileModal();
        return saveAnswer;
    }

    std::vector<AlertRequest> alerts;
    std::vector<SaveFileRequest> saveRequests;
    std::optional<QString> saveAnswer;  // none: the user cancels
    std::function<void()> whileModal;   // runs while the dialog is up

private:
    ModalState& modal_;
};

}  // namespace stashwell
