#pragma once
// The pages of the welcome tour: what each says (its picture, title and
// text) and the page widget with the controls of its step. The texts name
// this desktop's keys: Ctrl where the Mac has Command, Print Screen for its
// screenshot keys.
#include <QColor>
#include <QString>
#include <QWidget>

namespace stashwell {

class OnboardingView;
class Theme;

struct OnboardingPageText {
    // The symbol of the page's tile; empty for the brand mark (the first page).
    QString symbol;
    QString title;
    QString body;
};

// The texts of a step; any step past the last reads as the last.
OnboardingPageText onboardingPageText(int step);
// The colour of a step's tile.
QColor onboardingTint(int step, const Theme& theme);

// The keys and descriptions of the last page's table.
struct KeyReminder {
    QString keys;
    QString description;
};
const QList<KeyReminder>& keyReminders();

// The page of `step`: its picture, title and text and its controls, which
// ask through the tour's view and draw what it knows (pasting allowed, the
// screenshot set-up, the silent-screenshot setting). Built afresh when what
// it draws changes.
QWidget* makeOnboardingPage(int step, OnboardingView& view, QWidget* parent);

}  // namespace stashwell
