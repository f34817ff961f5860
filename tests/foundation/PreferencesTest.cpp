/*
 * Checks typed settings over a fake defaults store: what they read when nothing, something odd or
 * something of the wrong type is stored, and what a change sets off. A get takes a key that
 * carries its type and default; a set puts the value in the store and then tells the subscribers.
 * Whether it could be saved comes out later, when the test calls endSaves, and a failed save
 * returns the store to the values last saved. Keys outside the settings table are read and written
 * by free functions on the store alone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>

#include "foundation/Preferences.h"
#include "platform/fake/FakeUserDefaults.h"

using namespace stashwell;

namespace {

// defaults must stay declared before prefs: members are built in that order and destroyed in
// reverse, so the store is there when Preferences is given it and still there when Preferences
// goes.
struct Store {
    // location gives the screenshot folder to use when the stored path is empty; tests that never
    // ask for the folder leave it out.
    explicit Store(QVariantMap stored = {}, std::function<QString()> location = {})
        : defaults(std::move(stored)), prefs(defaults, std::move(location)) {}
    FakeUserDefaults defaults;
    Preferences prefs;
};

}  // namespace

TEST(PreferencesTest, EmptyDefaultsYieldTheTableAndWriteNothing) {
    Store s;
    const Preferences& p = s.prefs;
    EXPECT_TRUE(p.get(pref::captureEnabled));
    EXPECT_EQ(p.get(pref::retentionDays), 30);
    EXPECT_EQ(p.get(pref::maxItems), 5000);
    EXPECT_EQ(p.get(pref::excludedBundleIDs).size(), 22);
    EXPECT_EQ(p.get(pref::excludedBundleIDs).first(), "org.keepassxc.KeePassXC");
    EXPECT_FALSE(p.get(pref::screenshotImportEnabled));
    EXPECT_TRUE(p.get(pref::downloadImportEnabled));
    EXPECT_EQ(p.get(pref::pasteTrigger), PasteTrigger::holdCommandV);
    EXPECT_EQ(p.get(pref::markupWindowSeconds), 8);
    EXPECT_EQ(p.get(pref::converterZones), QStringList({"America/New_York", "America/Los_Angeles"}));
    EXPECT_EQ(p.get(pref::meetingNotificationLeadSeconds), 30);
    EXPECT_FALSE(p.get(pref::silentScreenshots));
    EXPECT_EQ(p.get(pref::appearance), AppearancePreference::system);
    EXPECT_FALSE(p.get(pref::hasSeenWelcome));
    EXPECT_FALSE(p.get(pref::screenshotFolderPath).has_value());
    // Neither building Preferences nor reading may store a default, or a later change of the table
    // would not reach users who never chose a value.
    EXPECT_EQ(s.defaults.writeCount(), 0);
    EXPECT_TRUE(s.defaults.storedValues().isEmpty());
    EXPECT_EQ(pref::allSettings().size(), 32u);
    EXPECT_FALSE(pref::allSettings().back().registered);
}

// Names must match exactly, capitals included: Dark is not dark and reads as system. A number, an
// empty string or a list names no case either, so those read as the default too.
TEST(PreferencesTest, EnumerationsFallBackToTheirDefaultCase) {
    struct Case {
        QVariant trigger;
        PasteTrigger expectedTrigger;
        QVariant appearance;
        AppearancePreference expectedAppearance;
    };
    const Case cases[] = {
        {QString("commandV"), PasteTrigger::commandV, QString("dark"), AppearancePreference::dark},
        {QString("shortcutOnly"), PasteTrigger::shortcutOnly, QString("light"), AppearancePreference::light},
        {QString("CommandV"), PasteTrigger::holdCommandV, QString("Dark"), AppearancePreference::system},
        {qint64(1), PasteTrigger::holdCommandV, qint64(0), AppearancePreference::system},
        {QString(""), PasteTrigger::holdCommandV, QStringList{"dark"}, AppearancePreference::system},
    };
    for (const Case& c : cases) {
        Store s({{"pasteTrigger", c.trigger}, {"appearance", c.appearance}});
        EXPECT_EQ(s.prefs.get(pref::pasteTrigger), c.expectedTrigger) << c.trigger.toString().toStdString();
        EXPECT_EQ(s.prefs.get(pref::appearance), c.expectedAppearance)
            << c.appearance.toString().toStdString();
    }
}

TEST(PreferencesTest, StoredValuesAreReadWithoutRangeChecks) {
    // Values that convert are passed on as they are: -5 days stays -5, and 0 reads as false. A
    // lone string is not made into a list of one, so the excluded apps read as their default.
    Store s({{"retentionDays", qint64(-5)},
             {"excludedBundleIDs", QString("com.example.single")},
             {"converterZones", QVariantList{QString("Europe/Paris")}},
             {"captureEnabled", qint64(0)},
             {"markupWindowSeconds", qint64(1)}});
    EXPECT_EQ(s.prefs.get(pref::retentionDays), -5);
    EXPECT_EQ(s.prefs.get(pref::excludedBundleIDs), pref::excludedBundleIDs.defaultValue);
    EXPECT_EQ(s.prefs.get(pref::converterZones), QStringList{"Europe/Paris"});
    EXPECT_FALSE(s.prefs.get(pref::captureEnabled));
    EXPECT_EQ(s.prefs.get(pref::markupWindowSeconds), 1);
}

// A stored value of another type than its setting's ("maxItems": "lots"
// would read as 0, no limit) reads as the default and leaves the store, so
// the user hears of it once; what the store's lenient reads take stays.
TEST(PreferencesTest, ValuesOfTheWrongTypeReadAsTheDefaultAndAreSetBack) {
    struct Case {
        const char* key;
        QVariant stored;
        bool setBack;
    };
    // The line runs finer than whether QVariant can convert: true is refused as a number of days
    // and 1 as a zone, while the text 12 with spaces around it, 7.0 and the word no are taken. The
    // name of an enumeration's case must be exact here as well.
    const Case cases[] = {
        {"maxItems", QString("lots"), true},
        {"retentionDays", QVariantList{qint64(7)}, true},
        {"maxItems", QVariant::fromValue(nullptr), true},
        {"retentionDays", true, true},
        {"captureEnabled", QString("sometimes"), true},
        {"captureEnabled", QVariantMap{{"on", true}}, true},
        {"excludedBundleIDs", QString("com.example.single"), true},
        {"converterZones", QVariantList{qint64(1)}, true},
        {"pasteTrigger", QString("CommandV"), true},
        {"appearance", qint64(0), true},
        {"screenshotFolderPath", qint64(3), true},
        {"maxItems", QString(" 12 "), false},
        {"retentionDays", 7.0, false},
        {"captureEnabled", QString("no"), false},
        {"captureEnabled", qint64(0), false},
        {"converterZones", QVariantList{QString("Europe/Paris")}, false},
        {"pasteTrigger", QString("commandV"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        Store s({{c.key, c.stored}});
        EXPECT_EQ(s.prefs.setBack(), c.setBack ? QStringList{c.key} : QStringList{});
        // A refused key is removed, not overwritten with the default, so the store again looks as
        // if nothing had been chosen.
        EXPECT_EQ(s.defaults.hasStoredValue(c.key), !c.setBack);
    }
    Store s({{"maxItems", QString("lots")}, {"retentionDays", QVariantList{qint64(7)}}});
    EXPECT_EQ(s.prefs.get(pref::maxItems), 5000);
    EXPECT_EQ(s.prefs.get(pref::retentionDays), 30);
    EXPECT_EQ(s.prefs.pruneLimits().maxItems, 5000);
    // A second Preferences over the same store finds nothing to set back, since the first has
    // taken the bad values out.
    EXPECT_TRUE(Preferences(s.defaults).setBack().isEmpty()) << "told once";
}

TEST(PreferencesTest, EveryAssignmentNotifiesAndWritesEvenWhenUnchanged) {
    Store s;
    QObject context;
    std::vector<bool> seen;
    bool storeHeldDuringDelivery = false;
    int willChange = 0;
    QObject::connect(&s.prefs, &Preferences::willChange, [&] { ++willChange; });
    s.prefs.subscribe(pref::captureEnabled, &context, [&](bool v) {
        seen.push_back(v);
        storeHeldDuringDelivery = s.prefs.get(pref::captureEnabled) == v;
    });
    s.prefs.set(pref::captureEnabled, false);
    // Subscribers hear the value once the store holds it, so whatever they
    // read of the store (the screenshot folder, say) is already the new one.
    EXPECT_TRUE(storeHeldDuringDelivery);
    // The same value again is not filtered out by comparing it with the old one: it is written and
    // delivered a second time.
    s.prefs.set(pref::captureEnabled, false);
    s.prefs.set(pref::retentionDays, qint64(7));  // another key: not delivered to this subscriber
    // Three sets give two deliveries, as subscribers are picked by key, but three willChange
    // signals and three writes.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
    EXPECT_EQ(willChange, 3);
    EXPECT_EQ(s.defaults.writeCount(), 3);
    // The reads would also take 0 or the word no for a bool, so the stored type is checked by
    // itself.
    EXPECT_EQ(s.defaults.value("captureEnabled").typeId(), QMetaType::Bool);
    EXPECT_EQ(s.defaults.value("retentionDays").toLongLong(), 7);
}

// A change the user defaults could not save goes back to the saved value,
// told to subscribers as any change, so a bound control shows what the next
// start will read; a change saved later stays.
TEST(PreferencesTest, AChangeThatCouldNotBeSavedGoesBackToTheSavedValue) {
    Store s;
    QObject context;
    std::vector<bool> seen;
    QStringList failures;
    int saved = 0;
    s.prefs.subscribe(pref::autoPaste, &context, [&](bool v) { seen.push_back(v); });
    QObject::connect(&s.prefs, &Preferences::saveFailed, [&](const QString& why) { failures << why; });
    QObject::connect(&s.prefs, &Preferences::saved, [&] { ++saved; });

    // Makes the save fail at the next endSaves; until then the store takes new values as usual.
    s.defaults.failedSave = "Stashwell couldn't save its settings to /x: write: No space left on device.";
    // Both changes wait for the same save, so its failure takes both back: autoPaste to true and
    // retentionDays from 7 to 30.
    s.prefs.set(pref::autoPaste, false);
    s.prefs.set(pref::retentionDays, qint64(7));
    s.defaults.endSaves();
    EXPECT_TRUE(s.prefs.get(pref::autoPaste));
    EXPECT_TRUE(s.defaults.boolValue("autoPaste"));
    EXPECT_EQ(s.prefs.get(pref::retentionDays), 30);
    // False came with the set, true with the return to the saved value; a control bound to it
    // needs the second call to show true again.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(failures, QStringList{*s.defaults.failedSave});

    s.defaults.failedSave.reset();
    s.prefs.set(pref::autoPaste, false);
    s.defaults.endSaves();
    EXPECT_FALSE(s.prefs.get(pref::autoPaste));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(failures.size(), 1);
}

// Going back to the saved values brings back a value of the wrong type that
// was set back at the start: it still reads as the default, as it will at
// the next start.
TEST(PreferencesTest, AValueSetBackStaysTheDefaultWhenItsRemovalCouldNotBeSaved) {
    Store s({{"maxItems", QString("lots")}});
    ASSERT_EQ(s.prefs.setBack(), QStringList{"maxItems"});
    s.defaults.failedSave = "Stashwell couldn't save its settings to /x: write: No space left on device.";
    // This set and the earlier removal of maxItems are both unsaved when the save fails, so both
    // are undone.
    s.prefs.set(pref::autoPaste, false);
    s.defaults.endSaves();
    EXPECT_EQ(s.defaults.value("maxItems"), QString("lots"));
    // The store's own lenient read would make 0 of lots, so the default must come from Preferences
    // and not from the key being absent.
    EXPECT_EQ(s.prefs.get(pref::maxItems), 5000);
    EXPECT_TRUE(s.prefs.get(pref::autoPaste));
}

TEST(PreferencesTest, EnumerationsAndListsAreWrittenInTheirStoredForm) {
    Store s;
    s.prefs.set(pref::pasteTrigger, PasteTrigger::shortcutOnly);
    s.prefs.set(pref::appearance, AppearancePreference::dark);
    s.prefs.set(pref::converterZones, QStringList{"Asia/Tokyo"});
    // Enumerations are stored by name, in the spelling that the exact match on reading needs; a
    // number would read back as the default.
    EXPECT_EQ(s.defaults.value("pasteTrigger"), QVariant(QString("shortcutOnly")));
    EXPECT_EQ(s.defaults.value("appearance"), QVariant(QString("dark")));
    EXPECT_EQ(s.defaults.stringListValue("converterZones"), QStringList{"Asia/Tokyo"});
    // A second object shares nothing with the first but the store, so what it reads must have gone
    // through the stored form.
    Preferences reread(s.defaults);
    EXPECT_EQ(reread.get(pref::pasteTrigger), PasteTrigger::shortcutOnly);
    EXPECT_EQ(reread.get(pref::converterZones), QStringList{"Asia/Tokyo"});
}

TEST(PreferencesTest, ScreenshotFolderPathNoneRemovesAndEmptyFallsBack) {
    Store s({}, [] { return QString("/home/u/Pictures/Shots"); });
    s.prefs.set(pref::screenshotFolderPath, std::optional<QString>("~/Captures"));
    EXPECT_EQ(s.prefs.screenshotFolderURL(), "~/Captures");  // taken as given
    // An empty path is a stored value, unlike no value: it stays under its key, and
    // screenshotFolderURL passes over it to the location function.
    s.prefs.set(pref::screenshotFolderPath, std::optional<QString>(""));
    EXPECT_EQ(s.defaults.value("screenshotFolderPath"), QVariant(QString("")));
    EXPECT_EQ(s.prefs.screenshotFolderURL(), "/home/u/Pictures/Shots");
    // An empty optional removes the key instead of storing a null.
    s.prefs.set(pref::screenshotFolderPath, std::optional<QString>());
    EXPECT_FALSE(s.defaults.hasStoredValue("screenshotFolderPath"));
    EXPECT_FALSE(s.prefs.get(pref::screenshotFolderPath).has_value());
}

TEST(PreferencesTest, PruneLimitsFollowRetentionSettings) {
    struct Case {
        qint64 days, items;
        std::optional<double> maxAge;
        std::optional<std::int64_t> maxItems;
    };
    // Days become seconds, so 30 gives 30 × 86400 = 2592000, and 0 turns a limit off. The two
    // limits are worked out apart: -5 days with 1 item gives no age limit and a maximum of 1.
    const Case cases[] = {
        {30, 5000, 30 * 86400.0, 5000}, {0, 5000, std::nullopt, 5000},      {-5, 1, std::nullopt, 1},
        {1, 0, 86400.0, std::nullopt},  {0, 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Store s({{"retentionDays", c.days}, {"maxItems", c.items}});
        EXPECT_EQ(s.prefs.pruneLimits(), (Preferences::PruneLimits{c.maxAge, c.maxItems}))
            << c.days << " " << c.items;
    }
}

TEST(PreferencesTest, SubscriptionsStopWithTheirContext) {
    Store s;
    auto context = std::make_unique<QObject>();
    int calls = 0;
    s.prefs.subscribe(pref::maxItems, context.get(), [&](qint64) { ++calls; });
    s.prefs.set(pref::maxItems, qint64(10));
    EXPECT_EQ(calls, 1);
    context.reset();
    // The set itself must still work; the call to the lambda is gone with its context.
    s.prefs.set(pref::maxItems, qint64(11));
    EXPECT_EQ(calls, 1);
}

TEST(PreferencesTest, TheTableHoldsEveryStoredKeyOnceUnderItsStoredName) {
    // Keys the application has stored values under in earlier versions: a
    // changed string would lose the user's value.
    const QStringList stored{"serverURL",
                             "minimumBuildSeen",
                             "migratedFromMarrowdeck",
                             "pendingUpdateNotice",
                             "migrated.pickColorShortcut",
                             "colorsFolderID",
                             "telemetry.lastVersion",
                             "timeSaved.baselineSeeded",
                             "timeSaved.baselineSeconds",
                             "timeSaved.counts",
                             "timeSaved.daily",
                             "shareUsageStats",
                             "installId",
                             "telemetry.lifetime.opens",
                             "telemetry.lifetime.panelSeconds",
                             "telemetry.lifetime.doubleCmd",
                             "telemetry.lifetime.hotkey",
                             "telemetry.lifetime.holdV",
                             "telemetry.pending",
                             "silentScreenshots.mutedNow",
                             "silentScreenshots.previousAlertVolume",
                             "silentScreenshots.previousUISounds",
                             "silentScreenshots.migratedToPerShot",
                             "panelRelativeOrigin",
                             "panelOrigin",
                             "recap.lastWeekSeen",
                             "recap.dismissedSuggestions",
                             "calendar.accounts",
                             "calendar.timeZone",
                             "calendar.secondaryTimeZone",
                             "calendar.viewMode",
                             "google.oauth.clientID",
                             "reminders.folder",
                             "reminders.defaultList",
                             "remindersListID",
                             "shortcut.openPaletteShortcut",
                             "shortcut.pauseCapture",
                             "shortcut.pickColor"};
    QStringList keys;
    // The local list stored doesn't hide the namespace of that name: before :: the compiler looks
    // only for namespaces and types.
    for (const pref::SettingEntry& entry : stored::allStoredValues()) {
        keys << entry.key;
        EXPECT_FALSE(entry.registered) << entry.key.toStdString();
    }
    // Order counts as well as spelling, so a new key has to go in at the same place in the list
    // above and in the table.
    EXPECT_EQ(keys, stored);
    for (const pref::SettingEntry& entry : pref::allSettings()) keys << entry.key;
    // With the settings' keys added, the set is smaller than the list if any key occurs twice, be
    // it within one table or across both. Two entries under one key would overwrite each other's
    // values.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
}

TEST(PreferencesTest, StoredValuesAreReadAndWrittenWithTheirType) {
    Store s({{"minimumBuildSeen", QString("12")}, {"colorsFolderID", QString("f-1")}});
    EXPECT_EQ(storedValue(s.defaults, stored::minimumBuildSeen), 12);
    EXPECT_EQ(storedValue(s.defaults, stored::colorsFolderID), QString("f-1"));
    EXPECT_FALSE(storedValue(s.defaults, stored::timeSavedBaselineSeeded));
    storeValue(s.defaults, stored::timeSavedBaselineSeeded, true);
    EXPECT_EQ(s.defaults.storedValues().value("timeSaved.baselineSeeded"), QVariant(true));
    storeValue(s.defaults, stored::colorsFolderID, std::optional<QString>());
    EXPECT_FALSE(s.defaults.hasStoredValue("colorsFolderID"));
    // The store neither registers nor holds them.
    EXPECT_FALSE(s.defaults.hasStoredValue("telemetry.lastVersion"));
    EXPECT_FALSE(storedValue(s.defaults, stored::telemetryLastVersion));
}

// A new install lists the password managers by this desktop's ids; a list
// the user stored, Mac ids and all, stays as stored.
TEST(PreferencesTest, TheExcludedAppsAreThisDesktopsUnlessTheUserStoredOthers) {
    Store fresh;
    for (const QString& id : fresh.prefs.get(pref::excludedBundleIDs)) {
        EXPECT_FALSE(id.startsWith("com.apple")) << id.toStdString();
        EXPECT_FALSE(id.contains("macos")) << id.toStdString();
        EXPECT_NE(id, "com.1password.1password");
        EXPECT_NE(id, "com.agilebits.onepassword7");
    }
    const QStringList stored{"com.apple.keychainaccess", "org.keepassxc.KeePassXC"};
    Store kept(QVariantMap{{"excludedBundleIDs", stored}});
    // The stored list replaces the default whole; nothing is merged in, so two ids stay two.
    EXPECT_EQ(kept.prefs.get(pref::excludedBundleIDs), stored);
}
