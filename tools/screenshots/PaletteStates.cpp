#include "PaletteStates.h"

#include "foundation/PreferenceKeys.h"
#include "support/qt/PaletteFixture.h"

namespace screenshots {

using marrowdeck::SavedKind;
using palettetest::PaletteFixture;
using stashwell::PaletteOverlay;
using stashwell::PaletteScope;

namespace {

// No banner: Accessibility granted and screenshots set up.
void quiet(PaletteFixture& f) {
    f.desktop.trusted = true;
    f.prefs.set(stashwell::pref::screenshotSetupDismissed, true);
    f.show();
}

void someTexts(PaletteFixture& f) {
    f.addText("git rebase -i HEAD~3", 3600, "org.gnome.Terminal");
    f.addText("https://example.org/releases/2026/notes", 600, "firefox");
    f.addText("Meeting moved to Thursday 14:30, same room.", 120, "org.gnome.Evolution");
    f.addText("const total = items.reduce((sum, item) => sum + item.price, 0);", 30, "code");
    f.addText("hello@example.org", 5);
}

// One text on its own, newest, so that the detail pane shows it.
void detailOf(PaletteFixture& f, const std::string& text) {
    someTexts(f);
    f.addText(text, 1, "org.gnome.TextEditor");
    quiet(f);
}

void contactsTransform(PaletteFixture& f) {
    const marrowdeck::ClipboardItem contacts = f.addText(
        "Ada Lovelace <ada@example.org>, +44 20 7946 0000\n"
        "Grace Hopper <grace@example.org>\n"
        "Alan Turing <alan@example.org>, +44 161 496 0000",
        1);
    quiet(f);
    f.model().runSmartAction(*marrowdeck::LocalAction::fromRawValue("contactsToCSV"), contacts);
}

}  // namespace

QList<PaletteState> paletteStates() {
    return {
        {"empty", [](PaletteFixture& f) { quiet(f); }},
        {"text-rows",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
         }},
        {"search",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().setQuery("example");
         }},
        {"image-rows",
         [](PaletteFixture& f) {
             f.addImage("shot-1", std::string("Quarterly report"));
             f.addImage("shot-2");
             f.addText("caption for the chart", 60);
             quiet(f);
         }},
        {"folders",
         [](PaletteFixture& f) {
             f.addFolder("Work");
             f.addFolder("Recipes");
             quiet(f);
             f.model().setScope(PaletteScope::folders);
         }},
        {"inside-folder",
         [](PaletteFixture& f) {
             const marrowdeck::Folder work = f.addFolder("Work");
             someTexts(f);
             quiet(f);
             f.model().setScope(PaletteScope::folders);
             f.model().enterFolder(work);
         }},
        {"saved",
         [](PaletteFixture& f) {
             f.addSaved(SavedKind::email, "hello@example.org", "Work email");
             f.addSaved(SavedKind::link, "https://example.org", "Home page");
             f.addSaved(SavedKind::snippet, "Kind regards,\nAlex", "Sign-off");
             quiet(f);
             f.model().setScope(PaletteScope::saved);
         }},
        {"banner-accessibility",
         [](PaletteFixture& f) {
             someTexts(f);
             f.desktop.trusted = false;
             f.show();
         }},
        {"banner-screenshot-setup",
         [](PaletteFixture& f) {
             someTexts(f);
             f.desktop.trusted = true;
             f.prefs.set(stashwell::pref::screenshotSetupDismissed, false);
             f.model().setScreenshotThumbnailOn(true);
             f.show();
         }},
        {"empty-search",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().setQuery("nothing matches this");
         }},
        {"empty-screenshots",
         [](PaletteFixture& f) {
             quiet(f);
             f.model().setScope(PaletteScope::screenshots);
         }},
        {"empty-images",
         [](PaletteFixture& f) {
             quiet(f);
             f.model().setScope(PaletteScope::images);
         }},
        {"empty-saved",
         [](PaletteFixture& f) {
             quiet(f);
             f.model().setScope(PaletteScope::saved);
         }},
        {"card-actions",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().openActions();
         }},
        {"detail-code",
         [](PaletteFixture& f) {
             detailOf(f,
                      "for (const auto& row : rows) {\n    if (row.isItem()) count += 1;\n}\nreturn count;");
         }},
        {"detail-json",
         [](PaletteFixture& f) {
             detailOf(f, "{\"name\": \"Stashwell\", \"version\": 1, \"tags\": [\"clipboard\", \"linux\"]}");
         }},
        {"detail-link", [](PaletteFixture& f) { detailOf(f, "https://example.org/releases/2026/notes"); }},
        {"detail-colour", [](PaletteFixture& f) { detailOf(f, "#3B5BDB"); }},
        {"detail-long-text",
         [](PaletteFixture& f) {
             std::string text;
             for (int i = 1; i <= 60; ++i)
                 text += "Line " + std::to_string(i) + " of a long note that goes on past the pane.\n";
             detailOf(f, text);
         }},
        {"card-confirm",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().confirmDeleteSelected();
         }},
        {"card-rename",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().beginRenameItem(*f.model().selectedItem());
         }},
        {"card-save-picker",
         [](PaletteFixture& f) {
             f.addFolder("Work");
             f.addFolder("Recipes");
             someTexts(f);
             quiet(f);
             f.model().saveSelected();
         }},
        {"large-preview",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().setOverlay(PaletteOverlay::preview);
         }},
        {"saved-form-email",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().startNewSavedItem(SavedKind::email);
         }},
        {"saved-form-link",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().startNewSavedItem(SavedKind::link);
         }},
        {"saved-form-credential",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().startNewSavedItem(SavedKind::credential);
         }},
        {"saved-form-snippet",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.model().startNewSavedItem(SavedKind::snippet);
         }},
        {"saved-credential-detail",
         [](PaletteFixture& f) {
             f.addSaved(SavedKind::email, "hello@example.org", "Work email");
             f.addSaved(SavedKind::credential, "", "Router admin", std::string("admin"));
             quiet(f);
             f.model().setScope(PaletteScope::saved);
         }},
        {"transform-table", [](PaletteFixture& f) { contactsTransform(f); }},
        {"update-required",
         [](PaletteFixture& f) {
             someTexts(f);
             quiet(f);
             f.updates.blocked = true;
             f.model().setUpdates(&f.updates);
         }},
        {"video",
         [](PaletteFixture& f) {
             quiet(f);
             f.model().showVideo();
         }},
    };
}

}  // namespace screenshots
