#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "support/qt/SettingsRig.h"
#include "views/settings/ApplicationPicker.h"
#include "views/settings/ClipboardSettings.h"

using namespace stashwell;
using palettetest::SettingsRig;

TEST(ClipboardSettingsTest, RetentionChoicesStoreTheirValuesAndAnUnknownValueSelectsNothing) {
    SettingsRig f;
    ClipboardSettings page(f.services());
    const struct {
        QComboBox* menu;
        const char* option;
        const char* key;
        qint64 stored;
    } cases[] = {
        {page.keepFor(), "Forever", "retentionDays", 0},
        {page.keepFor(), "1 year", "retentionDays", 365},
        {page.keepAtMost(), "No limit", "maxItems", 0},
        {page.keepAtMost(), "20,000 items", "maxItems", 20000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const int index = c.menu->findText(c.option);
        ASSERT_GE(index, 0);
        c.menu->setCurrentIndex(index);
        emit c.menu->activated(index);
        EXPECT_EQ(f.palette.defaults.value(c.key).toLongLong(), c.stored);
    }
    f.palette.prefs.set(pref::retentionDays, qint64(12));
    EXPECT_EQ(page.keepFor()->currentIndex(), -1);
    EXPECT_EQ(f.palette.prefs.get(pref::retentionDays), 12);
}

TEST(ClipboardSettingsTest, ApplicationsPickedFromTheInstalledOnesAreAppendedOnce) {
    SettingsRig f;
    f.palette.prefs.set(pref::excludedBundleIDs, QStringList{"org.keepassxc.KeePassXC"});
    f.desktopApps.installed = {{"firefox-esr", "Firefox ESR", {}, {}},
                               {"org.keepassxc.KeePassXC", "KeePassXC", {}, {}},
                               {"slack", "Slack", {}, {}}};
    f.workspace.names.insert("slack", "Slack");
    ClipboardSettings page(f.services());
    EXPECT_EQ(page.exclusions()->count(), 1);
    page.addButton()->click();
    ApplicationPicker* picker = page.picker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->list()->count(), 3);
    for (int row = 0; row < 3; ++row) picker->list()->item(row)->setSelected(true);
    picker->accept();
    EXPECT_EQ(f.palette.prefs.get(pref::excludedBundleIDs),
              (QStringList{"org.keepassxc.KeePassXC", "firefox-esr", "slack"}));
    ASSERT_EQ(page.exclusions()->count(), 3);
    EXPECT_EQ(page.exclusions()->item(2)->data(Qt::AccessibleTextRole).toString(), "Slack");
}

TEST(ClipboardSettingsTest, ThePickerNarrowsByNameAndCancellingAddsNothing) {
    SettingsRig f;
    const QStringList before = f.palette.prefs.get(pref::excludedBundleIDs);
    f.desktopApps.installed = {{"firefox-esr", "Firefox ESR", {}, {}}, {"slack", "Slack", {}, {}}};
    ClipboardSettings page(f.services());
    page.addButton()->click();
    ApplicationPicker* picker = page.picker();
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->addButton()->isEnabled());
    picker->filter()->setText("sla");
    EXPECT_TRUE(picker->list()->item(0)->isHidden());
    EXPECT_FALSE(picker->list()->item(1)->isHidden());
    picker->list()->item(1)->setSelected(true);
    EXPECT_EQ(picker->chosenIDs(), QStringList{"slack"});
    picker->reject();
    EXPECT_EQ(f.palette.prefs.get(pref::excludedBundleIDs), before);
}

TEST(ClipboardSettingsTest, RemoveIsOffUntilARowIsSelectedAndTakesEveryEntryOfIt) {
    SettingsRig f;
    f.palette.prefs.set(pref::excludedBundleIDs, QStringList{"a", "b", "a", "c"});
    ClipboardSettings page(f.services());
    EXPECT_FALSE(page.removeButton()->isEnabled());
    page.exclusions()->item(2)->setSelected(true);
    EXPECT_TRUE(page.removeButton()->isEnabled());
    page.removeButton()->click();
    EXPECT_EQ(f.palette.prefs.get(pref::excludedBundleIDs), (QStringList{"b", "c"}));
    EXPECT_EQ(page.exclusions()->count(), 2);
    EXPECT_FALSE(page.removeButton()->isEnabled());
}
