#pragma once
// The palette: the objects it is made of (the search session, the cards and
// their operations, the saved items, the history's edits, the status, the
// tabs, the markup session), which of them shows (the overlay), and the
// moves between them. Each value lives on the object that owns it, with its
// own change signal, and so does each operation of a card or a tab; a view
// takes that object and connects to the values it draws. The objects it
// owns reach it through the small PaletteHost it implements, and none of
// them includes this header.
//
// The model never pastes, copies or opens anything itself: it sends
// PaletteCommand values (commandSent), which the shell's router carries out.
// Delayed work runs on the injected clock and goes with the model. Main
// thread only. The operations live in files named for what they hold
// (PaletteModelKeys.cpp, PaletteModelSelection.cpp, ...).
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include "palette/ActionsCard.h"
#include "palette/CalendarTab.h"
#include "palette/HistoryEdits.h"
#include "palette/MarkupSession.h"
#include "palette/OnboardingTour.h"
#include "palette/PaletteCommand.h"
#include "palette/PaletteHost.h"
#include "palette/PaletteKeyEvent.h"
#include "palette/PaletteOverlay.h"
#include "palette/PaletteStatus.h"
#include "palette/RecapState.h"
#include "palette/RemindersTab.h"
#include "palette/SaveTargetPicker.h"
#include "palette/SavedItems.h"
#include "palette/SearchFilterPill.h"
#include "palette/SearchSession.h"
#include "palette/SensitiveBlur.h"
#include "palette/SettingsSection.h"
#include "palette/SettingsState.h"
#include "palette/TextEditDraft.h"
#include "palette/TransformPanel.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"
#include "services/RemindersService.h"

namespace marrowdeck {
class HistoryRepository;
}  // namespace marrowdeck

namespace stashwell {

class CalendarService;
class CredentialStore;
class ImageStore;
class PaletteDesktop;
class PaletteUpdates;
class Preferences;
class Telemetry;
class TextRecognizer;
class TimeSavedTracker;
class WorkQueue;

class PaletteModel : public QObject, public PaletteHost {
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

    static constexpr double updateNoticeDelaySeconds = 0.4;

    // Subscribes to the history and the services and runs the first reload.
    explicit PaletteModel(Dependencies dependencies, QObject* parent = nullptr);
    ~PaletteModel() override;

    // --- What the shell installs ------------------------------------------
    void setUpdates(PaletteUpdates* updates) { updates_ = updates; }

    // Hands a command to the shell (commandSent); the views send through it too.
    void send(const PaletteCommand& command) override { emit commandSent(command); }

    // --- The objects the palette is made of ---------------------------------
    // Views and callers read and change each value on the object that owns it.
    // The search: query, scope, folders, rows, selection and pills.
    SearchSession& search() override { return search_; }
    const SearchSession& search() const { return search_; }
    // The actions panel: its filter, the selected row's actions, running one.
    ActionsCard& actionsCard() { return actionsCard_; }
    // Pinning, deleting, folders and renaming (the rename card's name).
    HistoryEdits& historyEdits() { return historyEdits_; }
    // The transform panel: what it does with its text, and its card.
    TransformPanel& transformPanel() { return transformPanel_; }
    // The saved items' form, pasting and deleting.
    SavedItems& savedItems() { return savedItems_; }
    // The save picker: its filter, its targets and the choice.
    SaveTargetPicker& savePicker() { return savePicker_; }
    // The toast, the target application, the keyboard trust and the
    // screenshot thumbnail.
    PaletteStatus& status() override { return status_; }
    const PaletteStatus& status() const { return status_; }
    // The detail pane's inline text edit that is not saved yet.
    TextEditDraft& textEditDraft() { return textEditDraft_; }
    // The image open in the markup editor and the editor's keys.
    MarkupSession& markupSession() { return markup_; }
    const MarkupSession& markupSession() const { return markup_; }
    // The weekly recap and its banner.
    RecapState& recapState() { return recap_; }
    const RecapState& recapState() const { return recap_; }
    // The sensitive blur: the image being blurred, the blur's version, the toggle.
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
    const std::optional<PaletteOverlay>& overlay() const override { return overlay_; }
    void setOverlay(const std::optional<PaletteOverlay>& overlay) override;
    qint64 searchFocusToken() const { return searchFocusToken_; }
    // Asks the search field to take the keyboard focus.
    void bumpSearchFocus() override;
    bool isPresented() const { return isPresented_; }
    // The panel shows (true, then willShow) or hides (false); every
    // assignment tells the usage statistics.
    void setPresented(bool presented);
    // Tells the user how something they asked for ended, when it ends after
    // the palette has moved on (the keyring answered): the toast, and a
    // desktop notification while the palette is hidden, where a toast would
    // run out unseen (a keyring's unlock prompt takes the focus, and the
    // palette hides).
    void tell(const QString& text, ToastKind kind = ToastKind::confirmation) override;

