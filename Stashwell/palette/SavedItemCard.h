#pragma once
// The saved-item form's draft and the credential whose password shows, each
// with its own change signal that fires only when it changed. The form's view
// draws the draft and writes what the user types; the saved item's detail
// follows the revealed credential and its password, which the card asks the
// credential store for when the reveal starts and wipes when it ends; the
// reveal hides itself again after `revealSeconds`.
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "palette/SavedDraft.h"

namespace stashwell {

class Clock;
class CredentialStore;
class ScheduledWork;

class SavedItemCard : public QObject {
    Q_OBJECT

public:
    static constexpr double revealSeconds = 10;

    // Revealed passwords are read from the credential store.
    SavedItemCard(Clock& clock, const CredentialStore& credentials, QObject* parent = nullptr);
    ~SavedItemCard() override;

    // None while the form is closed.
    const std::optional<SavedDraft>& draft() const { return draft_; }
    void setDraft(const std::optional<SavedDraft>& draft);
    // Whether the draft holds what its kind needs to be stored (a
    // credential's password, else a value that is not blank) and no commit
    // is under way.
    bool canCommit() const;
    // A commit waits for the keyring: the form stays open and takes keys,
    // and finishes when the keyring answers.
    bool isCommitting() const { return committing_; }
    void setCommitting(bool committing);

    // The saved credential whose password shows, if any.
    const std::optional<QString>& revealedCredentialID() const { return revealedCredentialID_; }
    // Shows the credential's password (hiding any other) for `revealSeconds`,
    // or hides it when it already shows.
    void toggleReveal(const QString& id);
    // The password of the credential being revealed, as the credential
    // store answered: none while nothing is revealed or the store has not
    // answered yet; then the password, or none inside when the store has
    // none or cannot be read.
    const std::optional<std::optional<QString>>& revealedSecret() const { return revealedSecret_; }

signals:
    void draftChanged();
    void committingChanged();
    void revealedCredentialIDChanged();
    void revealedSecretChanged();

private:
    void setRevealedCredentialID(const std::optional<QString>& id);
    void setRevealedSecret(std::optional<std::optional<QString>> secret);

    Clock& clock_;
    const CredentialStore& credentials_;
    std::optional<SavedDraft> draft_;
    bool committing_ = false;
    std::optional<QString> revealedCredentialID_;
    std::optional<std::optional<QString>> revealedSecret_;
    // Tells the store's answer for the current reveal from a late one for an
    // earlier reveal of the same credential.
    quint64 revealCount_ = 0;
    std::unique_ptr<ScheduledWork> revealWork_;
};

}  // namespace stashwell
