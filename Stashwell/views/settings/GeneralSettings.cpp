#include "views/settings/GeneralSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/Log.h"
#include "foundation/Preferences.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Clock.h"
#include "platform/LoginItem.h"
#include "platform/Symbols.h"
#include "views/kit/SegmentedPicker.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/settings/ConverterZonesEditor.h"
#include "views/settings/SettingsForm.h"
#include "views/settings/ShortcutRecorder.h"

namespace stashwell {

namespace {

QString optionTitle(PasteTrigger trigger) {
    switch (trigger) {
        case PasteTrigger::holdCommandV:
            return QStringLiteral("Hold Ctrl+V to open, tap Ctrl+V to paste normally");
        case PasteTrigger::commandV:
            return QStringLiteral("Ctrl+V always opens Stashwell");
        case PasteTrigger::shortcutOnly:
            return QStringLiteral("Only the palette shortcut");
    }
    return {};
}

QString explanation(PasteTrigger trigger) {
    switch (trigger) {
        case PasteTrigger::holdCommandV:
            return QStringLiteral(
                "Tap Ctrl+V to paste as usual. Hold it for a moment to open Stashwell. Inside Stashwell, "
                "Ctrl+V pastes the selected item.");
        case PasteTrigger::commandV:
            return QStringLiteral(
                "Every Ctrl+V opens Stashwell with your latest copy selected. Press Ctrl+V again or Enter to "
                "paste it.");
        case PasteTrigger::shortcutOnly:
            return QStringLiteral("Ctrl+V works exactly as your desktop normally does.");
    }
    return {};
}

// A line of text after a symbol, in one colour.
QWidget* symbolLine(const QString& symbol, const QString& text, const QColor& color, const QFont& font,
                    QWidget* parent) {
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* icon = new QLabel(line);
    icon->setPixmap(symbols::icon(symbol, color).pixmap(QSize(12, 12), line->devicePixelRatioF()));
    row->addWidget(icon);
    auto* label = new QLabel(text, line);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    setTextColor(*label, color);
    row->addWidget(label, 1);
    line->setAccessibleName(text);
    return line;
}

}  // namespace

GeneralSettings::GeneralSettings(const SettingsServices& services, QWidget* parent)
    : SettingsPage(services, QStringLiteral("generalSettings"), QStringLiteral("generalForm"), parent) {
    Preferences& prefs = services_.preferences;
    const Theme& theme = Theme::of(*this);
    SettingsForm* form = this->form();
    QWidget* content = this->content();

    // Open Stashwell.
    SettingsGroup* open = form->addSection(QStringLiteral("Open Stashwell"));
    open->addRow(boundToggle(prefs, pref::doubleCommandEnabled,
                             QStringLiteral("Double-tap Ctrl to open Stashwell"), content));
    open->addRow(labelledRow(QStringLiteral("Extra shortcut (optional):"),
                             new ShortcutRecorder(services_.shortcuts, shortcutName::openPalette,
                                                  QStringLiteral("Extra shortcut"), content),
                             content));
    open->addRow(boundToggle(prefs, pref::doubleShiftColorPicker,
                             QStringLiteral("Double-tap Shift to pick a color from the screen"), content));
    open->addRow(labelledRow(QStringLiteral("Color picker shortcut (optional):"),
                             new ShortcutRecorder(services_.shortcuts, shortcutName::pickColor,
                                                  QStringLiteral("Color picker shortcut"), content),
                             content));
    pasteTrigger_ = new QComboBox(content);
    pasteTrigger_->setObjectName(pref::pasteTrigger.key);
    pasteTrigger_->setAccessibleName(QStringLiteral("Ctrl+V behaviour"));
    for (PasteTrigger trigger : allPasteTriggers)
        pasteTrigger_->addItem(optionTitle(trigger), rawValue(trigger));
    auto* triggerBlock = new QWidget(content);
    auto* triggerColumn = new QVBoxLayout(triggerBlock);
    triggerColumn->setContentsMargins(0, 0, 0, 0);
    triggerColumn->setSpacing(4);
    triggerColumn->addWidget(labelledRow(QStringLiteral("Ctrl+V behaviour:"), pasteTrigger_, triggerBlock));
    explanation_ = settingsCaption({}, triggerBlock);
    explanation_->setObjectName(QStringLiteral("triggerExplanation"));
    triggerColumn->addWidget(explanation_);
    warning_ = symbolLine(QStringLiteral("exclamationmark.triangle"),
                          QStringLiteral("Double-tap Ctrl and Ctrl+V handling need keyboard access."),
                          theme.orangeText(), Theme::captionFont(), triggerBlock);
    warning_->setObjectName(QStringLiteral("accessWarning"));
    triggerColumn->addWidget(warning_);
    open->addRow(triggerBlock);
    const auto showTrigger = [this, &prefs] {
        const PasteTrigger trigger = prefs.get(pref::pasteTrigger);
        pasteTrigger_->setCurrentIndex(pasteTrigger_->findData(rawValue(trigger)));
        explanation_->setText(explanation(trigger));
        showTrust();
    };
    connect(pasteTrigger_, &QComboBox::activated, this, [this, &prefs](int index) {
        if (const auto trigger = pasteTriggerFromRaw(pasteTrigger_->itemData(index).toString()))
            prefs.set(pref::pasteTrigger, *trigger);
    });
    prefs.subscribe(pref::pasteTrigger, this, [showTrigger](PasteTrigger) { showTrigger(); });
    prefs.subscribe(pref::doubleCommandEnabled, this, [this](bool) { showTrust(); });

    // Pasting.
    SettingsGroup* pasting = form->addSection(QStringLiteral("Pasting"));
    pasting->addRow(boundToggle(prefs, pref::autoPaste,
                                QStringLiteral("Paste automatically into the app you were using"), content));
    pasting->addRow(withCaption(
        boundToggle(prefs, pref::undoPaste, QStringLiteral("Ctrl+Z right after a paste undoes it"), content),
        QStringLiteral("Puts back exactly what was there, including in a terminal, where a paste normally "
                       "can't be undone. In browsers and apps like Slack, Ctrl+Z works as usual."),
        content));
    pasting->addRow(withCaption(
        boundToggle(prefs, pref::terminalImagePaths,
                    QStringLiteral("In a terminal, Ctrl+Shift+V on a picture pastes its file path"), content),
        QStringLiteral("So Claude Code and other command-line tools can read screenshots. Works in GNOME "
                       "Terminal, Konsole, kitty, Alacritty, WezTerm and others; the picture stays on your "
                       "clipboard for every other app."),
        content));
    auto* trustRow = new QWidget(content);
    auto* trustLayout = new QHBoxLayout(trustRow);
    trustLayout->setContentsMargins(0, 0, 0, 0);
    trustLayout->addWidget(new QLabel(QStringLiteral("Keyboard access"), trustRow));
    trustLayout->addStretch(1);
    allowed_ = symbolLine(QStringLiteral("checkmark.circle.fill"), QStringLiteral("Allowed"),
                          theme.greenText(), Theme::rowTitleFont(), trustRow);
    allowed_->setObjectName(QStringLiteral("accessAllowed"));
    trustLayout->addWidget(allowed_);
    // Nothing is allowed per application here: the display offers the
    // extensions or it does not, as the caption below says.
    missing_ = symbolLine(QStringLiteral("exclamationmark.triangle.fill"),
                          QStringLiteral("Not offered by this display"), theme.orangeText(),
                          Theme::rowTitleFont(), trustRow);
    missing_->setObjectName(QStringLiteral("accessMissing"));
    trustLayout->addWidget(missing_);
    pasting->addRow(trustRow);
    pasting->addRow(settingsCaption(
        QStringLiteral(
            "Stashwell sends Ctrl+V to the app you were in through the X server's XTEST extension "
            "and hears the double tap through XInput2. Some apps and secure fields block synthetic "
            "paste; Stashwell then leaves the item on your clipboard."),
        content));

    // Time converter.
    SettingsGroup* converter = form->addSection(
        QStringLiteral("Time converter"),
        QStringLiteral("Type a time in the search box, like “3pm EST”, “2pm dublin” or “3pm”, or ask for the "
                       "time now (“est now”, “time in tokyo”), to see it in your local time and these zones. "
                       "Any city works too."));
    converter->addRow(new ConverterZonesEditor(prefs, content));

    // App.
    SettingsGroup* app = form->addSection(QStringLiteral("App"));
    app->addRow(withCaption(
        boundToggle(prefs, pref::weeklyRecap, QStringLiteral("Show a weekly recap on Mondays"), content),
        QStringLiteral(
            "Time saved, your most-used copies, and things you keep copying that are worth saving. "
            "Click the time saved in the footer to see it any time."),
        content));
    launchAtLogin_ = new QCheckBox(QStringLiteral("Launch Stashwell at login"), content);
    launchAtLogin_->setObjectName(QStringLiteral("launchAtLogin"));
    launchAtLogin_->setAccessibleName(launchAtLogin_->text());
    launchAtLogin_->setChecked(services_.loginItem.isEnabled());
    connect(launchAtLogin_, &QCheckBox::toggled, this, &GeneralSettings::applyLaunchAtLogin);
    app->addRow(launchAtLogin_);
    QStringList appearances;
    for (AppearancePreference appearance : allAppearancePreferences) {
        QString title = rawValue(appearance);
        title[0] = title[0].toUpper();
        appearances << title;
    }
    appearance_ = new SegmentedPicker(appearances, content);
    appearance_->setObjectName(pref::appearance.key);
    appearance_->setAccessibleName(QStringLiteral("Appearance"));
    const auto showAppearance = [this](AppearancePreference value) {
        for (int i = 0; i < int(allAppearancePreferences.size()); ++i)
            if (allAppearancePreferences[std::size_t(i)] == value) appearance_->setSelectedIndex(i);
    };
    showAppearance(prefs.get(pref::appearance));
    connect(appearance_, &SegmentedPicker::segmentChosen, this, [&prefs](int index) {
        prefs.set(pref::appearance, allAppearancePreferences[std::size_t(index)]);
    });
    prefs.subscribe(pref::appearance, this, showAppearance);
    app->addRow(labelledRow(QStringLiteral("Appearance:"), appearance_, content));

    trusted_ = services_.accessibility.isTrusted();
    showTrigger();
    trustTimer_ = services_.clock.every(trustRefreshSeconds, [this] { refreshTrust(); });
}

GeneralSettings::~GeneralSettings() = default;

void GeneralSettings::refreshTrust() {
    trusted_ = services_.accessibility.isTrusted();
    showTrust();
}

void GeneralSettings::showTrust() {
    const Preferences& prefs = services_.preferences;
    const bool needsAccess =
        prefs.get(pref::pasteTrigger) != PasteTrigger::shortcutOnly || prefs.get(pref::doubleCommandEnabled);
    warning_->setVisible(!trusted_ && needsAccess);
    allowed_->setVisible(trusted_);
    missing_->setVisible(!trusted_);
}

void GeneralSettings::applyLaunchAtLogin(bool on) {
    const Result<void> written = services_.loginItem.setEnabled(on);
    if (written) return;
    logWarning(logSettings, QStringLiteral("couldn't change the login item: ") + written.error().reason);
    // The toggle shows what the system will do.
    const QSignalBlocker quiet(launchAtLogin_);
    launchAtLogin_->setChecked(services_.loginItem.isEnabled());
}

}  // namespace stashwell
