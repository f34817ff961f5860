#include "views/palette/NoticeBanners.h"

#include <QVBoxLayout>

#include "foundation/Preferences.h"
#include "palette/PaletteModel.h"
#include "views/palette/AccessibilityBanner.h"
#include "views/palette/FadeTransition.h"
#include "views/palette/ScreenshotSetupBanner.h"

namespace stashwell {

NoticeBanners::NoticeBanners(PaletteModel& model, Preferences& preferences, QWidget* parent)
    : QWidget(parent),
      model_(model),
      accessibility_(new AccessibilityBanner(this)),
      screenshotSetup_(new ScreenshotSetupBanner(model, preferences, this)),
      fadeMilliseconds_(defaultFadeMilliseconds) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(accessibility_);
    layout->addWidget(screenshotSetup_);
    accessibility_->hide();
    screenshotSetup_->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(accessibility_, &AccessibilityBanner::allowRequested, this,
            [this] { model_.send(command::RequestAccessibility{}); });
    connect(&model, &PaletteModel::accessibilityTrustedChanged, this, &NoticeBanners::refresh);
    connect(&model, &PaletteModel::screenshotThumbnailOnChanged, this, &NoticeBanners::refresh);
    connect(&model.recapState(), &RecapState::bannerVisibleChanged, this, &NoticeBanners::refresh);
    // The screenshot offer also follows the settings it checks.
    connect(&preferences, &Preferences::changed, this, &NoticeBanners::refresh);

    // The first state shows without a transition.
    const int fade = fadeMilliseconds_;
    fadeMilliseconds_ = 0;
    refresh();
    fadeMilliseconds_ = fade;
}

NoticeBanners::Notice NoticeBanners::noticeFor(const PaletteModel& model) {
    if (!model.accessibilityTrusted()) return Notice::accessibility;
    if (model.needsScreenshotSetup()) return Notice::screenshotSetup;
    if (model.recapState().bannerVisible()) return Notice::recap;
    return Notice::none;
}

QWidget* NoticeBanners::banner(Notice notice) const {
    switch (notice) {
        case Notice::accessibility:
            return accessibility_;
        case Notice::screenshotSetup:
            return screenshotSetup_;
        case Notice::recap:
            return recap_;
        case Notice::none:
            break;
    }
    return nullptr;
}

void NoticeBanners::setRecapBanner(QWidget* banner) {
    if (recap_) recap_->deleteLater();
    recap_ = banner;
    if (banner) {
        banner->setParent(this);
        static_cast<QVBoxLayout*>(layout())->addWidget(banner);
        banner->setVisible(shown_ == Notice::recap);
    }
    updateMargins();
}

void NoticeBanners::refresh() {
    const Notice next = noticeFor(model_);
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
