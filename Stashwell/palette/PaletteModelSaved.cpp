// Saved items: the save picker that files the selected history item as a
// saved item or in a folder, the saved-item form, and pasting, revealing
// and deleting saved items. A credential's secret lives in the credential
// store under the saved item's id; the store and the history change
// together or not at all.
#include "MarrowdeckCore/Common/UUID.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "foundation/Log.h"
#include "palette/PaletteDesktop.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"
#include "services/CredentialStore.h"
#include "services/ImageStore.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

namespace {

using marrowdeck::SavedKind;

QString singular(SavedKind kind) {
    const std::string_view text = marrowdeck::label(kind);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString plural(SavedKind kind) {
    const std::string_view text = marrowdeck::sectionTitle(kind);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

SavedKind detectKind(const QString& text) { return marrowdeck::detectSavedKind(text.toStdString()); }

constexpr qsizetype maxClipboardDraftLength = 2000;

// What the user hears when the keyring keeps a password it was asked to
// remove (short enough for the footer; the reason is in the log).
QString passwordKeptMessage(const CredentialStore::StoreError& error) {
    return error.locked() ? QStringLiteral("your locked keyring keeps the password")
                          : QStringLiteral("your keyring keeps the password");
}

}  // namespace

QList<SaveTarget> PaletteModel::saveTargets() const {
    const QString needle = paletteText::trimmedSpacesAndTabs(savePickerFilter_.query()).toLower();
    QList<SaveTarget> targets;
    const auto item = search_.selectedItem();
    if (item && item->text) {
        const SavedKind suggested = detectKind(QString::fromStdString(*item->text));
        QList<SavedKind> kinds{suggested};
        for (SavedKind kind : marrowdeck::allSavedKinds)
            if (kind != suggested) kinds.append(kind);
        for (SavedKind kind : kinds) {
            if (needle.isEmpty() || plural(kind).toLower().contains(needle) ||
                singular(kind).toLower().contains(needle))
                targets.append(SaveTarget::Quick{kind, kind == suggested});
        }
    }
    for (const auto& summary : filteredFolders()) targets.append(summary);
    if (canCreateFolder())
        targets.append(SaveTarget::CreateFolder{paletteText::trimmedWhitespace(savePickerFilter_.query())});
    return targets;
}

void PaletteModel::chooseSaveTarget() {
    const QList<SaveTarget> targets = saveTargets();
    const auto item = search_.selectedItem();
    if (!item || savePickerFilter_.index() < 0 || savePickerFilter_.index() >= targets.size()) {
        setOverlay(std::nullopt);
        return;
    }
    const SaveTarget& target = targets[savePickerFilter_.index()];
    if (const auto* quick = target.quick()) {
        saveToKind(*item, quick->kind);
        return;
    }
    std::optional<marrowdeck::Folder> folder;
    if (const auto* summary = target.folder()) {
        folder = summary->folder;
    } else {
        try {
            folder = repository_->createFolder(target.createFolder()->name.toStdString());
        } catch (const std::exception& error) {
            // The picker stays open with the name typed.
            reportFailedWrite(QStringLiteral("Couldn't create the folder"), QStringLiteral("create a folder"),
                              error);
            return;
        }
    }
    const QString name = QString::fromStdString(folder->name);
    try {
        repository_->setFolder(item->id, folder->id);
    } catch (const std::exception& error) {
        reportFailedWrite(QStringLiteral("Couldn't save to ") + name,
                          QStringLiteral("file an item in a folder"), error);
        return;
    }
    status_.showToast(QStringLiteral("Saved to ") + name);
    closeCard();
}

void PaletteModel::saveToKind(const marrowdeck::ClipboardItem& item, SavedKind kind) {
    const QString text = paletteText::trimmedWhitespace(paletteText::qt(item.text));
    if (!item.text || text.isEmpty()) return;
    if (kind == SavedKind::credential) {
        // Nothing is saved until the form commits; the credential then
        // takes the history item's place. The password is the copied text
        // trimmed: a line copied from a terminal brings its line break.
        savedItemCard_.setDraft(SavedDraft{
            std::nullopt, SavedKind::credential, {}, {}, {}, text, QString::fromStdString(item.id)});
        setOverlay(PaletteOverlay::editSaved);
        return;
    }
    bool exists = false;
    try {
        exists = repository_->hasSavedValue(text.toStdString());
    } catch (const std::exception& error) {  // unknown: saving it again is what the user asked for
        readFailures_.failed(PaletteReadFailures::Read::savedValue, error);
    }
    if (exists) {
        status_.showToast(QStringLiteral("Already in ") + plural(kind));
    } else {
        const marrowdeck::SavedItem saved(marrowdeck::makeUUID(), kind, "", text.toStdString(), std::nullopt,
                                          historyDate(clock_.now()), std::nullopt, 0);
        try {
            repository_->addSavedItem(saved);
            status_.showToast(QStringLiteral("Saved to ") + plural(kind));
        } catch (const std::exception& error) {
            reportFailedWrite(QStringLiteral("Couldn't save to ") + plural(kind),
                              QStringLiteral("add a saved item"), error);
        }
    }
    closeCard();
}

void PaletteModel::startNewSavedItem(std::optional<SavedKind> kind) {
    SavedDraft draft;
    if (const auto item = search_.selectedItem(); item && item->text) {
        draft.value = paletteText::trimmedWhitespace(QString::fromStdString(*item->text));
        draft.kind = detectKind(draft.value);
    } else if (const std::optional<QString> clipboard = desktop_.clipboardText()) {
        const QString text = paletteText::trimmedWhitespace(*clipboard);
        const SavedKind detected = detectKind(text);
        if (text.size() < maxClipboardDraftLength &&
            (detected == SavedKind::email || detected == SavedKind::link)) {
            draft.value = text;
            draft.kind = detected;
        }
    }
    if (kind) draft.kind = *kind;
    savedItemCard_.setDraft(draft);
    setOverlay(PaletteOverlay::editSaved);
}

void PaletteModel::editSavedItem(const marrowdeck::SavedItem& item) {
    const QString id = QString::fromStdString(item.id);
    SavedDraft draft;
    draft.existingID = id;
    draft.kind = item.kind;
    draft.title = QString::fromStdString(item.title);
    draft.value = paletteText::qt(item.value);
    draft.username = paletteText::qt(item.username);
    savedItemCard_.setDraft(draft);
    setOverlay(PaletteOverlay::editSaved);
    if (item.kind != SavedKind::credential) return;
    // The form opens at once; the password joins it when the keyring answers,
    // unless the user has typed into the form or left it by then.
    credentials_.read(id, this, [this, draft](std::optional<QString> secret) {
        if (!secret || savedItemCard_.draft() != draft) return;
        SavedDraft filled = draft;
        filled.secret = *secret;
        savedItemCard_.setDraft(filled);
    });
}

// Writes the record: an update of the row that still exists (keeping its
// dates and use count), else an insert. False, with the reason, when the
// history refused.
bool PaletteModel::writeSavedRecord(const marrowdeck::SavedItem& record, bool existing, QString& failure) {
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

void PaletteModel::commitSavedDraft() {
    if (!savedItemCard_.canCommit()) return;  // also while a commit waits for the keyring
    const SavedDraft draft = *savedItemCard_.draft();
    if (draft.kind != SavedKind::credential) {
        std::optional<marrowdeck::SavedItem> stored;
        if (draft.existingID) {
            try {
                stored = repository_->savedItem(draft.existingID->toStdString());
            } catch (const std::exception& error) {
                logWarning(logPalette,
                           QStringLiteral("can't read a saved item: ") + QString::fromUtf8(error.what()));
                status_.showToast(QStringLiteral("Couldn't save: ") + QString::fromUtf8(error.what()),
                                  ToastKind::failure);
                return;
            }
        }
        if (stored && stored->kind == SavedKind::credential)
            removeSecretAndStore(draft);
        else
            storeSavedDraft(draft, std::nullopt);
        return;
    }
    // A credential's secret is stored before its row, so that no row is left
    // without its secret; should the row then fail, the store gets back
    // what it held before. A secret that is there but cannot be read
    // (a locked store) could not be given back, so it is not replaced.
    const QString id = draft.existingID.value_or(QString::fromStdString(marrowdeck::makeUUID()));
    savedItemCard_.setCommitting(true);
    credentials_.lookup(id, this, [this, draft, id](CredentialStore::Lookup previous) {
        // The user left the form, or changed it, while the keyring answered:
        // what they asked to store is no longer what the form holds.
        if (savedItemCard_.draft() != draft) {
            savedItemCard_.setCommitting(false);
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
                              storeSavedDraft(draft, StoredSecret{id, previous.secret});
                          });
    });
}

// A credential that becomes another kind keeps its row until its secret is
// gone: a keyring that stays locked or refuses keeps both, and the user
// hears that the password is still there.
void PaletteModel::removeSecretAndStore(const SavedDraft& draft) {
    const QString id = *draft.existingID;
    savedItemCard_.setCommitting(true);
    takeSecretOut(
        id, [this, draft] { return savedItemCard_.draft() == draft; },
        [this, draft, id](const SecretTakenOut& out) {
            if (out.kept)
                status_.showToast(QStringLiteral("Couldn't save: ") + *out.kept, ToastKind::failure);
            if (out.kept || out.abandoned) {
                savedItemCard_.setCommitting(false);
                return;
            }
            storeSavedDraft(draft, StoredSecret{id, out.previous});
        });
}

// Takes a credential's secret out of the keyring before its row changes.
// What the keyring holds is read first (which unlocks a locked keyring, as
// any read does), so that it can be put back should the row then fail.
void PaletteModel::takeSecretOut(const QString& id, std::function<bool()> stillWanted,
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
void PaletteModel::failCommit(const QString& logLine, const CredentialStore::StoreError& error) {
    logWarning(logPalette, logLine + QString::fromUtf8(error.what()));
    status_.showToast(QStringLiteral("Couldn't save: ") + QString::fromUtf8(error.what()),
                      ToastKind::failure);
    savedItemCard_.setCommitting(false);
}

// Writes the draft's row once the credential store holds what the row needs
// (`secret`: the account the commit changed in the store, and what the store
// held before, to put back should the row fail).
void PaletteModel::storeSavedDraft(const SavedDraft& draft, const std::optional<StoredSecret>& secret) {
    const QString id =
        secret ? secret->id : draft.existingID.value_or(QString::fromStdString(marrowdeck::makeUUID()));
    const bool credential = draft.kind == SavedKind::credential;
    const QString value = paletteText::trimmedWhitespace(draft.value);
    const marrowdeck::SavedItem record(
        id.toStdString(), draft.kind, draft.title.toStdString(), value.toStdString(),
        credential ? std::optional<std::string>(draft.username.toStdString()) : std::nullopt,
        historyDate(clock_.now()), std::nullopt, 0);

    QString failure;
    if (!writeSavedRecord(record, draft.existingID.has_value(), failure)) {
        if (secret) restoreSecret(*secret);
        status_.showToast(QStringLiteral("Couldn't save: ") + failure, ToastKind::failure);
        savedItemCard_.setCommitting(false);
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
    QString toast =
        draft.existingID ? QStringLiteral("Updated") : QStringLiteral("Saved to ") + plural(draft.kind);
    if (historyCopyStays) toast += QStringLiteral(", but the copy in the history couldn't be removed");
    status_.showToast(toast);
    savedItemCard_.setCommitting(false);
    if (savedItemCard_.draft() && savedItemCard_.draft() != draft) {
        // Typed into while the keyring answered: the form stays with what
        // was typed, now the draft of the item just stored, so that saving
        // it again updates that item rather than adding another.
        SavedDraft typed = *savedItemCard_.draft();
        typed.existingID = id;
        typed.replacesHistoryItemID.reset();
        savedItemCard_.setDraft(typed);
        return;
    }
    const bool formOpen = savedItemCard_.draft().has_value();
    savedItemCard_.setDraft(std::nullopt);
    if (formOpen) setOverlay(std::nullopt);  // a form left meanwhile leaves the overlay to what came since
    if (search_.scope() == PaletteScope::saved) search_.select(PaletteRow::savedID(id.toStdString()));
    if (formOpen) bumpSearchFocus();
}

// Gives the credential store back what it held before a commit whose row
// could not be written.
void PaletteModel::restoreSecret(const StoredSecret& secret) {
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

void PaletteModel::pasteSavedItem(const marrowdeck::SavedItem& item, bool userName, bool paste) {
    const QString id = QString::fromStdString(item.id);
    const bool password = !userName && item.kind == SavedKind::credential;
    if (password) {
        credentials_.lookup(id, this, [this, item, paste](CredentialStore::Lookup found) {
            if (found.locked()) {
                status_.showToast(QStringLiteral("Your keyring is locked"), ToastKind::failure);
                return;
            }
            if (found.failure) {
                logWarning(logPalette, QStringLiteral("can't read a credential's secret: ") +
                                           QString::fromUtf8(found.failure->what()));
                status_.showToast(QStringLiteral("Couldn't read your keyring"), ToastKind::failure);
                return;
            }
            if (!found.secret || found.secret->isEmpty()) {
                status_.showToast(QStringLiteral("Password not found in your keyring"), ToastKind::failure);
                return;
            }
            sendSavedText(item, *found.secret, true, paste);
        });
        return;
    }
    const std::optional<QString> text =
        userName ? paletteText::qt(item.username) : paletteText::qt(item.value);
    if (!text || text->isEmpty()) {
        status_.showToast(QStringLiteral("Nothing to paste"), ToastKind::failure);
        return;
    }
    sendSavedText(item, *text, false, paste);
}

// Pastes or copies a saved item's text, counting the use.
void PaletteModel::sendSavedText(const marrowdeck::SavedItem& item, const QString& text, bool password,
                                 bool paste) {
    try {
        repository_->markSavedItemUsed(item.id, historyDate(clock_.now()));
    } catch (const std::exception& error) {
        // The paste goes ahead; only the use count misses one.
        logWarning(logPalette,
                   QStringLiteral("can't count a saved item's use: ") + QString::fromUtf8(error.what()));
    }
    timeSaved_.record(TimeSavedTracker::Event::savedPaste, historyDate(clock_.now()));
    if (paste)
        send(command::PasteText{text, false, password});
    else
        send(command::CopyText{text, false, password});
}

void PaletteModel::confirmDeleteSavedItem(const marrowdeck::SavedItem& item) {
    const bool credential = item.kind == SavedKind::credential;
    QPointer<PaletteModel> self(this);
    setOverlay(PaletteOverlay::confirmation(ConfirmRequest(
        QStringLiteral("Delete “") + QString::fromStdString(item.displayTitle()) + QStringLiteral("”?"),
        credential ? QStringLiteral("The password is removed from your keyring. This can't be undone.")
                   : QStringLiteral("It will be removed from Saved."),
        QStringLiteral("Delete"), [self, item, credential] {
            if (!self) return;
            if (credential)
                self->deleteCredential(item);
            else
                self->deleteSavedRow(item, std::nullopt);
        })));
}

// A credential goes only once its password has left the keyring: a keyring
// that stays locked or refuses keeps the saved item too, and the user hears
// where the password is. The palette goes on meanwhile.
void PaletteModel::deleteCredential(const marrowdeck::SavedItem& item) {
    const QString id = QString::fromStdString(item.id);
    takeSecretOut(id, {}, [this, item, id](const SecretTakenOut& out) {
        if (out.kept) {
            status_.showToast(QStringLiteral("Not deleted: ") + *out.kept, ToastKind::failure);
            return;
        }
        deleteSavedRow(item, StoredSecret{id, out.previous});
    });
}

// Deletes a saved item's row; when that fails, the credential store gets
// back what it held (`secret`), so that the row keeps its password.
void PaletteModel::deleteSavedRow(const marrowdeck::SavedItem& item,
                                  const std::optional<StoredSecret>& secret) {
    try {
        repository_->deleteSavedItem(item.id);
    } catch (const std::exception& error) {
        if (secret && secret->previous) restoreSecret(*secret);
        reportFailedWrite(QStringLiteral("Couldn't delete it"), QStringLiteral("delete a saved item"), error);
        return;
    }
    status_.showToast(QStringLiteral("Deleted"));
}

}  // namespace stashwell
