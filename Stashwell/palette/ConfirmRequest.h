#pragma once
// A destructive operation waiting for the user's confirmation: the card's
// question, the line below it, the confirming button's label, and the work
// to run when the user confirms.
#include <QString>
#include <QUuid>

#include <functional>

namespace stashwell {

struct ConfirmRequest {
    ConfirmRequest(QString title, QString message, QString confirmTitle, std::function<void()> perform)
        : id(QUuid::createUuid()),
          title(std::move(title)),
          message(std::move(message)),
          confirmTitle(std::move(confirmTitle)),
          perform(std::move(perform)) {}

    // New for every request.
    QUuid id;
    QString title;
    QString message;
    QString confirmTitle;
    // Runs on the main thread once the user confirms.
    std::function<void()> perform;
};

}  // namespace stashwell
