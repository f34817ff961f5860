// Where every key of the palette goes, in a fixed order: the update-required
// mode, the overlay that shows, the inline text editor, the time converter,
// the calendar and reminders scopes, and finally the list.
#include "calendar/TimeConversionSummary.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteScopeDescription.h"
#include "palette/PaletteShortcuts.h"
#include "palette/PaletteUpdates.h"

namespace stashwell {

bool PaletteModel::handleKey(const PaletteKeyEvent& event) {
    search_.setKeyRepeating(event.isRepeat);
    if (updates_ && updates_->isBlocked()) return handleGateKey(event);
    if (overlay_) return handleOverlayKey(event);
    if (event.focus == KeyFocus::textEditor) return handleTextEditorKey(event);
    if (search_.timeConversion() && handleTimeRowKey(event)) return true;
    // The scope's own surface answers first; what it leaves goes to the list.
    switch (describe(search_.scope()).surface) {
        case ScopeSurface::calendar:
            if (calendarTab_.handleKey(event)) return true;
            break;
        case ScopeSurface::reminders:
            if (remindersTab_.leavesKeyToField(event)) return false;
            if (remindersTab_.handleKey(event)) return true;
            break;
        case ScopeSurface::list:
            break;
    }
    return handleListKey(event);
}

bool PaletteModel::handleGateKey(const PaletteKeyEvent& event) {
    if (event.key == PaletteKey::returnKey)
        updates_->checkForUpdates();
    else if (event.key == PaletteKey::escape || isShortcut(event, PaletteShortcut::hide))
        send(command::Hide{});
    else if (isShortcut(event, PaletteShortcut::quit))
        send(command::Quit{});
    return true;  // every other key is swallowed while only the update is offered
}

bool PaletteModel::handleOverlayKey(const PaletteKeyEvent& event) {
    const PaletteKey key = event.key;
    const bool isReturn = key == PaletteKey::returnKey;
    const bool isEscape = key == PaletteKey::escape;
    switch (overlay_->kind()) {
        case PaletteOverlay::confirm:
            if (isReturn) {
                confirm(*overlay_->confirmRequest());
            } else if (isEscape) {
                closeCard();
            }
            return true;
        case PaletteOverlay::renameFolder:
        case PaletteOverlay::renameItem:
            if (isReturn) {
                historyEdits_.commitRename();
                return true;
            }
            if (isEscape) {
                closeCard();
                return true;
            }
            return false;
        case PaletteOverlay::settings:
            if (isEscape || isShortcut(event, PaletteShortcut::settings)) {
                closeOverlay();
                return true;
            }
            if (isShortcut(event, PaletteShortcut::hide)) {
                send(command::Hide{});
                return true;
            }
            return false;
        case PaletteOverlay::onboarding:
            if (isReturn || key == PaletteKey::right) {
                nextOnboardingStep();
            } else if (isEscape) {
                skipOnboarding();
            } else if (key == PaletteKey::left) {
                onboarding_.back();
            }
            return true;
        case PaletteOverlay::video:
            if (!isEscape) return false;
            leaveVideo();
            return true;
        case PaletteOverlay::actions: {
            if (isReturn) {
                actionsCard_.runSelected();
                return true;
            }
            if (key == PaletteKey::down) {
                const int count = int(actionsCard_.filtered().size());
                CardFilter& filter = actionsCard_.filter();
                filter.setIndex(std::max(std::min(filter.index() + 1, count - 1), 0));
                return true;
            }
            if (key == PaletteKey::up) {
                actionsCard_.filter().setIndex(std::max(actionsCard_.filter().index() - 1, 0));
                return true;
            }
            if (isEscape || isShortcut(event, PaletteShortcut::actions) ||
                (key == PaletteKey::left && actionsCard_.filter().query().isEmpty())) {
                closeCard();
                return true;
            }
            return handleCommandKey(event);
        }
        case PaletteOverlay::folderPicker:
            if (isReturn) {
                savePicker_.choose();
            } else if (isEscape) {
                closeCard();
            } else if (key == PaletteKey::down) {
                const int count = int(savePicker_.targets().size());
                CardFilter& filter = savePicker_.filter();
                filter.setIndex(std::max(std::min(filter.index() + 1, count - 1), 0));
            } else if (key == PaletteKey::up) {
                savePicker_.filter().setIndex(std::max(savePicker_.filter().index() - 1, 0));
            } else {
                return false;
            }
            return true;
        case PaletteOverlay::editSaved:
            if (isShortcut(event, PaletteShortcut::submit)) {
                savedItems_.commitDraft();
                return true;
            }
            if (isEscape) {
                dismissCard();
                return true;
            }
            return false;
        case PaletteOverlay::transform: {
            TransformCard& card = transformPanel_.card();
            const bool editing = card.state() && card.state()->isEditing;
            if (isShortcut(event, PaletteShortcut::submit) || (isReturn && !editing)) {
                transformPanel_.sendOutput(false, TransformPanel::TextDelivery::paste);
                return true;
            }
            if (isReturn) return false;  // a new line in the output editor
            if (isEscape) {
                if (editing) {
                    TransformState state = *card.state();
                    state.isEditing = false;
                    card.setState(state);
                } else {
                    transformPanel_.close();
                }
                return true;
            }
            if (isShortcut(event, PaletteShortcut::copyForSheets)) {
                transformPanel_.sendOutput(true, TransformPanel::TextDelivery::copy);
                return true;
            }
            if (isShortcut(event, PaletteShortcut::copyOutput)) {
                transformPanel_.sendOutput(false, TransformPanel::TextDelivery::copy);
                return true;
            }
            if (isShortcut(event, PaletteShortcut::editOutput)) {
                if (card.state()) {
                    TransformState state = *card.state();
                    state.isEditing = !state.isEditing;
                    card.setState(state);
                }
                return true;
            }
            if (isShortcut(event, PaletteShortcut::exportTable)) {
                transformPanel_.exportTable();
                return true;
            }
            return false;
        }
        case PaletteOverlay::preview:
            if (key == PaletteKey::space || isEscape || isShortcut(event, PaletteShortcut::preview)) {
                closeCard();
            } else if (isReturn) {
                setOverlay(std::nullopt);
                pasteSelected();
            } else if (key == PaletteKey::up) {
                search_.moveSelection(-1);
            } else if (key == PaletteKey::down) {
                search_.moveSelection(1);
            }
            return true;
        case PaletteOverlay::markup:
            return markup_.handleKey(event);
        case PaletteOverlay::recap:
            if (isReturn || isEscape)
                recap_.close();
            else if (isShortcut(event, PaletteShortcut::hide))
                send(command::Hide{});
            return true;
    }
    return true;
}

bool PaletteModel::handleTimeRowKey(const PaletteKeyEvent& event) {
    const bool isReturn = event.key == PaletteKey::returnKey;
    auto summary = [this] {
        return timeConversionSummary(preferences_.get(pref::converterZones), *search_.timeConversion());
    };
    if (isReturn && !event.command) {
        send(command::PasteText{summary(), false, false});
        return true;
    }
    if (isShortcut(event, PaletteShortcut::copy)) {
        send(command::CopyText{summary(), false, false});
        return true;
    }
    return calendarTab_.handleConverterKey(event);
}

bool PaletteModel::handleListKey(const PaletteKeyEvent& event) {
    switch (event.key) {
        case PaletteKey::returnKey:
            return handleCommandKey(event);
        case PaletteKey::space:
            if (search_.query().isEmpty() && search_.selectedItem()) {
                setOverlay(PaletteOverlay::preview);
                return true;
            }
            return handleCommandKey(event);
        case PaletteKey::tab:
        case PaletteKey::escape:
        case PaletteKey::left:
        case PaletteKey::right:
        case PaletteKey::down:
        case PaletteKey::up:
        case PaletteKey::other:
        case PaletteKey::deleteKey:
        case PaletteKey::forwardDelete:
            break;
    }
    // The search's own moves; Escape with nothing left to clear hides.
    if (search_.handleKey(event)) return true;
    if (event.key == PaletteKey::escape) {
        send(command::Hide{});
        return true;
    }
    return handleCommandKey(event);
}

}  // namespace stashwell
