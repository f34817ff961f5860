#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "support/qt/SettingsRig.h"
#include "views/kit/SegmentedPicker.h"
#include "views/settings/GeneralSettings.h"
#include "views/settings/ShortcutRecorder.h"

using namespace stashwell;
using palettetest::SettingsRig;

TEST(GeneralSettingsTest, TheAccessWarningFollowsTheTriggerTheDoubleTapAndTheTrust) {
    const struct {
        const char* what;
        bool trusted;
        PasteTrigger trigger;
        bool doubleTap;
        bool warned;
    } cases[] = {
        {"nothing needs it", false, PasteTrigger::shortcutOnly, false, false},
        {"the double tap needs it", false, PasteTrigger::shortcutOnly, true, true},
        {"holding Ctrl+V needs it", false, PasteTrigger::holdCommandV, false, true},
        {"granted", true, PasteTrigger::commandV, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsRig f;
        f.accessibility.trusted = c.trusted;
        f.palette.prefs.set(pref::pasteTrigger, PasteTrigger::shortcutOnly);
        f.palette.prefs.set(pref::doubleCommandEnabled, false);
        GeneralSettings page(f.services());
        f.palette.prefs.set(pref::pasteTrigger, c.trigger);
        f.palette.prefs.set(pref::doubleCommandEnabled, c.doubleTap);
        EXPECT_EQ(!page.accessWarning()->isHidden(), c.warned);
        EXPECT_EQ(!page.allowedLabel()->isHidden(), c.trusted);
        EXPECT_EQ(!page.missingLabel()->isHidden(), !c.trusted);
    }
}

// X11 grants nothing per application: without the display's extensions the
// page says they are missing and offers nothing to allow.
TEST(GeneralSettingsTest, WithoutTheExtensionsNothingIsOfferedToAllow) {
    SettingsRig f;
    f.accessibility.trusted = false;
    GeneralSettings page(f.services());
    EXPECT_FALSE(page.missingLabel()->isHidden());
    EXPECT_EQ(page.missingLabel()->accessibleName(), "Not offered by this display");
    for (const QAbstractButton* button : page.findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->text().startsWith("Allow")) << button->text().toStdString();
}

TEST(GeneralSettingsTest, AccessGrantedMeanwhileShowsWithinTheRefresh) {
    SettingsRig f;
    f.accessibility.trusted = false;
    GeneralSettings page(f.services());
    EXPECT_FALSE(page.missingLabel()->isHidden());
    f.accessibility.trusted = true;
    f.palette.settle(GeneralSettings::trustRefreshSeconds);
    EXPECT_TRUE(page.missingLabel()->isHidden());
    EXPECT_FALSE(page.allowedLabel()->isHidden());
    EXPECT_TRUE(page.accessWarning()->isHidden());
}

TEST(GeneralSettingsTest, EachTriggerStoresItsRawValueAndExplainsItself) {
    SettingsRig f;
    GeneralSettings page(f.services());
    const QStringList raw{"holdCommandV", "commandV", "shortcutOnly"};
    QStringList explanations;
    for (int i = 0; i < page.pasteTrigger()->count(); ++i) {
        page.pasteTrigger()->setCurrentIndex(i);
        emit page.pasteTrigger()->activated(i);
        EXPECT_EQ(f.palette.defaults.value("pasteTrigger").toString(), raw[i]);
        explanations << page.triggerExplanation()->text();
    }
    EXPECT_EQ(explanations.last(), "Ctrl+V works exactly as your desktop normally does.");
    EXPECT_EQ(explanations.removeDuplicates(), 0);
}

TEST(GeneralSettingsTest, LaunchAtLoginShowsTheAutostartEntryAndItsStateWhenWritingFails) {
    SettingsRig f;
    f.loginItem.enabled = true;  // enabled outside the app
    {
        GeneralSettings page(f.services());
        EXPECT_TRUE(page.launchAtLogin()->isChecked());
        page.launchAtLogin()->setChecked(false);
        EXPECT_FALSE(f.loginItem.enabled);
        f.loginItem.writable = false;
        page.launchAtLogin()->setChecked(true);
        EXPECT_FALSE(page.launchAtLogin()->isChecked());  // what the system does
        EXPECT_FALSE(f.loginItem.enabled);
    }
    f.loginItem.enabled = true;
    GeneralSettings page(f.services());
    page.launchAtLogin()->setChecked(false);  // refused: it stays on
    EXPECT_TRUE(page.launchAtLogin()->isChecked());
    EXPECT_EQ(f.palette.log.count("[settings] warning: couldn't change the login item: Permission denied"),
              2);
}

TEST(GeneralSettingsTest, TheAppearanceSegmentsStoreTheirRawValues) {
    SettingsRig f;
    GeneralSettings page(f.services());
    ASSERT_EQ(page.appearance()->count(), 3);
    const QStringList titles{"Dark", "Light", "System"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page.appearance()->segment(i)->text(), titles[i]);
        page.appearance()->segment(i)->click();
        EXPECT_EQ(f.palette.defaults.value("appearance").toString(), titles[i].toLower());
    }
    EXPECT_EQ(page.appearance()->selectedIndex(), 2);
}

TEST(GeneralSettingsTest, ARecordedShortcutIsStoredAndGrabbedAndClearingLeavesNone) {
    SettingsRig f;
    f.shortcuts.registerName(shortcutName::openPalette);
    GeneralSettings page(f.services());
    auto* recorder = page.findChild<ShortcutRecorder*>(shortcutName::openPalette);
    ASSERT_TRUE(recorder);
    EXPECT_TRUE(recorder->field()->keySequence().isEmpty());  // no default
    const QKeyCombination combination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K);
    recorder->field()->setKeySequence(QKeySequence(combination));
    emit recorder->field()->editingFinished();
    EXPECT_EQ(f.shortcuts.shortcut(shortcutName::openPalette), combination);
    EXPECT_TRUE(f.keyGrabber.grabbed.contains(combination));
    recorder->clearButton()->click();
    EXPECT_FALSE(f.shortcuts.shortcut(shortcutName::openPalette));
    EXPECT_FALSE(f.keyGrabber.grabbed.contains(combination));
}
