#pragma once
// The palette: the objects it is made of (the search session, the cards'
// drafts and filters, the status, the tabs, the markup session), which of
// them shows (the overlay), and the moves between them. Each value lives on
// the object that owns it, with its own change signal; a view takes that
// object and connects to the values it draws.
//
// The model never pastes, copies or opens anything itself: it sends
// PaletteCommand values (commandSent), which the shell's router carries out.
// Delayed work runs on the injected clock and goes with the model. Main
// thread only. The operations live in files named for what they hold
// (PaletteModelKeys.cpp, PaletteModelSaved.cpp, ...).
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "MarrowdeckCore/History/Folder.h"
#include "MarrowdeckCore/History/SavedItem.h"
#include "MarrowdeckCore/TextTools/LocalAction.h"
#include "MarrowdeckCore/TextTools/TimeConversion.h"
#include "foundation/Publish.h"
#include "palette/CalendarTab.h"
#include "palette/CardFilter.h"
#include "palette/CardText.h"
#include "palette/ItemInfo.h"
#include "palette/OnboardingTour.h"
#include "palette/PaletteAction.h"
#include "palette/PaletteCommand.h"
#include "palette/PaletteForMarkup.h"
#include "palette/PaletteForReminders.h"
#include "palette/PaletteKeyEvent.h"
#include "palette/PaletteOverlay.h"
#include "palette/PaletteReadFailures.h"
#include "palette/PaletteRow.h"
#include "palette/PaletteScope.h"
#include "palette/PaletteStatus.h"
#include "palette/RecapState.h"
#include "palette/RemindersTab.h"
#include "palette/SaveTarget.h"
#include "palette/SavedDraft.h"
#include "palette/SavedItemCard.h"
#include "palette/SearchFilterPill.h"
#include "palette/SearchSession.h"
#include "palette/SensitiveBlur.h"
#include "palette/SettingsSection.h"
#include "palette/SettingsState.h"
#include "palette/TextEditDraft.h"
#include "palette/TransformCard.h"
#include "palette/TransformState.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"
#include "services/CredentialStore.h"
#include "services/RemindersService.h"

namespace marrowdeck {
class HistoryRepository;
}  // namespace marrowdeck

namespace stashwell {

class CalendarService;
class ImageStore;
class PaletteDesktop;
class PaletteUpdates;
class Preferences;
class Telemetry;
class TextRecognizer;
class TimeSavedTracker;
class WorkQueue;

class PaletteModel : public QObject {
    Q_OBJECT

public:
    struct Dependencies {
        std::shared_ptr<marrowdeck::HistoryRepository> repository;
        ImageStore& images;
        Preferences& preferences;
        Clock& clock;
        PaletteDesktop& desktop;
        CredentialStore& credentials;
        CalendarService& calendar;
        RemindersService& reminders;
        TimeSavedTracker& timeSaved;
        Telemetry& telemetry;
        // Blurring an image's sensitive text reads it there, off the main
        // thread; the search counts the history's items on that queue too.
        TextRecognizer& recognizer;
        WorkQueue& imageWork;
    };

    // What the transform panel does with its text.
    enum class TextDelivery { paste, copy };

    static constexpr double updateNoticeDelaySeconds = 0.4;
    static constexpr qsizetype maxPastedQueryLength = 200;

    // Subscribes to the history and the services and runs the first reload.
    explicit PaletteModel(Dependencies dependencies, QObject* parent = nullptr);
    ~PaletteModel() override;

    // --- What the shell installs ------------------------------------------
    void setUpdates(PaletteUpdates* updates) { updates_ = updates; }

    // Hands a command to the shell (commandSent); the views send through it too.
    void send(const PaletteCommand& command) { emit commandSent(command); }

