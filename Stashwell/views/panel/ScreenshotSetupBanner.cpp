#include "views/panel/ScreenshotSetupBanner.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/Preferences.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/Theme.h"

namespace stashwell {

QString ScreenshotSetupBanner::line() {
    // This desktop takes screenshots with Print Screen.
    return QStringLiteral(
        "Every Print Screen goes straight into Stashwell, ready to paste. No preview, no files left behind.");
}

ScreenshotSetupBanner::ScreenshotSetupBanner(Preferences& preferences, QWidget* parent)
    : NoticeBanner(10, parent),
      symbol_(new QLabel(this)),
      title_(new QLabel(QStringLiteral("Make screenshots instant"), this)),
      line_(new QLabel(this)),
      notNow_(new QPushButton(QStringLiteral("Not Now"), this)) {
    symbol_->setAccessibleName(QString());
    row().addWidget(symbol_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_->setFont(Theme::font(12, QFont::DemiBold));
    title_->setTextFormat(Qt::PlainText);
    line_->setFont(Theme::font(11));
    line_->setTextFormat(Qt::PlainText);
    line_->setAccessibleName(line());
    // One line, cut with an ellipsis where the banner is too narrow.
    line_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line_->setMinimumWidth(0);
    texts->addWidget(title_);
    texts->addWidget(line_);
    row().addLayout(texts, 1);
    // The row's spacing keeps more than the 6 points the buttons need from the text.

    notNow_->setFont(Theme::font(11));
    applyAdaptiveButtonStyle(*notNow_);
    notNow_->setToolTip(QStringLiteral("Hide this. You can set it up later in Settings → Screenshots."));
    connect(notNow_, &QPushButton::clicked, this,
            [&preferences] { preferences.set(pref::screenshotSetupDismissed, true); });
    row().addWidget(notNow_, 0, Qt::AlignVCenter);

    auto* setUp = prominentButton(QStringLiteral("Set Up"), this);
    connect(setUp, &QPushButton::clicked, this, &ScreenshotSetupBanner::setUpRequested);
    row().addWidget(setUp, 0, Qt::AlignVCenter);
    finishSetUp();
    elideLine();
}

QColor ScreenshotSetupBanner::tint(const Theme& theme) const { return theme.pink(); }

void ScreenshotSetupBanner::restyle(const Theme& theme) {
    setSymbol(*symbol_, QStringLiteral("camera.viewfinder"), 16, theme.pink());
    setTextColor(*title_, theme.primary());
    setTextColor(*line_, theme.secondary());
    QPalette palette = notNow_->palette();
    palette.setColor(QPalette::ButtonText, theme.secondary());
    notNow_->setPalette(palette);
}

void ScreenshotSetupBanner::resizeEvent(QResizeEvent* event) {
    NoticeBanner::resizeEvent(event);
    elideLine();
}

void ScreenshotSetupBanner::elideLine() {
    const int width = line_->width() > 0 ? line_->width() : QWIDGETSIZE_MAX;
    line_->setText(QFontMetrics(line_->font()).elidedText(line(), Qt::ElideRight, width));
}

}  // namespace stashwell
