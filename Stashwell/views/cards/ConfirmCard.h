#pragma once
// Asks the user to confirm one operation that the palette prepared
// (deleting an item, a folder, the whole history…): a warning sign, the
// question, a line about it, "Cancel" and the confirming button. The buttons
// ask for the answer (confirmed, cancelled); whoever built the card closes
// it and runs the request. Return does nothing here (the palette's keys).
#include "palette/ConfirmRequest.h"
#include "views/kit/OverlayCard.h"

class QLabel;
class QPushButton;

namespace stashwell {

class ConfirmCard : public OverlayCard {
    Q_OBJECT

public:
    static constexpr int cardWidth = 340;

    explicit ConfirmCard(ConfirmRequest request, QWidget* parent = nullptr);

    const ConfirmRequest& request() const { return request_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* messageLabel() const { return message_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* confirmButton() const { return confirm_; }

signals:
    // The card may be gone once these return: answering closes it.
    void confirmed();
    void cancelled();

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    ConfirmRequest request_;
    QLabel* sign_;
    QLabel* title_;
    QLabel* message_;
    QPushButton* cancel_;
    QPushButton* confirm_;
};

}  // namespace stashwell
