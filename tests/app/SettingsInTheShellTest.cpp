// The settings pages on the launched shell: what the user changes in the
// settings window takes effect in the running program.
#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ShellFixture.h"
#include "foundation/HistoryDate.h"
#include "services/HistoryUpkeep.h"
#include "views/panel/PaletteView.h"
#include "views/settings/ApplicationPicker.h"
#include "views/settings/ClipboardSettings.h"
#include "views/settings/PrivacySettings.h"
#include "views/settings/SettingsPanel.h"
#include "views/settings/ShortcutRecorder.h"

using namespace stashwell;
using testsupport::ShellFixture;

namespace {

// The history's database file and its log, as bytes.
QByteArray historyBytes(const ShellFixture& f) {
    QByteArray bytes;
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile file(f.dataFolder() + "/history.sqlite" + suffix);
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    return bytes;
}

}  // namespace

TEST(SettingsInTheShellTest, AShortcutTheRetentionAndAnExclusionChangedInTheWindowTakeEffect) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    f.model().openSettings(SettingsSection::general);
    const std::unique_ptr<PaletteView> shown(f.delegate->makePaletteView(nullptr));
    PaletteView& view = *shown;
    auto* panel = qobject_cast<SettingsPanel*>(view.surfaceWidget());
    ASSERT_TRUE(panel);

    // A shortcut recorded on the General page opens the palette.
    auto* recorder = panel->page()->findChild<ShortcutRecorder*>(shortcutName::openPalette);
    ASSERT_TRUE(recorder);
    const QKeyCombination keys(Qt::ControlModifier | Qt::AltModifier, Qt::Key_J);
    recorder->field()->setKeySequence(QKeySequence(keys));
    emit recorder->field()->editingFinished();
    f.fake.keyGrabber->type(keys);
    f.settle();
    EXPECT_TRUE(f.panel().isVisible());

    // Keeping one day of history prunes what is older, a second later.
    panel->sidebarRow(SettingsSection::clipboard)->click();
    auto* clipboard = qobject_cast<ClipboardSettings*>(panel->page());
    ASSERT_TRUE(clipboard);
    f.repository().recordItem(marrowdeck::ClipboardItem::textItem(
        "three days old", std::nullopt, std::nullopt, historyDate(f.clock.now().addDays(-3))));
    f.repository().recordItem(
        marrowdeck::ClipboardItem::textItem("fresh", std::nullopt, std::nullopt, historyDate(f.clock.now())));
    const int oneDay = clipboard->keepFor()->findText("1 day");
    clipboard->keepFor()->setCurrentIndex(oneDay);
    emit clipboard->keepFor()->activated(oneDay);
    f.settle(1.1);
    ASSERT_EQ(f.items().size(), 1u);
    EXPECT_EQ(f.items()[0].text, std::optional<std::string>("fresh"));
    EXPECT_FALSE(historyBytes(f).contains("three days old"));  // compacted after the prune

    // Copies from an application added to the exclusions are not recorded.
    f.fake.desktopApps->installed = {{"slack", "Slack", {}, {}}, {"firefox-esr", "Firefox ESR", {}, {}}};
    clipboard->addButton()->click();
    ASSERT_TRUE(clipboard->picker());
    clipboard->picker()->list()->item(0)->setSelected(true);
    clipboard->picker()->accept();
    f.fake.workspace->front = RunningApplication{7, "slack", "Slack", "Slack", 3};
    f.pasteboard.copyTextFromElsewhere("copied in slack");
    f.settle();
    f.fake.workspace->front = RunningApplication{8, "firefox-esr", "Firefox ESR", "firefox-esr", 4};
    f.pasteboard.copyTextFromElsewhere("copied in firefox");
    f.settle();
    ASSERT_EQ(f.items().size(), 2u);
    EXPECT_EQ(f.items()[0].text, std::optional<std::string>("copied in firefox"));
}

TEST(SettingsInTheShellTest, DeletingEverythingFromThePrivacyPageLeavesNoTextInTheHistoryFile) {
    ShellFixture f;
    ASSERT_TRUE(f.launch());
    for (int i = 0; i < 120; ++i)
        f.repository().recordItem(marrowdeck::ClipboardItem::textItem(
            "xylophone secret " + std::to_string(i), std::nullopt, std::nullopt, historyDate(f.clock.now())));
    ASSERT_TRUE(historyBytes(f).contains("xylophone secret"));
    f.model().openSettings(SettingsSection::privacy);
    const std::unique_ptr<PaletteView> shown(f.delegate->makePaletteView(nullptr));
    PaletteView& view = *shown;
    auto* privacy =
        qobject_cast<PrivacySettings*>(qobject_cast<SettingsPanel*>(view.surfaceWidget())->page());
    ASSERT_TRUE(privacy);
    f.fake.dialogs->confirmAnswer = true;
    privacy->deleteButton()->click();
    ASSERT_TRUE(f.waitFor([&] { return !f.delegate->upkeep()->isClearing(); }));
    f.settle();
    EXPECT_EQ(f.repository().itemCount(), 0);
    EXPECT_EQ(privacy->countLabel()->text(), "0");
    EXPECT_FALSE(historyBytes(f).contains("xylophone"));
}
