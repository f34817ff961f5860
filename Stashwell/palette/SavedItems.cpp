// Saved items: saving a history item as a kind, the form's new item and
// edit, pasting and copying, and deleting after a confirmation. The commit
// of the form is in SavedItemCommit.cpp.
#include "palette/SavedItems.h"

#include <QPointer>

#include "MarrowdeckCore/Common/UUID.h"
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/HistoryDate.h"
#include "foundation/Log.h"
#include "palette/PaletteDesktop.h"
#include "palette/PaletteHost.h"
#include "palette/PaletteStatus.h"
#include "palette/PaletteText.h"
#include "palette/SavedKindNames.h"
#include "palette/SearchSession.h"
#include "services/TimeSavedTracker.h"

namespace stashwell {

namespace {

using marrowdeck::SavedKind;

constexpr qsizetype maxClipboardDraftLength = 2000;

}  // namespace

SavedItems::SavedItems(Dependencies d, PaletteHost& palette)
    : repository_(std::move(d.repository)),
      images_(d.images),
      clock_(d.clock),
      desktop_(d.desktop),
      credentials_(d.credentials),
      timeSaved_(d.timeSaved),
      palette_(palette),
      card_(d.clock, d.credentials) {}

void SavedItems::saveFromHistory(const marrowdeck::ClipboardItem& item, SavedKind kind) {
    const QString text = paletteText::trimmedWhitespace(paletteText::qt(item.text));
    if (!item.text || text.isEmpty()) return;
    if (kind == SavedKind::credential) {
        // Nothing is saved until the form commits; the credential then
        // takes the history item's place. The password is the copied text
        // trimmed: a line copied from a terminal brings its line break.
        card_.setDraft(SavedDraft{
            std::nullopt, SavedKind::credential, {}, {}, {}, text, QString::fromStdString(item.id)});
        palette_.setOverlay(PaletteOverlay::editSaved);
        return;
    }
    bool exists = false;
    try {
        exists = repository_->hasSavedValue(text.toStdString());
    } catch (const std::exception& error) {  // unknown: saving it again is what the user asked for
        readFailures_.failed(PaletteReadFailures::Read::savedValue, error);
    }
    if (exists) {
        palette_.status().showToast(QStringLiteral("Already in ") + savedKindSectionTitle(kind));
    } else {
        const marrowdeck::SavedItem saved(marrowdeck::makeUUID(), kind, "", text.toStdString(), std::nullopt,
                                          historyDate(clock_.now()), std::nullopt, 0);
        try {
            repository_->addSavedItem(saved);
            palette_.status().showToast(QStringLiteral("Saved to ") + savedKindSectionTitle(kind));
        } catch (const std::exception& error) {
            palette_.status().showFailedWrite(
                QStringLiteral("Couldn't save to ") + savedKindSectionTitle(kind),
                QStringLiteral("add a saved item"), error);
        }
    }
    palette_.closeCard();
}

void SavedItems::startNew(std::optional<SavedKind> kind) {
    SavedDraft draft;
    if (const auto item = palette_.search().selectedItem(); item && item->text) {
        draft.value = paletteText::trimmedWhitespace(QString::fromStdString(*item->text));
        draft.kind = savedKindOf(draft.value);
    } else if (const std::optional<QString> clipboard = desktop_.clipboardText()) {
        const QString text = paletteText::trimmedWhitespace(*clipboard);
        const SavedKind detected = savedKindOf(text);
        if (text.size() < maxClipboardDraftLength &&
            (detected == SavedKind::email || detected == SavedKind::link)) {
            draft.value = text;
            draft.kind = detected;
        }
    }
    if (kind) draft.kind = *kind;
    card_.setDraft(draft);
    palette_.setOverlay(PaletteOverlay::editSaved);
}

void SavedItems::edit(const marrowdeck::SavedItem& item) {
    const QString id = QString::fromStdString(item.id);
    SavedDraft draft;
    draft.existingID = id;
    draft.kind = item.kind;
    draft.title = QString::fromStdString(item.title);
    draft.value = paletteText::qt(item.value);
    draft.username = paletteText::qt(item.username);
    card_.setDraft(draft);
    palette_.setOverlay(PaletteOverlay::editSaved);
    if (item.kind != SavedKind::credential) return;
    // The form opens at once; the password joins it when the keyring answers,
    // unless the user has typed into the form or left it by then.
    credentials_.read(id, this, [this, draft](std::optional<QString> secret) {
        if (!secret || card_.draft() != draft) return;
        SavedDraft filled = draft;
        filled.secret = *secret;
        card_.setDraft(filled);
    });
}

void SavedItems::pasteOrCopy(const marrowdeck::SavedItem& item, bool userName, bool paste) {
    const QString id = QString::fromStdString(item.id);
    const bool password = !userName && item.kind == SavedKind::credential;
    if (password) {
        credentials_.lookup(id, this, [this, item, paste](CredentialStore::Lookup found) {
            if (found.locked()) {
                palette_.tell(QStringLiteral("Your keyring is locked"), ToastKind::failure);
                return;
            }
            if (found.failure) {
                logWarning(logPalette, QStringLiteral("can't read a credential's secret: ") +
                                           QString::fromUtf8(found.failure->what()));
                palette_.tell(QStringLiteral("Couldn't read your keyring"), ToastKind::failure);
                return;
            }
            if (!found.secret || found.secret->isEmpty()) {
                palette_.tell(QStringLiteral("Password not found in your keyring"), ToastKind::failure);
                return;
            }
            sendText(item, *found.secret, true, paste);
        });
        return;
    }
    const std::optional<QString> text =
        userName ? paletteText::qt(item.username) : paletteText::qt(item.value);
    if (!text || text->isEmpty()) {
        palette_.status().showToast(QStringLiteral("Nothing to paste"), ToastKind::failure);
        return;
    }
    sendText(item, *text, false, paste);
}

// Pastes or copies a saved item's text, counting the use.
void SavedItems::sendText(const marrowdeck::SavedItem& item, const QString& text, bool password, bool paste) {
    try {
        repository_->markSavedItemUsed(item.id, historyDate(clock_.now()));
    } catch (const std::exception& error) {
        // The paste goes ahead; only the use count misses one.
        logWarning(logPalette,
                   QStringLiteral("can't count a saved item's use: ") + QString::fromUtf8(error.what()));
    }
    timeSaved_.record(TimeSavedTracker::Event::savedPaste, historyDate(clock_.now()));
    if (paste)
        palette_.send(command::PasteText{text, false, password});
    else
        palette_.send(command::CopyText{text, false, password});
}

void SavedItems::confirmDelete(const marrowdeck::SavedItem& item) {
    const bool credential = item.kind == SavedKind::credential;
    QPointer<SavedItems> self(this);
    palette_.setOverlay(PaletteOverlay::confirmation(ConfirmRequest(
        QStringLiteral("Delete “") + QString::fromStdString(item.displayTitle()) + QStringLiteral("”?"),
        credential ? QStringLiteral("The password is removed from your keyring. This can't be undone.")
                   : QStringLiteral("It will be removed from Saved."),
        QStringLiteral("Delete"), [self, item, credential] {
            if (!self) return;
            if (credential)
                self->deleteCredential(item);
            else
                self->deleteRow(item, std::nullopt);
        })));
}

// A credential goes only once its password has left the keyring: a keyring
// that stays locked or refuses keeps the saved item too, and the user hears
// where the password is. The palette goes on meanwhile.
void SavedItems::deleteCredential(const marrowdeck::SavedItem& item) {
    const QString id = QString::fromStdString(item.id);
    takeSecretOut(id, {}, [this, item, id](const SecretTakenOut& out) {
        if (out.kept) {
            palette_.tell(QStringLiteral("Not deleted: ") + *out.kept, ToastKind::failure);
            return;
        }
        deleteRow(item, StoredSecret{id, out.previous});
    });
}

// Deletes a saved item's row; when that fails, the credential store gets
// back what it held (`secret`), so that the row keeps its password.
void SavedItems::deleteRow(const marrowdeck::SavedItem& item, const std::optional<StoredSecret>& secret) {
    try {
        repository_->deleteSavedItem(item.id);
    } catch (const std::exception& error) {
        if (secret && secret->previous) restoreSecret(*secret);
        logWarning(logPalette,
                   QStringLiteral("can't delete a saved item: ") + QString::fromUtf8(error.what()));
        palette_.tell(QStringLiteral("Couldn't delete it"), ToastKind::failure);
        return;
    }
    palette_.tell(QStringLiteral("Deleted"));
}

}  // namespace stashwell
