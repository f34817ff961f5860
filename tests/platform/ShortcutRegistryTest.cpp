#include "platform/ShortcutRegistry.h"
#include "platform/fake/FakeKeyGrabber.h"
#include "platform/fake/FakeUserDefaults.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

namespace stashwell {
namespace {

const QKeyCombination ctrlShiftK(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K);
const QKeyCombination ctrlAltP(Qt::ControlModifier | Qt::AltModifier, Qt::Key_P);

struct ShortcutRegistryTest : ::testing::Test {
    FakeUserDefaults defaults;
    FakeKeyGrabber grabber;
};

TEST_F(ShortcutRegistryTest, RecordedShortcutFiresOnReleaseOnceRegistered) {
    defaults.setValue(ShortcutRegistry::defaultsKey("openPaletteShortcut"), "Ctrl+Shift+K");
    ShortcutRegistry registry(defaults, grabber);
    int fired = 0;
    registry.onKeyUp("openPaletteShortcut", [&] { ++fired; });

    grabber.type(ctrlShiftK);
    EXPECT_EQ(fired, 0) << "not grabbed before the name is registered";

    registry.registerName("openPaletteShortcut");
    EXPECT_TRUE(registry.isGrabbed("openPaletteShortcut"));
    emit grabber.pressed(ctrlShiftK);
    EXPECT_EQ(fired, 0) << "a press alone does nothing";
    emit grabber.released(ctrlShiftK);
    EXPECT_EQ(fired, 1);
}

TEST_F(ShortcutRegistryTest, NamesWithoutARecordingHoldNothing) {
    ShortcutRegistry registry(defaults, grabber);
    for (const char* name : {"openPaletteShortcut", "pauseCapture", "pickColor"}) registry.registerName(name);
    EXPECT_TRUE(grabber.grabbed.isEmpty());
    EXPECT_EQ(registry.shortcut("pickColor"), std::nullopt);
}

TEST_F(ShortcutRegistryTest, RecordingStoresRegrabsAndAnnounces) {
    ShortcutRegistry registry(defaults, grabber);
    registry.registerName("pickColor");
    QSignalSpy changed(&registry, &ShortcutRegistry::shortcutChanged);
    int fired = 0;
    registry.onKeyUp("pickColor", [&] { ++fired; });

    registry.setShortcut("pickColor", ctrlShiftK);
    EXPECT_EQ(defaults.value(ShortcutRegistry::defaultsKey("pickColor")).toString(), "Ctrl+Shift+K");
    registry.setShortcut("pickColor", ctrlAltP);
    EXPECT_EQ(grabber.grabbed, QList<QKeyCombination>{ctrlAltP});
    grabber.type(ctrlShiftK);
    grabber.type(ctrlAltP);
    EXPECT_EQ(fired, 1);

    registry.setShortcut("pickColor", std::nullopt);
    EXPECT_FALSE(defaults.hasStoredValue(ShortcutRegistry::defaultsKey("pickColor")));
    EXPECT_TRUE(grabber.grabbed.isEmpty());
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).at(0).toString(), "pickColor");
}

TEST_F(ShortcutRegistryTest, UnreadableStoredValuesReadAsNone) {
    const struct {
        QVariant stored;
    } cases[] = {{QVariant(42)},
                 {QVariant("")},
                 {QVariant("Ctrl+K, Ctrl+L")},
                 {QVariant("not a key at all!")},
                 {QVariant(QStringList{"Ctrl+K"})}};
    ShortcutRegistry registry(defaults, grabber);
    for (const auto& c : cases) {
        defaults.setValue(ShortcutRegistry::defaultsKey("pauseCapture"), c.stored);
        EXPECT_EQ(registry.shortcut("pauseCapture"), std::nullopt) << c.stored.toString().toStdString();
    }
}

TEST_F(ShortcutRegistryTest, ACombinationHeldElsewhereIsNotGrabbedAndNeverFires) {
    grabber.heldElsewhere = {ctrlShiftK};
    defaults.setValue(ShortcutRegistry::defaultsKey("pauseCapture"), "Ctrl+Shift+K");
    ShortcutRegistry registry(defaults, grabber);
    registry.registerName("pauseCapture");
    EXPECT_FALSE(registry.isGrabbed("pauseCapture"));
}

TEST_F(ShortcutRegistryTest, TwoNamesOnOneCombinationFireOnlyTheFirst) {
    ShortcutRegistry registry(defaults, grabber);
    registry.registerName("pauseCapture");
    registry.registerName("pickColor");
    registry.setShortcut("pauseCapture", ctrlShiftK);
    registry.setShortcut("pickColor", ctrlShiftK);
    int pause = 0, pick = 0;
    registry.onKeyUp("pauseCapture", [&] { ++pause; });
    registry.onKeyUp("pickColor", [&] { ++pick; });
    grabber.type(ctrlShiftK);
    EXPECT_EQ(pause, 1);
    EXPECT_EQ(pick, 0);
    EXPECT_FALSE(registry.isGrabbed("pickColor"));
}

TEST_F(ShortcutRegistryTest, DestroyingTheRegistryReleasesItsGrabs) {
    {
        ShortcutRegistry registry(defaults, grabber);
        registry.registerName("pickColor");
        registry.setShortcut("pickColor", ctrlAltP);
        EXPECT_EQ(grabber.grabbed.size(), 1);
    }
    EXPECT_TRUE(grabber.grabbed.isEmpty());
}

}  // namespace
}  // namespace stashwell
