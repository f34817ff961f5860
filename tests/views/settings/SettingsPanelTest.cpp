#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "palette/SettingsState.h"
#include "support/qt/SettingsRig.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/panel/PaletteView.h"
#include "views/settings/GuidePage.h"
#include "views/settings/SettingsPanel.h"

using namespace stashwell;
using palettetest::SettingsRig;

TEST(SettingsPanelTest, TheSidebarListsEverySectionAndTheRowOfTheShownOneIsChecked) {
    SettingsRig f;
    f.model().openSettings(SettingsSection::privacy);
    SettingsPanel panel(f.model().settings(), f.services());
    PaletteView::connectSettings(panel, f.model());
    for (SettingsSection section : allSettingsSections) {
        SCOPED_TRACE(rawValue(section).toStdString());
        QAbstractButton* row = panel.sidebarRow(section);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->accessibleName(), title(section));
        EXPECT_EQ(row->isChecked(), section == SettingsSection::privacy);
    }
    EXPECT_EQ(panel.page()->objectName(), "privacySettings");
}

TEST(SettingsPanelTest, AClickAnywhereInARowShowsItsSectionOnAFreshPage) {
    SettingsRig f;
    SettingsPanel panel(f.model().settings(), f.services());
    PaletteView::connectSettings(panel, f.model());
    panel.resize(760, 480);
    panel.show();
    QWidget* general = panel.page();
    EXPECT_EQ(general->objectName(), "generalSettings");
    QAbstractButton* clipboard = panel.sidebarRow(SettingsSection::clipboard);
    // The empty right part of the row.
    QTest::mouseClick(clipboard, Qt::LeftButton, {}, QPoint(clipboard->width() - 4, clipboard->height() / 2));
    EXPECT_EQ(f.model().settings().section(), SettingsSection::clipboard);
    EXPECT_EQ(panel.page()->objectName(), "clipboardSettings");
    EXPECT_TRUE(panel.sidebarRow(SettingsSection::clipboard)->isChecked());
    EXPECT_FALSE(panel.sidebarRow(SettingsSection::general)->isChecked());
    panel.sidebarRow(SettingsSection::general)->click();
    EXPECT_NE(panel.page(), general);  // built afresh
    // A click on the row already shown keeps it shown as the selected one.
    QTest::mouseClick(panel.sidebarRow(SettingsSection::general), Qt::LeftButton);
    EXPECT_TRUE(panel.sidebarRow(SettingsSection::general)->isChecked());
    EXPECT_EQ(f.model().settings().section(), SettingsSection::general);
}

TEST(SettingsPanelTest, TheBackButtonClosesTheOverlayAndTheNextOpeningShowsTheLastSection) {
    SettingsRig f;
    f.model().openSettings(SettingsSection::about);
    PaletteView view(f.model(), f.viewServices());
    auto* panel = qobject_cast<SettingsPanel*>(view.surfaceWidget());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->backButton()->accessibleName(), "Back to clipboard");
    panel->backButton()->click();
    EXPECT_FALSE(f.model().overlay());
    f.model().openSettings();
    panel = qobject_cast<SettingsPanel*>(view.surfaceWidget());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->page()->objectName(), "aboutSettings");
}

TEST(SettingsPanelTest, BuiltAloneThePanelReportsTheBackButtonAndTheGuidesButtons) {
    SettingsRig f;
    f.model().openSettings(SettingsSection::guide);
    SettingsPanel panel(f.model().settings(), f.services());
    QStringList asked;
    QObject::connect(&panel, &SettingsPanel::closeRequested, [&] { asked << "close"; });
    QObject::connect(&panel, &SettingsPanel::videoRequested, [&] { asked << "video"; });
    QObject::connect(&panel, &SettingsPanel::tourRequested, [&] { asked << "tour"; });
    auto* guide = qobject_cast<GuidePage*>(panel.page());
    ASSERT_TRUE(guide);
    guide->watchButton()->click();
    guide->replayButton()->click();
    panel.backButton()->click();
    EXPECT_EQ(asked, QStringList({"video", "tour", "close"}));
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::settings) << "the panel closes nothing itself";
}

TEST(SettingsPanelTest, WithoutAServiceTheGuideOffersNoVideo) {
    SettingsRig f;
    f.model().openSettings(SettingsSection::guide);
    SettingsServices services = f.services();
    services.serviceConfigured = [] { return false; };
    SettingsPanel panel(f.model().settings(), services);
    auto* guide = qobject_cast<GuidePage*>(panel.page());
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->watchButton()->isHidden());
    EXPECT_FALSE(guide->replayButton()->isHidden());
}

