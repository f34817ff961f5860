#pragma once
// Asks the user to confirm one operation that the palette model prepared
// (deleting an item, a folder, the whole history…): a warning sign, the
// question, a line about it, "Cancel" and the confirming button. The request
// runs only from its button; Return does nothing here (the model's keys).
#include "palette/ConfirmRequest.h"
#include "views/palette/OverlayCard.h"

class QLabel;
class QPushButton;

namespace stashwell {

class PaletteModel;

class ConfirmCard : public OverlayCard {
    Q_OBJECT

public:
    static constexpr int cardWidth = 340;

    ConfirmCard(PaletteModel& model, ConfirmRequest request, QWidget* parent = nullptr);

    const ConfirmRequest& request() const { return request_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* confirmButton() const { return confirm_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void cancel();
    void confirm();
    void restyle();

    PaletteModel& model_;
    ConfirmRequest request_;
    QLabel* sign_;
    QLabel* title_;
    QLabel* message_;
    QPushButton* cancel_;
    QPushButton* confirm_;
};

}  // namespace stashwell
