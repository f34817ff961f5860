#include "views/panel/NoticeBanners.h"

#include <QVBoxLayout>

#include "foundation/Preferences.h"
#include "palette/PaletteStatus.h"
#include "palette/RecapState.h"
#include "views/kit/FadeTransition.h"
#include "views/panel/AccessibilityBanner.h"
#include "views/panel/ScreenshotSetupBanner.h"

namespace stashwell {

NoticeBanners::NoticeBanners(const PaletteStatus& status, const RecapState& recap, Preferences& preferences,
                             QWidget* parent)
    : QWidget(parent),
      status_(status),
      recap_(recap),
      accessibility_(new AccessibilityBanner(this)),
      screenshotSetup_(new ScreenshotSetupBanner(preferences, this)),
      fadeMilliseconds_(defaultFadeMilliseconds) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(accessibility_);
    layout->addWidget(screenshotSetup_);
    accessibility_->hide();
    screenshotSetup_->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(accessibility_, &AccessibilityBanner::allowRequested, this,
            &NoticeBanners::accessibilityRequested);
    connect(screenshotSetup_, &ScreenshotSetupBanner::setUpRequested, this,
            &NoticeBanners::screenshotSetUpRequested);
    connect(&status_, &PaletteStatus::accessibilityTrustedChanged, this, &NoticeBanners::refresh);
    connect(&status_, &PaletteStatus::screenshotThumbnailOnChanged, this, &NoticeBanners::refresh);
    connect(&recap_, &RecapState::bannerVisibleChanged, this, &NoticeBanners::refresh);
    // The screenshot offer also follows the settings it checks.
    connect(&preferences, &Preferences::changed, this, &NoticeBanners::refresh);

    // The first state shows without a transition.
    const int fade = fadeMilliseconds_;
    fadeMilliseconds_ = 0;
    refresh();
    fadeMilliseconds_ = fade;
}

NoticeBanners::Notice NoticeBanners::noticeFor(const PaletteStatus& status, const RecapState& recap) {
    if (!status.accessibilityTrusted()) return Notice::accessibility;
    if (status.needsScreenshotSetup()) return Notice::screenshotSetup;
    if (recap.bannerVisible()) return Notice::recap;
    return Notice::none;
}

QWidget* NoticeBanners::banner(Notice notice) const {
    switch (notice) {
        case Notice::accessibility:
            return accessibility_;
        case Notice::screenshotSetup:
            return screenshotSetup_;
        case Notice::recap:
            return recapBanner_;
        case Notice::none:
            break;
    }
    return nullptr;
}

void NoticeBanners::setRecapBanner(QWidget* banner) {
    if (recapBanner_) recapBanner_->deleteLater();
    recapBanner_ = banner;
    if (banner) {
        banner->setParent(this);
        static_cast<QVBoxLayout*>(layout())->addWidget(banner);
        banner->setVisible(shown_ == Notice::recap);
    }
    updateMargins();
}

void NoticeBanners::refresh() {
    const Notice next = noticeFor(status_, recap_);
    if (next == shown_) return;
    // The Accessibility request comes and goes at once; the others fade.
    if (QWidget* leaving = banner(shown_)) {
        if (shown_ == Notice::accessibility)
            fadeOut(*leaving, 0);
        else
            fadeOut(*leaving, fadeMilliseconds_, [this] { updateMargins(); });
    }
    shown_ = next;
    if (QWidget* entering = banner(next))
        fadeIn(*entering, next == Notice::accessibility ? 0 : fadeMilliseconds_);
    updateMargins();
}

void NoticeBanners::updateMargins() {
    // Padding only around a banner, so that an empty slot takes no space.
    bool any = false;
    for (const Notice notice : {Notice::accessibility, Notice::screenshotSetup, Notice::recap})
        if (QWidget* widget = banner(notice); widget && !widget->isHidden()) any = true;
    layout()->setContentsMargins(any ? 14 : 0, 0, any ? 14 : 0, any ? 10 : 0);
    updateGeometry();
}

}  // namespace stashwell
