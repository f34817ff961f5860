#include "views/settings/GuidePage.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSet>

#include "support/qt/PaletteFixture.h"
#include "views/markup/MarkupGuide.h"
#include "views/settings/GuideContent.h"

namespace stashwell {
namespace {

using palettetest::PaletteFixture;

// The markup's how-to, as the application hands it to the settings.
QWidget* markupGuide(QWidget* parent) { return new MarkupGuide(4, parent); }

TEST(GuidePageTest, TheTableHoldsSevenSectionsOfUniqueKeys) {
    QStringList titles;
    QList<int> sizes;
    for (const GuideSection& section : guideSections()) {
        titles << section.title;
        sizes << int(section.rows.size());
        QSet<QString> keys;
        for (const GuideRow& row : section.rows) {
            EXPECT_FALSE(keys.contains(row.key)) << row.key.toStdString();
            keys.insert(row.key);
            EXPECT_FALSE(row.description.isEmpty());
            EXPECT_FALSE(row.key.contains(QStringLiteral("⌘"))) << "this desktop's key names";
        }
    }
    EXPECT_EQ(titles, QStringList({"Open and close", "Find and paste", "Organize", "Reminders", "Screenshots",
                                   "Calendar", "Weekly recap"}));
    EXPECT_EQ(sizes, QList<int>({3, 13, 8, 4, 9, 9, 3}));
}

TEST(GuidePageTest, ThePageShowsTheMarkupGuideThenEverySectionInOrder) {
    PaletteFixture f;
    GuidePage page(markupGuide);
    page.resize(569, 426);
    page.show();
    EXPECT_TRUE(page.findChild<MarkupGuide*>());
    EXPECT_EQ(page.findChildren<QLabel*>("guideSectionHeader").size(), 8);
    QStringList shown;
    for (const QWidget* group : page.findChildren<QWidget*>("guideSection")) shown << group->accessibleName();
    EXPECT_EQ(shown.size(), 7);
    EXPECT_EQ(shown.first(), "Open and close");
    // "↩" has a row in two sections, each in its own.
    int returns = 0;
    for (const QWidget* row : page.findChildren<QWidget*>("guideRow"))
        if (row->accessibleName().startsWith(QStringLiteral("↩: "))) ++returns;
    EXPECT_EQ(returns, 2);
    for (const QLabel* key : page.findChildren<QLabel*>("guideKey")) {
        EXPECT_EQ(key->width(), GuidePage::keyColumnWidth) << "long keys wrap in the key column";
        EXPECT_TRUE(key->wordWrap());
    }
}

TEST(GuidePageTest, WithoutTheMarkupsHowToTheTableFollowsTheButtons) {
    PaletteFixture f;
    GuidePage page({});
    EXPECT_FALSE(page.findChild<MarkupGuide*>());
    EXPECT_EQ(page.findChildren<QLabel*>("guideSectionHeader").size(), 7) << "no header over the markup's";
    EXPECT_EQ(page.findChildren<QWidget*>("guideSection").size(), 7);
}

TEST(GuidePageTest, TheButtonsOpenTheVideoAndTheTourFromItsStart) {
    PaletteFixture f;
    f.show();
    f.model().openSettings(SettingsSection::guide);
    GuidePage page(markupGuide);
    QObject::connect(&page, &GuidePage::videoRequested, &f.model(), &PaletteModel::showVideo);
    QObject::connect(&page, &GuidePage::tourRequested, &f.model(), &PaletteModel::showOnboarding);
    page.watchButton()->click();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::video);
    EXPECT_FALSE(f.model().onboarding().videoReturnsToTour()) << "opened from the guide, not the tour";
    EXPECT_TRUE(f.press("escape"));
    EXPECT_FALSE(f.model().overlay());

    f.model().onboarding().setStep(5);
    f.model().openSettings();
    page.replayButton()->click();
    EXPECT_EQ(f.model().overlay(), PaletteOverlay::onboarding);
    EXPECT_EQ(f.model().onboarding().step(), 0);
    EXPECT_EQ(f.model().settings().section(), SettingsSection::guide);
}

}  // namespace
}  // namespace stashwell
