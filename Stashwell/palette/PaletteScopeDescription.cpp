#include "palette/PaletteScopeDescription.h"

namespace stashwell {

namespace {

using marrowdeck::SearchScope;

const QString historyPrompt = QStringLiteral("Search history… try @chrome or yesterday");
const QString searchName = QStringLiteral("Search");

// The empty state of the scopes that show the whole history.
ScopeEmptyState startingOut() {
    return {QStringLiteral("Copy something to get started"),
            QStringLiteral("Text, links and images you copy appear here. Open Stashwell anytime by "
                           "double-tapping {⌘} or holding {⌘+V}."),
            QStringLiteral("doc.on.clipboard")};
}

PaletteScopeDescription all() {
    PaletteScopeDescription d;
    d.title = QStringLiteral("All");
    d.symbol = QStringLiteral("magnifyingglass");
    d.prompt = historyPrompt;
    d.fieldName = searchName;
    d.empty = startingOut();
    d.historyScope = SearchScope::all();
    d.convertsTime = true;
    return d;
}

PaletteScopeDescription screenshots() {
    PaletteScopeDescription d;
    d.title = QStringLiteral("Screenshots");
    d.symbol = QStringLiteral("magnifyingglass");
    d.prompt = historyPrompt;
    d.fieldName = searchName;
    // Print Screen takes the desktop's screenshots where the Mac has its
    // screenshot shortcuts: with Shift the whole screen, with Alt a window.
    d.empty = {QStringLiteral("No screenshots yet"),
               QStringLiteral("Take a screenshot with Print Screen and it shows up here."),
               QStringLiteral("camera.viewfinder")};
    d.emptyHintWithoutImport = QStringLiteral(
        "Stashwell can import screenshots you take with Print Screen, {⇧}+Print Screen or {⌥}+Print Screen.");
    d.offersImport = true;
    d.historyScope = SearchScope::screenshots();
    return d;
}

PaletteScopeDescription text() {
    PaletteScopeDescription d;
    d.title = QStringLiteral("Text");
    d.symbol = QStringLiteral("magnifyingglass");
    d.prompt = historyPrompt;
    d.fieldName = searchName;
    d.empty = startingOut();
    d.historyScope = SearchScope::text();
    return d;
}

PaletteScopeDescription reminders() {
    PaletteScopeDescription d;
    d.title = QStringLiteral("Reminders");
    d.symbol = QStringLiteral("plus.circle.fill");
    // The reminders service names no current list here: its fallback colour.
    d.tint = ScopeTint::orange;
    d.prompt = QStringLiteral("New reminder… press ↩ to add");
    d.fieldName = QStringLiteral("New reminder");
    d.empty = startingOut();
    d.rows = ScopeRows::none;
    d.surface = ScopeSurface::reminders;
    return d;
}

PaletteScopeDescription saved() {
    PaletteScopeDescription d;
    d.title = QStringLiteral("Saved");
    d.symbol = QStringLiteral("star.fill");
    d.tint = ScopeTint::yellow;
    d.prompt = QStringLiteral("Search saved and pinned…");
    d.fieldName = searchName;
    d.empty = {QStringLiteral("Save what you paste often"),
               QStringLiteral("Emails, links, logins and snippets, one double-tap {⌘} away. Select anything "
                              "in All and press {⌘+S}, or press {⌘+N} to add one. Items you pin with {⌘+P} "
                              "show up here too. Passwords are kept in your keyring."),
               QStringLiteral("star.fill")};
    d.offersNewSaved = true;
    d.rows = ScopeRows::savedAndPinned;
    return d;
}

PaletteScopeDescription images() {
    PaletteScopeDescription d;
    d.title = QStringLiteral("Images");
    d.symbol = QStringLiteral("magnifyingglass");
    d.prompt = historyPrompt;
    d.fieldName = searchName;
    d.empty = {
        QStringLiteral("No images yet"),
        QStringLiteral("Copy an image, or take a screenshot to the clipboard with {⌃+⇧}+Print Screen."),
        QStringLiteral("photo.on.rectangle")};
    d.historyScope = SearchScope::images();
    return d;
}

PaletteScopeDescription folders() {
    PaletteScopeDescription d;
    d.title = QStringLiteral("Folders");
    d.symbol = QStringLiteral("magnifyingglass");
    d.prompt = QStringLiteral("Search folders…");
    d.fieldName = searchName;
    d.empty = {QStringLiteral("No folders yet"),
               QStringLiteral("Select any item and press {⌘+S} to create a folder."),
               QStringLiteral("folder")};
    d.rows = ScopeRows::folders;
    return d;
}

PaletteScopeDescription calendar() {
    PaletteScopeDescription d;
    d.title = QStringLiteral("Calendar");
    d.hasChip = false;
    d.symbol = QStringLiteral("calendar");
    d.tint = ScopeTint::red;
    d.prompt = QStringLiteral("Search meetings…");
    d.fieldName = searchName;
    d.empty = startingOut();
    d.rows = ScopeRows::none;
    d.convertsTime = true;
    d.surface = ScopeSurface::calendar;
    return d;
}

}  // namespace

const PaletteScopeDescription& describe(PaletteScope scope) {
    // Each row is made once; a scope without a row stops the build here.
    switch (scope) {
        case PaletteScope::all: {
            static const PaletteScopeDescription row = all();
            return row;
        }
        case PaletteScope::screenshots: {
            static const PaletteScopeDescription row = screenshots();
            return row;
        }
        case PaletteScope::text: {
            static const PaletteScopeDescription row = text();
            return row;
        }
        case PaletteScope::reminders: {
            static const PaletteScopeDescription row = reminders();
            return row;
        }
        case PaletteScope::saved: {
            static const PaletteScopeDescription row = saved();
            return row;
        }
        case PaletteScope::images: {
            static const PaletteScopeDescription row = images();
            return row;
        }
        case PaletteScope::folders: {
            static const PaletteScopeDescription row = folders();
            return row;
        }
        case PaletteScope::calendar: {
            static const PaletteScopeDescription row = calendar();
            return row;
        }
    }
    // Not reached: every case returns.
    return describe(PaletteScope::all);
}

}  // namespace stashwell
