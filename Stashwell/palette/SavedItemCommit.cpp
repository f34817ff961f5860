// The saved-item form's commit: the row, and a credential's secret in the
// keyring before it; taking a secret out before its row goes or changes
// kind; and giving the keyring back what it held when the row fails.
#include "MarrowdeckCore/Common/UUID.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "foundation/Log.h"
#include "palette/PaletteHost.h"
#include "palette/PaletteStatus.h"
#include "palette/PaletteText.h"
#include "palette/SavedItems.h"
#include "palette/SavedKindNames.h"
#include "palette/SearchSession.h"
#include "services/ImageStore.h"

namespace stashwell {

namespace {

using marrowdeck::SavedKind;

// What the user hears when the keyring keeps a password it was asked to
// remove (short enough for the footer; the reason is in the log).
QString passwordKeptMessage(const CredentialStore::StoreError& error) {
    return error.locked() ? QStringLiteral("your locked keyring keeps the password")
                          : QStringLiteral("your keyring keeps the password");
}

}  // namespace

// Writes the record: an update of the row that still exists (keeping its
// dates and use count), else an insert. False, with the reason, when the
// history refused.
bool SavedItems::writeRecord(const marrowdeck::SavedItem& record, bool existing, QString& failure) {
    try {
        std::optional<marrowdeck::SavedItem> stored;
        if (existing) stored = repository_->savedItem(record.id);
        if (stored) {
            marrowdeck::SavedItem updated = record;
            updated.createdAt = stored->createdAt;
            updated.lastUsedAt = stored->lastUsedAt;
            updated.useCount = stored->useCount;
            repository_->updateSavedItem(updated);
        } else {
            repository_->addSavedItem(record);
        }
        return true;
    } catch (const std::exception& error) {
        logWarning(logPalette, QStringLiteral("can't save a saved item: ") + QString::fromUtf8(error.what()));
        failure = QString::fromUtf8(error.what());
        return false;
    }
}

void SavedItems::commitDraft() {
    if (!card_.canCommit()) return;  // also while a commit waits for the keyring
    const SavedDraft draft = *card_.draft();
    if (draft.kind != SavedKind::credential) {
        std::optional<marrowdeck::SavedItem> stored;
        if (draft.existingID) {
            try {
                stored = repository_->savedItem(draft.existingID->toStdString());
            } catch (const std::exception& error) {
                logWarning(logPalette,
                           QStringLiteral("can't read a saved item: ") + QString::fromUtf8(error.what()));
                palette_.status().showToast(
                    QStringLiteral("Couldn't save: ") + QString::fromUtf8(error.what()), ToastKind::failure);
                return;
            }
        }
        if (stored && stored->kind == SavedKind::credential)
            removeSecretAndStore(draft);
        else
            storeDraft(draft, std::nullopt);
        return;
    }
    // A credential's secret is stored before its row, so that no row is left
    // without its secret; should the row then fail, the store gets back
    // what it held before. A secret that is there but cannot be read
    // (a locked store) could not be given back, so it is not replaced.
    const QString id = draft.existingID.value_or(QString::fromStdString(marrowdeck::makeUUID()));
    card_.setCommitting(true);
    credentials_.lookup(id, this, [this, draft, id](CredentialStore::Lookup previous) {
        // The user left the form, or changed it, while the keyring answered:
        // what they asked to store is no longer what the form holds.
        if (card_.draft() != draft) {
            card_.setCommitting(false);
            return;
        }
        if (previous.failure) {
            failCommit(QStringLiteral("can't store a credential's secret: "), *previous.failure);
            return;
        }
        credentials_.save(draft.secret, id, this,
                          [this, draft, id, previous](std::optional<CredentialStore::StoreError> failure) {
                              if (failure) {
                                  failCommit(QStringLiteral("can't store a credential's secret: "), *failure);
                                  return;
                              }
                              // The secret is in the store: its row follows,
                              // whatever the form shows by now.
                              storeDraft(draft, StoredSecret{id, previous.secret});
                          });
    });
}

// A credential that becomes another kind keeps its row until its secret is
// gone: a keyring that stays locked or refuses keeps both, and the user
// hears that the password is still there.
void SavedItems::removeSecretAndStore(const SavedDraft& draft) {
    const QString id = *draft.existingID;
    card_.setCommitting(true);
    takeSecretOut(
        id, [this, draft] { return card_.draft() == draft; },
        [this, draft, id](const SecretTakenOut& out) {
            if (out.kept) palette_.tell(QStringLiteral("Couldn't save: ") + *out.kept, ToastKind::failure);
            if (out.kept || out.abandoned) {
                card_.setCommitting(false);
                return;
            }
            storeDraft(draft, StoredSecret{id, out.previous});
        });
}

// Takes a credential's secret out of the keyring before its row changes.
// What the keyring holds is read first (which unlocks a locked keyring, as
// any read does), so that it can be put back should the row then fail.
void SavedItems::takeSecretOut(const QString& id, std::function<bool()> stillWanted,
                               std::function<void(const SecretTakenOut&)> done) {
    credentials_.lookup(id, this, [this, id, stillWanted, done](CredentialStore::Lookup previous) {
        // What the user asked for changed while the keyring answered.
        if (stillWanted && !stillWanted()) {
            done({std::nullopt, std::nullopt, true});
            return;
        }
        if (previous.locked()) {
            logWarning(logPalette, QStringLiteral("a saved credential stays as it is, its password can't be "
                                                  "removed: ") +
                                       QString::fromUtf8(previous.failure->what()));
            done({std::nullopt, passwordKeptMessage(*previous.failure), false});
            return;
        }
        credentials_.remove(id, this, [done, previous](std::optional<CredentialStore::StoreError> kept) {
            if (kept)  // the store has logged why
                done({std::nullopt, passwordKeptMessage(*kept), false});
            else
                done({previous.secret, std::nullopt, false});
        });
    });
}

// A commit that the keyring refused: the draft and the form stay as they
// were, and the user hears why.
void SavedItems::failCommit(const QString& logLine, const CredentialStore::StoreError& error) {
    logWarning(logPalette, logLine + QString::fromUtf8(error.what()));
    palette_.tell(QStringLiteral("Couldn't save: ") + QString::fromUtf8(error.what()), ToastKind::failure);
    card_.setCommitting(false);
}

// Writes the draft's row once the credential store holds what the row needs
// (`secret`: the account the commit changed in the store, and what the store
// held before, to put back should the row fail).
void SavedItems::storeDraft(const SavedDraft& draft, const std::optional<StoredSecret>& secret) {
    const QString id =
        secret ? secret->id : draft.existingID.value_or(QString::fromStdString(marrowdeck::makeUUID()));
    const bool credential = draft.kind == SavedKind::credential;
    const QString value = paletteText::trimmedWhitespace(draft.value);
    const marrowdeck::SavedItem record(
        id.toStdString(), draft.kind, draft.title.toStdString(), value.toStdString(),
        credential ? std::optional<std::string>(draft.username.toStdString()) : std::nullopt,
        historyDate(clock_.now()), std::nullopt, 0);

    QString failure;
    if (!writeRecord(record, draft.existingID.has_value(), failure)) {
        if (secret) restoreSecret(*secret);
        palette_.tell(QStringLiteral("Couldn't save: ") + failure, ToastKind::failure);
        card_.setCommitting(false);
        return;
    }
    // A row that was never a credential holds no secret of ours; one left
    // under its id by an earlier program goes now (only logged if it stays).
    if (!credential && draft.existingID && !secret) credentials_.remove(id, this);
    bool historyCopyStays = false;
    if (draft.replacesHistoryItemID) {
        try {
            const auto files = repository_->deleteItems({draft.replacesHistoryItemID->toStdString()});
            QStringList names;
            for (const auto& name : files) names.append(QString::fromStdString(name));
            images_.deleteFiles(names);
        } catch (const std::exception& error) {
            // The saved item stands; the history item stays beside it, and
            // the user hears that the password is still in the history.
            logWarning(logPalette, QStringLiteral("can't remove the history item a saved item replaced: ") +
                                       QString::fromUtf8(error.what()));
            historyCopyStays = true;
        }
    }
    QString toast = draft.existingID ? QStringLiteral("Updated")
                                     : QStringLiteral("Saved to ") + savedKindSectionTitle(draft.kind);
    if (historyCopyStays) toast += QStringLiteral(", but the copy in the history couldn't be removed");
    palette_.tell(toast);
    card_.setCommitting(false);
    if (card_.draft() && card_.draft() != draft) {
        // Typed into while the keyring answered: the form stays with what
        // was typed, now the draft of the item just stored, so that saving
        // it again updates that item rather than adding another.
        SavedDraft typed = *card_.draft();
        typed.existingID = id;
        typed.replacesHistoryItemID.reset();
        card_.setDraft(typed);
        return;
    }
    const bool formOpen = card_.draft().has_value();
    card_.setDraft(std::nullopt);
    if (formOpen)
        palette_.setOverlay(std::nullopt);  // a form left meanwhile leaves the overlay to what came since
    if (palette_.search().scope() == PaletteScope::saved)
        palette_.search().select(PaletteRow::savedID(id.toStdString()));
    if (formOpen) palette_.bumpSearchFocus();
}

// Gives the credential store back what it held before a commit whose row
// could not be written.
void SavedItems::restoreSecret(const StoredSecret& secret) {
    if (!secret.previous) {
        credentials_.remove(secret.id, this);  // logs a secret that stays
        return;
    }
    credentials_.save(*secret.previous, secret.id, this,
                      [](std::optional<CredentialStore::StoreError> failure) {
                          if (failure)
                              logError(logPalette, QStringLiteral("can't take back a credential's secret: ") +
                                                       QString::fromUtf8(failure->what()));
                      });
}

}  // namespace stashwell