    // --- The objects the palette is made of ---------------------------------
    // Views and callers read and change each value on the object that owns it.
    // The search: query, scope, folders, rows, selection and pills.
    SearchSession& search() { return search_; }
    const SearchSession& search() const { return search_; }
    // The actions panel's and the save picker's filter and highlight.
    CardFilter& actionsFilter() { return actionsFilter_; }
    CardFilter& savePickerFilter() { return savePickerFilter_; }
    // The rename card's name.
    CardText& renameDraft() { return renameDraft_; }
    // The transform panel's state.
    TransformCard& transformCard() { return transformCard_; }
    // The saved-item form's draft and the revealed credential.
    SavedItemCard& savedItemCard() { return savedItemCard_; }
    // The toast, the target application, the keyboard trust and the
    // screenshot thumbnail.
    PaletteStatus& status() { return status_; }
    const PaletteStatus& status() const { return status_; }
    // The detail pane's inline text edit that is not saved yet.
    TextEditDraft& textEditDraft() { return textEditDraft_; }
    // The image open in the markup editor and the editor's keys.
    MarkupSession& markupSession() { return markup_; }
    const MarkupSession& markupSession() const { return markup_; }
    // The weekly recap and its banner.
    RecapState& recapState() { return recap_; }
    const RecapState& recapState() const { return recap_; }
    // The image being blurred and the blur's version.
    SensitiveBlur& sensitiveBlur() { return sensitiveBlur_; }
    // The calendar tab's events, selection, keys and actions.
    CalendarTab& calendarTab() { return calendarTab_; }
    // The reminders tab's selection, rename and keys.
    RemindersTab& remindersTab() { return remindersTab_; }
    const RemindersTab& remindersTab() const { return remindersTab_; }
    // The settings overlay's section.
    SettingsState& settings() { return settings_; }
    // The welcome tour's page and how the video returns to it.
    OnboardingTour& onboarding() { return onboarding_; }

    // --- Its own state ------------------------------------------------------
    // The card or surface over the list.
    const std::optional<PaletteOverlay>& overlay() const { return overlay_; }
    void setOverlay(const std::optional<PaletteOverlay>& overlay);
    qint64 searchFocusToken() const { return searchFocusToken_; }
    // Asks the search field to take the keyboard focus.
    void bumpSearchFocus();
    bool isPresented() const { return isPresented_; }
    // The panel shows (true, then willShow) or hides (false); every
    // assignment tells the usage statistics.
    void setPresented(bool presented);
    // The save picker's folders: those whose name holds its filter's query.
    std::vector<marrowdeck::FolderSummary> filteredFolders() const;
    bool canCreateFolder() const;

    // --- Presentation, selection and item operations ----------------------
    void willShow(const std::optional<RunningApplication>& front);
    void pasteRow(int position);
    void pasteSelected();
    void copySelected();
    void togglePinSelected();
    void confirmDeleteSelected();
    void confirmClearHistory();
    // Opens the save picker for the selected history item.
    void saveSelected();
    void removeFromFolder();
    void confirmDeleteFolder(const marrowdeck::Folder& folder);
    void beginRenameItem(const marrowdeck::ClipboardItem& item);
    void beginRenameFolder(const marrowdeck::Folder& folder);
    void commitRename();

    // --- Closing cards -----------------------------------------------------------
    // The card goes and the search field takes the focus.
    void closeCard();
    // The user turned away from the card (a click beside it, the saved-item
    // form's Cancel or Escape): it goes with an unsaved saved-item draft, and
    // the search field takes the focus.
    void dismissCard();
    // The card goes first (the work may open another card), then the work
    // runs; the search field takes the focus unless another card opened.
    void confirm(ConfirmRequest request);
    // The transform panel goes with its transform; the search field takes the focus.
    void closeTransform();

    // --- Keys --------------------------------------------------------------------
    // Every key of the palette comes here first; true when it was taken.
    bool handleKey(const PaletteKeyEvent& event);

    // --- Overlay openers ----------------------------------------------------------
    // With no section, the section shown last.
    void openSettings(std::optional<SettingsSection> section = std::nullopt);
    void showOnboarding();
    // The tour opened at that page, as "Show How" of the pasting notice does.
    void showOnboardingAt(int step);
    void showVideo();
    // The video's "Done" and Escape: back to the tour it was opened from,
    // else to the list.
    void leaveVideo();
    void closeOverlay();
    // The next page of the tour; past the last one the tour ends for good.
    void nextOnboardingStep();
    // "Skip", Escape: the tour ends for good.
    void skipOnboarding();

    // --- Action catalogue ------------------------------------------------------
    // The selected row's actions as its kind lists them (palette/RowActions.h).
    QList<PaletteAction> availableActions();
    QList<PaletteAction> filteredActions();
    void openActions();
    void runSelectedAction();
    void runSmartAction(marrowdeck::LocalAction action, const marrowdeck::ClipboardItem& item);
    void sendTransformOutput(bool useAlternate, TextDelivery delivery);