    // --- Presentation, pasting and copying the selection ----------------
    void willShow(const std::optional<RunningApplication>& front);
    void pasteRow(int position);
    void pasteSelected();
    void copySelected();

    // --- Closing cards -----------------------------------------------------------
    // The card goes and the search field takes the focus.
    void closeCard() override;
    // The user turned away from the card (a click beside it, the saved-item
    // form's Cancel or Escape): it goes with an unsaved saved-item draft, and
    // the search field takes the focus.
    void dismissCard();
    // The card goes first (the work may open another card), then the work
    // runs; the search field takes the focus unless another card opened.
    void confirm(ConfirmRequest request);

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

    // --- Search pills ------------------------------------------------------------
    // Takes the pill's words out of the query and gives the search field the focus.
    void removePill(const SearchFilterPill& pill);

signals:
    void commandSent(const PaletteCommand& command);

    void overlayChanged();
    void searchFocusTokenChanged();

private:
    // The surface of the scope follows a reload of the search.
    void followReload(bool resetSelection);

    // Key tables: each answers true when it took the key.
    bool handleGateKey(const PaletteKeyEvent& event);
    bool handleOverlayKey(const PaletteKeyEvent& event);
    bool handleTimeRowKey(const PaletteKeyEvent& event);
    bool handleListKey(const PaletteKeyEvent& event);
    // The list's shortcuts and number keys (also under the actions panel).
    bool handleCommandKey(const PaletteKeyEvent& event);
    bool handleTextEditorKey(const PaletteKeyEvent& event);

    void pasteClipboardIntoQuery();

    // Shows and closes the recap's overlay when the recap asks.
    void connectRecap();

    std::shared_ptr<marrowdeck::HistoryRepository> repository_;
    ImageStore& images_;
    Preferences& preferences_;
    Clock& clock_;
    PaletteDesktop& desktop_;
    RemindersService& reminders_;
    TimeSavedTracker& timeSaved_;
    Telemetry& telemetry_;
    PaletteUpdates* updates_ = nullptr;
    SearchSession search_;
    std::optional<PaletteOverlay> overlay_;
    ActionsCard actionsCard_;
    OnboardingTour onboarding_;
    HistoryEdits historyEdits_{repository_, images_, savedItems_, *this};
    TransformPanel transformPanel_{clock_, timeSaved_, *this};
    PaletteStatus status_;
    SavedItems savedItems_;
    SaveTargetPicker savePicker_{repository_, savedItems_, *this};
    qint64 searchFocusToken_ = 0;
    TextEditDraft textEditDraft_;
    RecapState recap_;
    SensitiveBlur sensitiveBlur_;
    CalendarTab calendarTab_;
    RemindersTab remindersTab_{reminders_, *this, clock_, timeSaved_};
    MarkupSession markup_{{images_, preferences_, clock_, timeSaved_, textEditDraft_}, *this};
    SettingsState settings_;
    bool isPresented_ = false;
};

}  // namespace stashwell
