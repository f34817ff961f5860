// The full-panel overlays that no row opens (settings, the welcome tour and
// its video, the weekly recap), the generic close, and the detail pane's
// inline text editor, which saves a short pause after the last change.
#include "MarrowdeckCore/History/HistoryRepository.h"
#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"

namespace stashwell {

void PaletteModel::openSettings(std::optional<SettingsSection> section) {
    if (section) setSettingsSection(*section);
    setTransform(std::nullopt);
    setOverlay(PaletteOverlay::settings);
}

void PaletteModel::showOnboarding() {
    onboarding_.setStep(0);
    setOverlay(PaletteOverlay::onboarding);
}

void PaletteModel::showVideo() {
    onboarding_.setVideoReturnsToTour(overlay_ == PaletteOverlay::onboarding);
    setOverlay(PaletteOverlay::video);
}

void PaletteModel::leaveVideo() {
    if (onboarding_.videoReturnsToTour())
        setOverlay(PaletteOverlay::onboarding);
    else
        closeOverlay();
}

void PaletteModel::closeOverlay() {
    setOverlay(std::nullopt);
    bumpSearchFocus();
    reload(false);
}

void PaletteModel::nextOnboardingStep() {
    if (!onboarding_.advance()) skipOnboarding();
}

void PaletteModel::skipOnboarding() {
    preferences_.set(pref::hasSeenWelcome, true);
    closeOverlay();
}

// --- Inline text edit ------------------------------------------------------------------

void PaletteModel::scheduleTextEdit(const QString& itemID, const QString& text) {
    pendingTextEdit_ = PendingTextEdit{itemID, text};
    textEditSave_.trigger();
}

void PaletteModel::commitTextEdit() {
    textEditSave_.cancel();
    if (!pendingTextEdit_) return;
    const PendingTextEdit edit = std::move(*pendingTextEdit_);
    pendingTextEdit_.reset();
    // An edit that empties the item is dropped: the item keeps its text.
    if (paletteText::trimmedWhitespace(edit.text).isEmpty()) return;
    std::optional<marrowdeck::ClipboardItem> stored;
    try {
        stored = repository_->editText(edit.id.toStdString(), edit.text.toStdString());
    } catch (const std::exception& error) {
        logWarning(logEdit, QStringLiteral("could not save edit: ") + QString::fromUtf8(error.what()));
        showToast(QStringLiteral("Couldn't save your edit"));
        // Kept, but not tried again on its own: the next save the user
        // brings about (Ctrl+S, leaving the editor, a paste) tries it again,
        // and until one succeeds nothing says it was saved.
        if (!pendingTextEdit_) pendingTextEdit_ = edit;
        return;
    }
    if (!stored) return;  // the item went meanwhile
    reload(false);
    publish(textSavedToken_, textSavedToken_ + 1, &PaletteModel::textSavedTokenChanged);
}

void PaletteModel::cancelTextEdit(const QString& itemID) {
    if (!pendingTextEdit_ || pendingTextEdit_->id != itemID) return;
    textEditSave_.cancel();
    pendingTextEdit_.reset();
}

bool PaletteModel::handleTextEditorKey(const PaletteKeyEvent& event) {
    if (event.key == PaletteKey::escape) {
        commitTextEdit();
        bumpSearchFocus();
        return true;
    }
    if (event.command && event.chars == u"s") {
        // The toast says what became of the edit: a refused write has
        // already said so, and an emptied text is not saved.
        const bool pending = pendingTextEdit_.has_value();
        const bool emptied = pending && paletteText::trimmedWhitespace(pendingTextEdit_->text).isEmpty();
        const auto savesBefore = textSavedToken_;
        commitTextEdit();
        if (emptied)
            showToast(QStringLiteral("Not saved: the text can't be empty"));
        else if (!pending || textSavedToken_ != savesBefore)
            showToast(QStringLiteral("Saved"));
        return true;
    }
    if (event.command && event.chars == u"w") {
        commitTextEdit();
        send(command::Hide{});
        return true;
    }
    return false;
}

// --- Weekly recap ------------------------------------------------------------------------

void PaletteModel::connectRecap() {
    connect(&recap_, &RecapState::openRequested, this, [this] { setOverlay(PaletteOverlay::recap); });
    connect(&recap_, &RecapState::closeRequested, this, [this] {
        setOverlay(std::nullopt);
        bumpSearchFocus();
    });
    connect(&recap_, &RecapState::saveFailed, this, &PaletteModel::showToast);
}

void PaletteModel::openRecap() { recap_.open(); }

void PaletteModel::closeRecap() { recap_.close(); }

}  // namespace stashwell
