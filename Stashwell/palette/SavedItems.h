#pragma once
// The saved items' operations: the saved-item form (a new item, an edit,
// the commit), saving a history item as a kind, and pasting, copying and
// deleting saved items. It owns the form's card (the draft and the revealed
// password). A credential's secret lives in the credential store under the
// saved item's id; the store and the history change together or not at
// all, and the keyring answers through callbacks, so the palette goes on
// while it does. The palette model owns it; it shows its form and its
// confirmation on the model's overlay. Main thread only.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/SavedItem.h"
#include "palette/PaletteReadFailures.h"
#include "palette/SavedDraft.h"
#include "palette/SavedItemCard.h"
#include "services/CredentialStore.h"

namespace marrowdeck {
class HistoryRepository;
}  // namespace marrowdeck

namespace stashwell {

class Clock;
class ImageStore;
class PaletteDesktop;
class PaletteHost;
class TimeSavedTracker;

class SavedItems : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        std::shared_ptr<marrowdeck::HistoryRepository> repository;
        ImageStore& images;
        Clock& clock;
        // Where a new item's text comes from when no history item is selected.
        PaletteDesktop& desktop;
        CredentialStore& credentials;
        TimeSavedTracker& timeSaved;
    };

    SavedItems(Dependencies dependencies, PaletteHost& palette);

    // The saved-item form's draft and the revealed credential.
    SavedItemCard& card() { return card_; }
    const SavedItemCard& card() const { return card_; }

    // Files the history item's text as a saved item of the kind; a
    // credential opens the form first, and takes the history item's place
    // once it is saved.
    void saveFromHistory(const marrowdeck::ClipboardItem& item, marrowdeck::SavedKind kind);
    // Opens the form for a new item; with no kind, the kind the text looks like.
    void startNew(std::optional<marrowdeck::SavedKind> kind = std::nullopt);
    // Opens the form on the item; a credential's password joins it when the
    // keyring answers.
    void edit(const marrowdeck::SavedItem& item);
    void commitDraft();
    // Pastes (or copies) the item's value, a credential's password or its
    // user name, and counts the use.
    void pasteOrCopy(const marrowdeck::SavedItem& item, bool userName, bool paste);
    // Asks before the item (and a credential's password) is deleted.
    void confirmDelete(const marrowdeck::SavedItem& item);

private:
    bool writeRecord(const marrowdeck::SavedItem& record, bool existing, QString& failure);
    // A credential's secret once stored: its account and what it replaced.
    struct StoredSecret {
        QString id;
        std::optional<QString> previous;
    };
    void storeDraft(const SavedDraft& draft, const std::optional<StoredSecret>& secret);
    void removeSecretAndStore(const SavedDraft& draft);
    // What taking a credential's secret out of the keyring came to: what the
    // keyring held before once it holds nothing; or, when it keeps the
    // secret, what to tell the user (the reason is logged); or nothing done
    // when `stillWanted` said no once the keyring had answered the read.
    struct SecretTakenOut {
        std::optional<QString> previous;
        std::optional<QString> kept;
        bool abandoned = false;
    };
    void takeSecretOut(const QString& id, std::function<bool()> stillWanted,
                       std::function<void(const SecretTakenOut&)> done);
    void failCommit(const QString& logLine, const CredentialStore::StoreError& error);
    void restoreSecret(const StoredSecret& secret);
    void deleteCredential(const marrowdeck::SavedItem& item);
    void deleteRow(const marrowdeck::SavedItem& item, const std::optional<StoredSecret>& secret);
    void sendText(const marrowdeck::SavedItem& item, const QString& text, bool password, bool paste);

    std::shared_ptr<marrowdeck::HistoryRepository> repository_;
    ImageStore& images_;
    Clock& clock_;
    PaletteDesktop& desktop_;
    CredentialStore& credentials_;
    TimeSavedTracker& timeSaved_;
    PaletteHost& palette_;
    // The reads of its own (whether a value is saved already).
    PaletteReadFailures readFailures_;
    SavedItemCard card_;
};

}  // namespace stashwell
