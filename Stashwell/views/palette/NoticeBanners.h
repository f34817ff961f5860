#pragma once
// The palette's notice slot, under the scope chips: at most one banner, the
// first that applies of the Accessibility request, the screenshot set-up
// offer and the weekly recap. The slot takes no space when none applies.
#include <QWidget>

namespace stashwell {

class AccessibilityBanner;
class PaletteModel;
class Preferences;
class ScreenshotSetupBanner;

class NoticeBanners : public QWidget {
    Q_OBJECT

public:
    enum class Notice { none, accessibility, screenshotSetup, recap };

    // The screenshot offer follows the settings it checks.
    NoticeBanners(PaletteModel& model, Preferences& preferences, QWidget* parent = nullptr);

    // Which notice applies to the model now.
    static Notice noticeFor(const PaletteModel& model);
    // The notice the slot shows (or is fading in).
    Notice shown() const { return shown_; }

    // The weekly recap's banner, which the slot shows when the recap applies.
    void setRecapBanner(QWidget* banner);
    QWidget* banner(Notice notice) const;

    // The length of the fade of the screenshot and recap banners; 0 makes
    // every change take effect at once.
    void setFadeMilliseconds(int milliseconds) { fadeMilliseconds_ = milliseconds; }

private:
    void refresh();
    void updateMargins();

    PaletteModel& model_;
    AccessibilityBanner* accessibility_;
    ScreenshotSetupBanner* screenshotSetup_;
    QWidget* recap_ = nullptr;
    Notice shown_ = Notice::none;
    int fadeMilliseconds_;
};

}  // namespace stashwell