TEST(SettingsPanelTest, TheGuideShowsTheMarkupsHowToHandedOverWithTheServices) {
    SettingsRig f;
    f.model().openSettings(SettingsSection::guide);
    SettingsServices services = f.services();
    QList<QWidget*> made;
    services.markupGuide = [&](QWidget* parent) {
        made << new QWidget(parent);
        return made.last();
    };
    SettingsPanel panel(f.model().settings(), services);
    auto* guide = qobject_cast<GuidePage*>(panel.page());
    ASSERT_TRUE(guide);
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(guide->isAncestorOf(made.first()));
}

TEST(SettingsPanelTest, EscapeAndCtrlCommaCloseCtrlWHidesAndPlainKeysReachThePage) {
    SettingsRig f;
    for (const char* closing : {"escape", "ctrl+,"}) {
        f.model().openSettings();
        EXPECT_TRUE(f.palette.press(closing, palettetest::KeyFocus::textField));
        EXPECT_FALSE(f.model().overlay()) << closing;
    }
    f.model().openSettings();
    EXPECT_FALSE(f.palette.press("a", palettetest::KeyFocus::textField));
    EXPECT_TRUE(f.palette.press("ctrl+w"));
    EXPECT_EQ(f.palette.commandNames().last(), "hide");
}

// One look on every page, whichever page made its controls: the panel's font
// throughout, buttons with room around their text (a menu's arrow kept
// clear of it), and the palette's thin bars, which keep clear of the
// panel's rounded corner, in place of the desktop's scroll bars.
// What a page must look like in the panel: Inter throughout, the one button
// style with room around its text, the thin scroll bars.
namespace {
void expectOneLook(const SettingsPanel& panel) {
    const QWidget* page = panel.page();
    ASSERT_TRUE(page);
    const auto named = [](const QWidget* widget) {
        QString text = widget->accessibleName();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
        return QString::fromLatin1(widget->metaObject()->className()) + " \"" + text + "\"";
    };
    for (const QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&panel)) continue;
        if (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
            qobject_cast<const QLabel*>(widget)) {
            EXPECT_EQ(widget->font().family(), "Inter") << named(widget).toStdString();
        }
    }
    for (const QPushButton* button : page->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(&panel) || button->isFlat() || button->text().isEmpty()) continue;
        EXPECT_FALSE(button->styleSheet().isEmpty()) << "a desktop button: " << named(button).toStdString();
        const QFontMetrics metrics(button->font());
        EXPECT_GE(button->sizeHint().width() - metrics.horizontalAdvance(button->text()), 2 * 11)
            << "no room beside the text of " << named(button).toStdString();
        EXPECT_GE(button->sizeHint().height() - metrics.height(), 2 * 4)
            << "no room above and below the text of " << named(button).toStdString();
    }
    for (const QToolButton* button : page->findChildren<QToolButton*>()) {
        if (!button->isVisibleTo(&panel) || !button->menu() || button->text().isEmpty()) continue;
        // The text, then room, then the arrow, then room again.
        const QFontMetrics metrics(button->font());
        EXPECT_GE(button->sizeHint().width() - metrics.horizontalAdvance(button->text()), 38)
            << "the arrow is jammed against the text of " << named(button).toStdString();
    }
    for (const QScrollBar* bar : page->findChildren<QScrollBar*>()) {
        EXPECT_EQ(bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar),
                  OverlayScrollBars::thickness);
        EXPECT_TRUE(bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar))
            << "a desktop scroll bar beside the page";
    }
}
}  // namespace

// Each page, whether Settings open on it or move to it from another.
TEST(SettingsPanelTest, EveryPageHasOneFontOneButtonStyleAndOneScrollBar) {
    SettingsRig f;
    SettingsPanel panel(f.model().settings(), f.services());
    PaletteView::connectSettings(panel, f.model());
    panel.resize(760, 480);
    panel.show();
    for (SettingsSection section : allSettingsSections) {
        SCOPED_TRACE(rawValue(section).toStdString());
        f.model().settings().setSection(section);
        expectOneLook(panel);

        SettingsRig opened;
        opened.model().settings().setSection(section);
        SettingsPanel openedOnIt(opened.model().settings(), opened.services());
        openedOnIt.resize(760, 480);
        openedOnIt.show();
        SCOPED_TRACE("opened on it");
        expectOneLook(openedOnIt);
    }
}
