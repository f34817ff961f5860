#include "views/onboarding/OnboardingPages.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/KeyCaps.h"
#include "foundation/Preferences.h"
#include "palette/OnboardingTour.h"
#include "palette/PaletteShortcuts.h"
#include "platform/Symbols.h"
#include "views/kit/BrandMark.h"
#include "views/kit/PastingUnavailableText.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/SymbolTile.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/kit/ToggleMarkStyle.h"
#include "views/onboarding/KeyCap.h"
#include "views/onboarding/OnboardingView.h"

namespace stashwell {

namespace {

// A shortcut's caps from the palette's table, one key cap each.
QList<KeyRowEntry> capsOf(const QStringList& caps) {
    QList<KeyRowEntry> entries;
    for (const QString& cap : caps) entries.append({cap});
    return entries;
}

constexpr int tileSide = 64;
constexpr int bodyWidth = 480;
// The page's width inside its margins of 60.
constexpr int titleWidth = 640;

// Centred lines wrapped at `width`, the label exactly as tall as they are:
// the page centres its parts at the size they ask for.
QLabel* text(const QString& content, const QFont& font, const QColor& colour, int width, QWidget* parent) {
    QLabel* label = wrappingLabel(parent, content, font, colour);
    label->setAlignment(Qt::AlignHCenter);
    label->setFixedWidth(width);
    label->setFixedHeight(label->heightForWidth(width));
    return label;
}

QLabel* caption(const QString& content, QWidget* parent) {
    return text(content, Theme::captionFont(), Theme::of(*parent).secondary(), bodyWidth, parent);
}

// A state in words after its symbol, both in the state's colour.
QWidget* statusLabel(const QString& content, const QColor& colour, const QString& symbol, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setAccessibleName(content);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* tick = new QLabel(row);
    tick->setPixmap(symbols::icon(symbol, colour).pixmap(16, 16));
    layout->addWidget(tick);
    auto* words = new QLabel(content, row);
    words->setFont(Theme::font(15, QFont::DemiBold));
    setTextColor(*words, colour);
    layout->addWidget(words);
    return row;
}

// "Pasting is on", "Screenshots are set up": a green tick and the words.
QWidget* doneLabel(const QString& content, QWidget* parent) {
    return statusLabel(content, Theme::of(*parent).greenText(), QStringLiteral("checkmark.circle.fill"),
                       parent);
}

QPushButton* largeButton(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    applyProminentButtonStyle(*button, ControlSize::large);
    return button;
}

QWidget* controls(int step, OnboardingView& view, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("stepControls"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    Preferences& preferences = view.preferences();
    switch (std::clamp(step, 0, OnboardingTour::lastStep)) {
        case 0: {
            if (!view.tour().offersVideo()) break;
            auto* watch = new QPushButton(QStringLiteral("Watch How to Use It (1 minute)"), box);
            watch->setObjectName(QStringLiteral("watchVideo"));
            watch->setFlat(true);
            watch->setCursor(Qt::PointingHandCursor);
            setTextColor(*watch, Theme::of(*box).accent());
            QObject::connect(watch, &QPushButton::clicked, &view, &OnboardingView::videoRequested);
            column->addWidget(watch, 0, Qt::AlignHCenter);
            break;
        }
        case 1:
            if (view.tour().pastingAllowed()) {
                column->addWidget(doneLabel(QStringLiteral("Pasting is on"), box), 0, Qt::AlignHCenter);
                break;
            }
            // X11 grants nothing per application: the display offers the
            // extensions or it does not, so there is no "Allow Pasting" to
            // press, only what this display lacks, in the banner's words.
            column->addWidget(statusLabel(QStringLiteral("Pasting is off"), Theme::of(*box).orangeText(),
                                          QStringLiteral("exclamationmark.triangle.fill"), box),
                              0, Qt::AlignHCenter);
            column->addWidget(caption(pastingUnavailableText(), box));
            break;
        case 2: {
            const bool setUp = preferences.get(pref::screenshotImportEnabled) &&
                               preferences.get(pref::trashScreenshotsAfterImport) &&
                               !view.screenshotThumbnailOn();
            if (setUp) {
                column->addWidget(doneLabel(QStringLiteral("Screenshots are set up"), box), 0,
                                  Qt::AlignHCenter);
            } else {
                auto* setUpButton = largeButton(QStringLiteral("Set Up Screenshots"), box);
                setUpButton->setObjectName(QStringLiteral("setUpScreenshots"));
                QObject::connect(setUpButton, &QPushButton::clicked, &view,
                                 &OnboardingView::screenshotSetUpRequested);
                column->addWidget(setUpButton, 0, Qt::AlignHCenter);
            }
            column->addWidget(caption(QStringLiteral("Files go to the Trash after Stashwell keeps its copy. "
                                                     "Change any of this in Settings › Screenshots."),
                                      box));
            break;
        }
        case 3:
            column->addWidget(makeKeyRow({{"Ctrl"}, {"Ctrl"}, {"or hold", true}, {"Ctrl"}, {"V"}}, box), 0,
                              Qt::AlignHCenter);
            break;
        case 4: {
            auto* silent =
                new QCheckBox(QStringLiteral("Silent screenshots, for meetings (no shutter sound)"), box);
            silent->setObjectName(QStringLiteral("silentScreenshots"));
            silent->setFont(Theme::font(13));
            applyToggleMarkStyle(*silent);
            silent->setChecked(preferences.get(pref::silentScreenshots));
            QObject::connect(silent, &QCheckBox::toggled, &preferences,
                             [&preferences](bool on) { preferences.set(pref::silentScreenshots, on); });
            column->addWidget(silent, 0, Qt::AlignHCenter);
            break;
        }
        case 5:
            column->addWidget(
                makeKeyRow(
                    {{"@chrome"}, {"3pm EST"}, {"search", true, 14}, {"Ctrl"}, {"Z"}, {"undo a paste", true}},
                    box),
                0, Qt::AlignHCenter);
            break;
        case 6:
            column->addWidget(
                makeKeyRow(QList<KeyRowEntry>{{keycap::returnKey}, {"join", true, 14}} +
                               capsOf(keyCaps(PaletteShortcut::previousWeek, PaletteShortcut::nextWeek)) +
                               QList<KeyRowEntry>{{"change week", true}},
                           box),
                0, Qt::AlignHCenter);
            break;
        case 7:
            column->addWidget(
                makeKeyRow(capsOf(keyCaps(PaletteShortcut::save)) +
                               QList<KeyRowEntry>{{"save", true, 14}, {"←"}, {"→"}, {"switch tabs", true}},
                           box),
                0, Qt::AlignHCenter);
            break;
        case 8: {
            auto* table = new QWidget(box);
            table->setObjectName(QStringLiteral("keyReminders"));
            auto* grid = new QGridLayout(table);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setHorizontalSpacing(16);
            grid->setVerticalSpacing(6);
            int row = 0;
            for (const KeyReminder& reminder : keyReminders()) {
                auto* keys = new QLabel(reminder.keys, table);
                keys->setTextFormat(Qt::PlainText);
                keys->setFont(Theme::font(13, QFont::DemiBold));
                setTextColor(*keys, Theme::of(*box).primary());
                auto* description = new QLabel(reminder.description, table);
                description->setTextFormat(Qt::PlainText);
                description->setFont(Theme::font(13));
                setTextColor(*description, Theme::of(*box).secondary());
                grid->addWidget(keys, row, 0, Qt::AlignLeft);
                grid->addWidget(description, row, 1, Qt::AlignLeft);
                ++row;
            }
            column->addWidget(table, 0, Qt::AlignHCenter);
            break;
        }
    }
    return box;
}

}  // namespace

OnboardingPageText onboardingPageText(int step) {
    switch (std::clamp(step, 0, OnboardingTour::lastStep)) {
        case 0:
            return {
                {},
                QStringLiteral("You're in. Welcome to Stashwell"),
                // Pasting needs nothing switched on here: the one click the
                // tour asks for is the screenshots' set-up.
                QStringLiteral("Stashwell already keeps what you copy, and one click sets up your "
                               "screenshots. Then double-tap Ctrl in any app to see everything you copy.")};
        case 1:
            // X11 lets every client send keys and watch them once the server
            // offers XTEST and XInput: there is no list to switch Stashwell on in.
            return {QStringLiteral("hand.raised.fill"), QStringLiteral("Stashwell pastes for you"),
                    QStringLiteral(
                        "Stashwell pastes into the app you're using and hears double-tap Ctrl through "
                        "your X11 session; there is nothing to switch on. It never reads your screen.")};
        case 2:
            return {
                QStringLiteral("camera.viewfinder"), QStringLiteral("One click: make screenshots instant"),
                QStringLiteral("Every screenshot (Print Screen) goes straight into Stashwell and onto your "
                               "clipboard, ready to paste. No floating preview, and your screenshot folder "
                               "stays clean.")};
        case 3:
            return {
                QStringLiteral("keyboard"), QStringLiteral("Now try it: double-tap Ctrl"),
                QStringLiteral("Copy anything, then tap Ctrl twice quickly in any app. Stashwell opens with "
                               "your latest copy selected. Press ↩ to paste it, or esc to close.")};
        case 4:
            return {QStringLiteral("pencil.tip.crop.circle"), QStringLiteral("Do more with a screenshot"),
                    QStringLiteral(
                        "Right after Print Screen, press Ctrl+D to draw arrows, boxes, steps or blur on "
                        "it, or Ctrl+Shift+V to paste the text in it. Showing a key or an ID? Click "
                        "Sensitive to blur it. In a terminal, Ctrl+Shift+V pastes the file path for "
                        "Claude Code.")};
        case 5:
            return {QStringLiteral("magnifyingglass"), QStringLiteral("Find anything, undo anything"),
                    QStringLiteral(
                        "Type @ and an app, or a day, to narrow the search: “invoice @chrome tuesday”. "
                        "Type “3pm EST” (or “est now”) to see it in your time zones. Pasted the wrong "
                        "thing? Press Ctrl+Z straight after.")};
        case 6:
            return {QStringLiteral("calendar"), QStringLiteral("Your meetings, one key away"),
                    QStringLiteral(
                        "Connect your Google accounts and the Calendar tab merges the week's meetings "
                        "from all of them into one grid. Press ↩ to join, or click the alert that pops "
                        "up 30 seconds before it starts: Google Meet opens in the right Chrome profile, "
                        "Zoom opens in Zoom.")};
        case 7:
            return {QStringLiteral("star.fill"), QStringLiteral("Save what you paste often"),
                    QStringLiteral(
                        "Press Ctrl+S on anything to keep it in Saved: emails, links, snippets, even "
                        "logins (passwords stay in your keyring). Every Monday, a recap shows your time "
                        "saved and what's worth saving.")};
        default:
            return {QStringLiteral("keyboard"), QStringLiteral("A few keys to remember"),
                    QStringLiteral("You can find these any time in Settings → Guide.")};
    }
}

QColor onboardingTint(int step, const Theme& theme) {
    switch (std::clamp(step, 0, OnboardingTour::lastStep)) {
        case 1:
            return theme.orange();
        case 2:
            return theme.pink();
        case 3:
            return theme.blue();
        case 4:
            return theme.purple();
        case 5:
            return theme.teal();
        case 6:
            return theme.red();
        case 7:
            return theme.yellow();
        case 8:
            return theme.indigo();
        default:
            return theme.accent();
    }
}

const QList<KeyReminder>& keyReminders() {
    static const QList<KeyReminder> reminders{
        {QStringLiteral("↑ ↓"), QStringLiteral("Move through your history")},
        {QStringLiteral("↩"), QStringLiteral("Paste into your app")},
        {QStringLiteral("Ctrl+C"), QStringLiteral("Copy and close")},
        {QStringLiteral("Ctrl+K"), QStringLiteral("Actions: save an image, Contacts to CSV…")},
        {QStringLiteral("Ctrl+Z"), QStringLiteral("Undo a paste, right after it")},
        {QStringLiteral("Shift Shift"), QStringLiteral("Double-tap: pick a color from the screen")},
        {QStringLiteral("Space"), QStringLiteral("Preview")},
    };
    return reminders;
}

QWidget* makeOnboardingPage(int step, OnboardingView& view, QWidget* parent) {
    const OnboardingPageText page = onboardingPageText(step);
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("onboardingPage"));
    widget->setProperty("step", step);
    const Theme& theme = Theme::of(*widget);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(60, 0, 60, 0);
    column->setSpacing(14);
    column->addStretch(1);
    if (page.symbol.isEmpty())
        column->addWidget(new BrandMark(72, widget), 0, Qt::AlignHCenter);
    else
        column->addWidget(new SymbolTile(page.symbol, onboardingTint(step, theme), tileSide, false, widget),
                          0, Qt::AlignHCenter);
    auto* title = text(page.title, Theme::font(24, QFont::DemiBold), theme.primary(), titleWidth, widget);
    title->setObjectName(QStringLiteral("stepTitle"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* body = text(page.body, Theme::font(14), theme.secondary(), bodyWidth, widget);
    body->setObjectName(QStringLiteral("stepBody"));
    column->addWidget(body, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(controls(step, view, widget), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return widget;
}

}  // namespace stashwell
