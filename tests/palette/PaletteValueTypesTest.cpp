/*
 * Pins down the small value types that the palette passes around: how rows, overlays and save
 * targets are told apart, and how scopes and settings sections are read from text. Identities are
 * a prefix for the kind plus the record's own key, while equality of rows looks at the whole
 * record. The order of scopes and sections is checked too, so moving an entry breaks these tests.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <unordered_set>

#include "palette/PaletteOverlay.h"
#include "palette/PaletteRow.h"
#include "palette/PaletteScope.h"
#include "palette/SaveTarget.h"
#include "palette/SettingsSection.h"

using namespace stashwell;

TEST(PaletteValueTypesTest, RowsOfDifferentKindsNeverShareAnIdentity) {
    marrowdeck::ClipboardItem item;
    // All three records carry the key 42 on purpose: only the prefixes i-, f- and s- keep them
    // apart.
    item.id = "42";
    marrowdeck::FolderSummary folder{{"42", "Work", 0, {}}, 3};
    marrowdeck::SavedItem saved("42", marrowdeck::SavedKind::snippet, "", "x", std::nullopt, {}, std::nullopt,
                                0);
    const PaletteRow itemRow(item), folderRow(folder), savedRow(saved);
    EXPECT_EQ(itemRow.id(), "i-42");
    EXPECT_EQ(folderRow.id(), "f-42");
    EXPECT_EQ(savedRow.id(), "s-42");
    EXPECT_NE(itemRow, folderRow);
    // Four rows go in and three remain, because the second row made from the same item hashes and
    // compares equal to the first.
    const std::unordered_set<PaletteRow> rows{itemRow, folderRow, savedRow, PaletteRow(item)};
    EXPECT_EQ(rows.size(), 3u);
}

TEST(PaletteValueTypesTest, RowsAreEqualOnlyWithEqualRecords) {
    marrowdeck::ClipboardItem item;
    item.id = "7";
    marrowdeck::ClipboardItem used = item;
    used.useCount = 1;
    EXPECT_EQ(PaletteRow(item), PaletteRow(item));
    EXPECT_EQ(std::hash<PaletteRow>{}(PaletteRow(item)), std::hash<PaletteRow>{}(PaletteRow(item)));
    // The identity stays the same when a use is counted, but the rows differ, so a comparison
    // notices a changed record that an identity alone would hide.
    EXPECT_EQ(PaletteRow(used).id(), PaletteRow(item).id());
    EXPECT_NE(PaletteRow(used), PaletteRow(item));
}

TEST(PaletteValueTypesTest, ScopesAndSectionsFromTheirRawValues) {
    EXPECT_EQ(paletteScopeFromRawValue(u"calendar"), PaletteScope::calendar);
    // Raw values are matched with their case: this differs from the accepted text above in one
    // capital letter and yields nothing.
    EXPECT_FALSE(paletteScopeFromRawValue(u"Calendar"));
    EXPECT_FALSE(paletteScopeFromRawValue(u"All"));
    EXPECT_EQ(allPaletteScopes.size(), 8u);
    EXPECT_EQ(allPaletteScopes.front(), PaletteScope::all);
    EXPECT_EQ(allPaletteScopes.back(), PaletteScope::calendar);
    // The round trip also proves that no two scopes share a raw value, since one of them would
    // come back as the other.
    for (const PaletteScope scope : allPaletteScopes)
        EXPECT_EQ(paletteScopeFromRawValue(rawValue(scope)), scope);

    EXPECT_FALSE(settingsSectionFromRawValue(u"calendar-settings"));
    EXPECT_EQ(settingsSectionFromRawValue(u"guide"), SettingsSection::guide);
    EXPECT_EQ(allSettingsSections.size(), 7u);
    EXPECT_EQ(allSettingsSections.front(), SettingsSection::general);
    EXPECT_EQ(allSettingsSections.back(), SettingsSection::about);
    QStringList titles;
    for (const SettingsSection section : allSettingsSections) titles.append(title(section));
    EXPECT_EQ(titles,
              QStringList({"General", "Clipboard", "Screenshots", "Calendar", "Privacy", "Guide", "About"}));
}

TEST(PaletteValueTypesTest, OverlaysAreTestedByTheirCase) {
    const PaletteOverlay settings = PaletteOverlay::settings;
    EXPECT_TRUE(settings == PaletteOverlay::settings);
    EXPECT_FALSE(settings == PaletteOverlay::preview);
    const auto confirm = PaletteOverlay::confirmation(ConfirmRequest("Sure?", "", "Yes", [] {}));
    const auto another = PaletteOverlay::confirmation(ConfirmRequest("Sure?", "", "Yes", [] {}));
    // Comparing with a bare case ignores what the overlay carries, whereas comparing two overlays
    // also tells their requests apart, even when the texts are equal.
    EXPECT_TRUE(confirm == PaletteOverlay::confirm);
    EXPECT_FALSE(confirm == another);  // every request is a new one
    EXPECT_TRUE(confirm == confirm);
    EXPECT_EQ(confirm.confirmRequest()->title, "Sure?");
    // An accessor for another case gives an empty result here, so callers can ask without checking
    // the case first.
    EXPECT_FALSE(confirm.folder());
}

TEST(PaletteValueTypesTest, SaveTargetIdentities) {
    // Each kind of target builds its identity from what it has: the saved kind, the folder's key,
    // or the proposed name for a folder that does not exist yet.
    EXPECT_EQ(SaveTarget(SaveTarget::Quick{marrowdeck::SavedKind::credential, true}).id(), "q-credential");
    EXPECT_EQ(SaveTarget(marrowdeck::FolderSummary{{"F1", "Work", 0, {}}, 0}).id(), "f-F1");
    EXPECT_EQ(SaveTarget(SaveTarget::CreateFolder{"Receipts"}).id(), "new-Receipts");
}