    // --- Saved items and the save picker --------------------------------------
    QList<SaveTarget> saveTargets() const;
    void chooseSaveTarget();
    void saveToKind(const marrowdeck::ClipboardItem& item, marrowdeck::SavedKind kind);
    // With no kind, the kind the text looks like.
    void startNewSavedItem(std::optional<marrowdeck::SavedKind> kind = std::nullopt);
    void editSavedItem(const marrowdeck::SavedItem& item);
    void commitSavedDraft();
    void pasteSavedItem(const marrowdeck::SavedItem& item, bool userName, bool paste);
    void confirmDeleteSavedItem(const marrowdeck::SavedItem& item);

    // --- Sensitive blur ----------------------------------------------------------
    void toggleSensitiveBlur(const marrowdeck::ClipboardItem& item);

    // --- Search pills ------------------------------------------------------------
    // Takes the pill's words out of the query and gives the search field the focus.
    void removePill(const SearchFilterPill& pill);

signals:
    void commandSent(const PaletteCommand& command);

    void overlayChanged();
    void searchFocusTokenChanged();

private:
    using Signal = void (PaletteModel::*)();
    // Stores the value and announces it, only when it differs from the
    // value held; answers whether it did.
    template <class T>
    bool publish(T& field, T value, Signal signal) {
        return stashwell::publish(*this, field, std::move(value), signal);
    }

    // The surface of the scope follows a reload of the search.
    void followReload(bool resetSelection);
    // Shows the toast of a write that failed and logs why.
    void reportFailedWrite(const QString& toast, const QString& what, const std::exception& error);

    // Key tables: each answers true when it took the key.
    bool handleGateKey(const PaletteKeyEvent& event);
    bool handleOverlayKey(const PaletteKeyEvent& event);
    bool handleTimeRowKey(const PaletteKeyEvent& event);
    bool handleListKey(const PaletteKeyEvent& event);
    // The list's shortcuts and number keys (also under the actions panel).
    bool handleCommandKey(const PaletteKeyEvent& event);
    bool handleTextEditorKey(const PaletteKeyEvent& event);

    void exportTransformTable();
    void pasteClipboardIntoQuery();

    bool writeSavedRecord(const marrowdeck::SavedItem& record, bool existing, QString& failure);
    // A credential's secret once stored: its account and what it replaced.
    struct StoredSecret {
        QString id;
        std::optional<QString> previous;
    };
    void storeSavedDraft(const SavedDraft& draft, const std::optional<StoredSecret>& secret);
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
    void deleteSavedRow(const marrowdeck::SavedItem& item, const std::optional<StoredSecret>& secret);
    void sendSavedText(const marrowdeck::SavedItem& item, const QString& text, bool password, bool paste);
    // Shows and closes the recap's overlay when the recap asks.
    void connectRecap();
    void finishBlur(const marrowdeck::ClipboardItem& item,
                    const std::optional<std::pair<QByteArray, int>>& result);

    std::shared_ptr<marrowdeck::HistoryRepository> repository_;
    ImageStore& images_;
    Preferences& preferences_;
    Clock& clock_;
    PaletteDesktop& desktop_;
    CredentialStore& credentials_;
    RemindersService& reminders_;
    TimeSavedTracker& timeSaved_;
    Telemetry& telemetry_;
    TextRecognizer& recognizer_;
    WorkQueue& imageWork_;
    PaletteUpdates* updates_ = nullptr;
    SearchSession search_;
    // The reads of the model's own (a saved item's password).
    PaletteReadFailures readFailures_;
    std::optional<PaletteOverlay> overlay_;
    CardFilter actionsFilter_;
    CardFilter savePickerFilter_;
    OnboardingTour onboarding_;
    CardText renameDraft_;
    TransformCard transformCard_;
    SavedItemCard savedItemCard_;
    PaletteStatus status_;
    qint64 searchFocusToken_ = 0;
    TextEditDraft textEditDraft_;
    RecapState recap_;
    SensitiveBlur sensitiveBlur_{images_};
    CalendarTab calendarTab_;
    PaletteForReminders remindersPalette_{*this, clock_, timeSaved_};
    RemindersTab remindersTab_{reminders_, remindersPalette_};
    PaletteForMarkup markupPalette_{*this};
    MarkupSession markup_{{images_, preferences_, clock_, timeSaved_}, markupPalette_};
    SettingsState settings_;
    bool isPresented_ = false;
};

}  // namespace stashwell
