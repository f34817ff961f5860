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
    if (!savedItemCard_.canCommit()) return;
    const SavedDraft draft = *savedItemCard_.draft();
    if (draft.kind != SavedKind::credential) {
        storeSavedDraft(draft, std::nullopt);
        return;
    }
    // A credential's secret is stored before its row, so that no row is left
    // without its secret; should the row then fail, the store gets back
    // what it held before. A secret that is there but cannot be read
    // (a locked store) could not be given back, so it is not replaced.
    const QString id = draft.existingID.value_or(QString::fromStdString(marrowdeck::makeUUID()));
    credentials_.lookup(id, this, [this, draft, id](CredentialStore::Lookup previous) {
        // The user left the form, or changed it, while the keyring answered:
        // what they asked to store is no longer what the form holds.
        if (savedItemCard_.draft() != draft) return;
        if (previous.failure) {
            logWarning(logPalette, QStringLiteral("can't store a credential's secret: ") +
                                       QString::fromUtf8(previous.failure->what()));
            status_.showToast(QStringLiteral("Couldn't save: ") + QString::fromUtf8(previous.failure->what()),
                              ToastKind::failure);
            return;
        }
        try {
            credentials_.save(draft.secret, id);
        } catch (const std::exception& error) {
            logWarning(logPalette, QStringLiteral("can't store a credential's secret: ") +
                                       QString::fromUtf8(error.what()));
            status_.showToast(QStringLiteral("Couldn't save: ") + QString::fromUtf8(error.what()),
                              ToastKind::failure);
            return;
        }
        storeSavedDraft(draft, StoredSecret{id, previous.secret});
    });
}

// Writes the draft's row once a credential's secret is in the store (its id
// and the secret it replaced come in `secret`).
void PaletteModel::storeSavedDraft(const SavedDraft& draft, const std::optional<StoredSecret>& secret) {
    const QString id =
        secret ? secret->id : draft.existingID.value_or(QString::fromStdString(marrowdeck::makeUUID()));
    const bool credential = draft.kind == SavedKind::credential;
    const QString value = paletteText::trimmedWhitespace(draft.value);
    const marrowdeck::SavedItem record(
        id.toStdString(), draft.kind, draft.title.toStdString(), value.toStdString(),
        credential ? std::optional<std::string>(draft.username.toStdString()) : std::nullopt,
        historyDate(clock_.now()), std::nullopt, 0);
    const std::optional<QString> previousSecret = secret ? secret->previous : std::nullopt;

    QString failure;
    if (!writeSavedRecord(record, draft.existingID.has_value(), failure)) {
        if (credential && !previousSecret) credentials_.remove(id);  // logs when the store refuses
        if (credential && previousSecret) {
            try {
                credentials_.save(*previousSecret, id);
            } catch (const std::exception& error) {
                logError(logPalette, QStringLiteral("can't take back a credential's secret: ") +
                                         QString::fromUtf8(error.what()));
            }
        }
        status_.showToast(QStringLiteral("Couldn't save: ") + failure, ToastKind::failure);
        return;
    }
    // The row no longer is a credential: its secret goes only now that the
    // row says so.
    if (!credential && draft.existingID) credentials_.remove(id);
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
    savedItemCard_.setDraft(std::nullopt);
    setOverlay(std::nullopt);
    if (search_.scope() == PaletteScope::saved) search_.select(PaletteRow::savedID(id.toStdString()));
    bumpSearchFocus();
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
            try {
                self->repository_->deleteSavedItem(item.id);
            } catch (const std::exception& error) {
                // The row stays, and so does its secret.
                self->reportFailedWrite(QStringLiteral("Couldn't delete it"),
                                        QStringLiteral("delete a saved item"), error);
                return;
            }
            if (credential) self->credentials_.remove(QString::fromStdString(item.id));
            self->status().showToast(QStringLiteral("Deleted"));
        })));
}

}  // namespace stashwell
