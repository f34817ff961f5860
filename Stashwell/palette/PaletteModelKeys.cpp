// Where every key of the palette goes, in a fixed order: the update-required
// mode, the overlay that shows, the inline text editor, the time converter,
// the calendar and reminders scopes, and finally the list.
#include "calendar/CalendarService.h"
#include "calendar/TimeConversionSummary.h"
#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "palette/PaletteScopeDescription.h"
#include "palette/PaletteUpdates.h"

namespace stashwell {

namespace {

bool isCommandKey(const PaletteKeyEvent& event, const char16_t* chars) {
    return event.command && event.chars == QStringView(chars);
}

}  // namespace

bool PaletteModel::handleKey(const PaletteKeyEvent& event) {
    search_.setKeyRepeating(event.isRepeat);
    if (updates_ && updates_->isBlocked()) return handleGateKey(event);
    if (overlay_) return handleOverlayKey(event);
    if (event.focus == KeyFocus::textEditor) return handleTextEditorKey(event);
    if (search_.timeConversion() && handleTimeRowKey(event)) return true;
    // The scope's own surface answers first; what it leaves goes to the list.
    switch (describe(search_.scope()).surface) {
        case ScopeSurface::calendar:
            if (handleCalendarKey(event)) return true;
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
    else if (event.key == PaletteKey::escape || isCommandKey(event, u"w"))
        send(command::Hide{});
    else if (isCommandKey(event, u"q"))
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
                commitRename();
                return true;
            }
            if (isEscape) {
                closeCard();
                return true;
            }
            return false;
        case PaletteOverlay::settings:
            if (isEscape || isCommandKey(event, u",")) {
                closeOverlay();
                return true;
            }
            if (isCommandKey(event, u"w")) {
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
                runSelectedAction();
                return true;
            }
            if (key == PaletteKey::down) {
                const int count = int(filteredActions().size());
                actionsFilter_.setIndex(std::max(std::min(actionsFilter_.index() + 1, count - 1), 0));
                return true;
            }
            if (key == PaletteKey::up) {
                actionsFilter_.setIndex(std::max(actionsFilter_.index() - 1, 0));
                return true;
            }
            if (isEscape || isCommandKey(event, u"k") ||
                (key == PaletteKey::left && actionsFilter_.query().isEmpty())) {
                closeCard();
                return true;
            }
            return handleCommandKey(event);
        }
        case PaletteOverlay::folderPicker:
            if (isReturn) {
                chooseSaveTarget();
            } else if (isEscape) {
                closeCard();
            } else if (key == PaletteKey::down) {
                const int count = int(saveTargets().size());
                savePickerFilter_.setIndex(std::max(std::min(savePickerFilter_.index() + 1, count - 1), 0));
            } else if (key == PaletteKey::up) {
                savePickerFilter_.setIndex(std::max(savePickerFilter_.index() - 1, 0));
            } else {
                return false;
            }
            return true;
        case PaletteOverlay::editSaved:
            if (isReturn && event.command) {
                commitSavedDraft();
                return true;
            }
            if (isEscape) {
                dismissCard();
                return true;
            }
            return false;
        case PaletteOverlay::transform: {
            const bool editing = transformCard_.state() && transformCard_.state()->isEditing;
            if (isReturn) {
                if (editing && !event.command) return false;  // a new line in the output editor
                sendTransformOutput(false, TextDelivery::paste);
                return true;
            }
            if (isEscape) {
                if (editing) {
                    TransformState state = *transformCard_.state();
                    state.isEditing = false;
                    transformCard_.setState(state);
                } else {
                    closeTransform();
                }
                return true;
            }
            if (isCommandKey(event, u"t")) {
                sendTransformOutput(true, TextDelivery::copy);
                return true;
            }
            if (isCommandKey(event, u"c") && event.shift) {
                sendTransformOutput(false, TextDelivery::copy);
                return true;
            }
            if (isCommandKey(event, u"e")) {
                if (transformCard_.state()) {
                    TransformState state = *transformCard_.state();
                    state.isEditing = !state.isEditing;
                    transformCard_.setState(state);
                }
                return true;
            }
            if (isCommandKey(event, u"s") && event.shift) {
                exportTransformTable();
                return true;
            }
            return false;
        }
        case PaletteOverlay::preview:
            if (key == PaletteKey::space || isEscape || isCommandKey(event, u"y")) {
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
            else if (isCommandKey(event, u"w"))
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
    if ((isReturn && event.command) || isCommandKey(event, u"c")) {
        send(command::CopyText{summary(), false, false});
        return true;
    }
    if (calendar_.accounts().isEmpty() || !event.command) return false;
    if (event.key == PaletteKey::left || event.key == PaletteKey::right) {
        calendar_.setWeekOffset(calendar_.weekOffset() + (event.key == PaletteKey::left ? -1 : 1));
        return true;
    }
    if (event.chars == u"t") {
        calendar_.setWeekOffset(0);
        return true;
    }
    return false;
}

bool PaletteModel::handleCalendarKey(const PaletteKeyEvent& event) {
    const bool hasAccounts = !calendar_.accounts().isEmpty();
    const bool connected = hasAccounts || calendar_.isSignInConfigured();
    const PaletteKey key = event.key;
    if (!connected) {
        if (key != PaletteKey::returnKey) return false;
        openSettings(SettingsSection::calendar);
        return true;
    }
    if (event.command && (key == PaletteKey::left || key == PaletteKey::right)) {
        calendar_.setWeekOffset(calendar_.weekOffset() + (key == PaletteKey::left ? -1 : 1));
        return true;
    }
    if (isCommandKey(event, u"t")) {
        calendar_.setWeekOffset(0);
        return true;
    }
    if (key == PaletteKey::up || key == PaletteKey::down) {
        if (event.command) {
            const QList<CalendarEvent> events = calendarTab_.events();
            std::optional<QString> id;
            if (!events.isEmpty()) id = key == PaletteKey::up ? events.first().id : events.last().id;
            calendarTab_.selectByKey(id);
        } else {
            moveEventSelection(key == PaletteKey::up ? -1 : 1);
        }
        return true;
    }
    if (key == PaletteKey::returnKey) {
        if (!hasAccounts)
            calendar_.signIn();
        else if (const auto event = calendarTab_.selectedEvent())
            joinMeeting(*event);
        return true;
    }
    if (isCommandKey(event, u"r")) {
        clock_.post(this, [this] { calendar_.refresh(); });
        return true;
    }
    if (isCommandKey(event, u"c")) {
        if (const auto selected = calendarTab_.selectedEvent()) {
            copyEventLink(*selected);
            return true;
        }
    }
    return false;
}

bool PaletteModel::handleListKey(const PaletteKeyEvent& event) {
    switch (event.key) {
        case PaletteKey::returnKey:
            event.command ? copySelected() : pasteSelected();
            return true;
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
