#pragma once
// The palette's notice slot, under the scope chips: at most one banner, the
// first that applies of the Accessibility request, the screenshot set-up
// offer and the weekly recap. The slot takes no space when none applies.
// It draws the palette's status and the recap's banner state; the banners'
// buttons report what the user asks (accessibilityRequested,
// screenshotSetUpRequested), which whoever builds the slot carries out.
#include <QWidget>

namespace stashwell {

class AccessibilityBanner;
class PaletteStatus;
class Preferences;
class RecapState;
class ScreenshotSetupBanner;

class NoticeBanners : public QWidget {
    Q_OBJECT

public:
    enum class Notice { none, accessibility, screenshotSetup, recap };

    // The screenshot offer follows the settings it checks.
    NoticeBanners(const PaletteStatus& status, const RecapState& recap, Preferences& preferences,
                  QWidget* parent = nullptr);

    // Which notice applies now.
    static Notice noticeFor(const PaletteStatus& status, const RecapState& recap);
    // The notice the slot shows (or is fading in).
    Notice shown() const { return shown_; }

    // The weekly recap's banner, which the slot shows when the recap applies.
    void setRecapBanner(QWidget* banner);
    QWidget* banner(Notice notice) const;

    // The length of the fade of the screenshot and recap banners; 0 makes
    // every change take effect at once.
    void setFadeMilliseconds(int milliseconds) { fadeMilliseconds_ = milliseconds; }

signals:
    // The Accessibility banner's request for the permission.
    void accessibilityRequested();
    // The screenshot offer's "Set Up".
    void screenshotSetUpRequested();

private:
    void refresh();
    void updateMargins();

    const PaletteStatus& status_;
    const RecapState& recap_;
    AccessibilityBanner* accessibility_;
    ScreenshotSetupBanner* screenshotSetup_;
    QWidget* recapBanner_ = nullptr;
    Notice shown_ = Notice::none;
    int fadeMilliseconds_;
};

}  // namespace stashwell
