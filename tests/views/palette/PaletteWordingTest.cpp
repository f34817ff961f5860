#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "platform/AccessibilityTrust.h"
#include "support/qt/PaletteFixture.h"
#include "views/kit/PastingUnavailableText.h"
#include "views/onboarding/OnboardingPages.h"
#include "views/panel/AccessibilityBanner.h"
#include "views/panel/PaletteView.h"

namespace stashwell {
namespace {

using palettetest::PaletteFixture;

// Words of the Mac that mean nothing on this desktop.
QStringList macWords(const QString& text) {
    QStringList found;
    for (const QString& word :
         {QStringLiteral("⌘"), QStringLiteral("⇧"), QStringLiteral("⌥"), QStringLiteral("⌃"),
          QStringLiteral("com.apple"), QStringLiteral("Keychain"), QStringLiteral("Finder"),
          QStringLiteral("Apple"), QStringLiteral("Reminders app"), QStringLiteral("all your devices"),
          QStringLiteral("Bring in your"), QStringLiteral("Accessibility"),
          // The Mac's screenshots land on its Desktop; here they go to a folder.
          QStringLiteral("Desktop clutter"), QStringLiteral("Desktop stays clean")})
        if (text.contains(word)) found << word;
    return found;
}

// Everything a person reads or hears of the widgets shown: texts, tooltips,
// placeholders and accessible names.
QStringList shownTexts(const QWidget& root) {
    QStringList texts;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
        if (const auto* field = qobject_cast<const QLineEdit*>(widget)) texts << field->placeholderText();
    }
    texts.removeAll(QString());
    return texts;
}

TEST(PaletteWordingTest, ThePaletteSpeaksThisDesktopsKeys) {
    struct Case {
        const char* name;
        std::function<void(PaletteFixture&)> arrange;
    };
    std::vector<Case> cases = {
        {"all", [](PaletteFixture& f) { f.addText("one"); }},
        {"a reminder's deletion",
         [](PaletteFixture& f) {
             f.grantReminders();
             const QString id = *f.reminders.add("Buy milk");
             f.settle();
             f.model().search().setScope(PaletteScope::reminders);
             f.model().remindersTab().confirmDelete(id);
         }},
        {"a display without the extensions to paste",
         [](PaletteFixture& f) {
             f.desktop.trusted = false;
             f.show();
         }},
        {"an item's actions",
         [](PaletteFixture& f) {
             f.addText("one");
             f.model().search().reload(true);
             f.model().actionsCard().open();
         }},
    };
    for (const PaletteScope scope :
         {PaletteScope::all, PaletteScope::screenshots, PaletteScope::text, PaletteScope::reminders,
          PaletteScope::saved, PaletteScope::images, PaletteScope::folders, PaletteScope::calendar})
        cases.push_back({"a scope", [scope](PaletteFixture& f) { f.model().search().setScope(scope); }});
    for (int step = 0; step <= 8; ++step)
        cases.push_back({"the tour", [step](PaletteFixture& f) {
                             f.model().showOnboarding();
                             for (int next = 0; next < step; ++next) f.model().nextOnboardingStep();
                         }});
    for (const Case& c : cases) {
        PaletteFixture f;
        c.arrange(f);
        PaletteView view(f.model(), f.viewServices());
        view.setCardFadeMilliseconds(0);
        view.show();
        for (const QString& text : shownTexts(view))
            EXPECT_TRUE(macWords(text).isEmpty()) << c.name << ": " << text.toStdString();
    }
}

// A display without XTEST and XInput: wherever the palette or the tour would
// promise the keys or pasting, it says what the display lacks, in the
// banner's words, and promises nothing it can't do.
TEST(PaletteWordingTest, ADisplayWithoutTheExtensionsIsToldInTheBannersWords) {
    const QString banner = pastingUnavailableText();
    EXPECT_EQ(AccessibilityBanner::message(), banner);
    EXPECT_TRUE(banner.startsWith(AccessibilityTrust::lackingText()));
    const struct {
        const char* name;
        std::function<void(PaletteFixture&)> arrange;
        QString said;
    } cases[] = {
        {"the empty list", [](PaletteFixture&) {},
         AccessibilityTrust::lackingText() +
             ", so open Stashwell from its tray menu or by starting it again."},
        {"the tour's pasting page",
         [](PaletteFixture& f) {
             f.model().showOnboarding();
             f.model().nextOnboardingStep();
         },
         banner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaletteFixture f;
        f.desktop.trusted = false;
        f.show();
        c.arrange(f);
        PaletteView view(f.model(), f.viewServices());
        view.setCardFadeMilliseconds(0);
        view.show();
        const QStringList texts = shownTexts(view);
        EXPECT_FALSE(texts.filter(c.said).isEmpty()) << texts.join(" | ").toStdString();
        for (const char* promise : {"double-tapping", "Log in to an X11", "allow Accessibility"})
            EXPECT_TRUE(texts.filter(promise).isEmpty()) << promise;
    }
}

// The tour's pictures and words: no Command key, and no first "click" where
// this desktop needs none (X11 lets Stashwell paste without a permission).
TEST(PaletteWordingTest, TheTourPromisesOnlyTheClicksThereAre) {
    for (int step = 0; step <= 8; ++step) {
        const OnboardingPageText page = onboardingPageText(step);
        EXPECT_NE(page.symbol, "command") << step;
        EXPECT_TRUE(macWords(page.title + page.body).isEmpty()) << step;
        EXPECT_FALSE(page.title.startsWith("Click")) << step;
    }
    EXPECT_FALSE(onboardingPageText(0).body.contains("Two quick clicks"));
    // Pasting needs no click here: the one click is the screenshots' set-up.
    EXPECT_FALSE(onboardingPageText(0).body.contains("One quick click and you're set up"));
    EXPECT_TRUE(onboardingPageText(0).body.contains("one click sets up your screenshots"));
}

}  // namespace
}  // namespace stashwell
