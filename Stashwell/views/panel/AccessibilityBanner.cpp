#include "views/panel/AccessibilityBanner.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "views/kit/PastingUnavailableText.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {
constexpr int maxLines = 2;
}  // namespace

QString AccessibilityBanner::message() { return pastingUnavailableText(); }

AccessibilityBanner::AccessibilityBanner(QWidget* parent)
    : NoticeBanner(8, parent), symbol_(new QLabel(this)), text_(new QLabel(message(), this)) {
    symbol_->setAccessibleName(QString());
    row().addWidget(symbol_, 0, Qt::AlignVCenter);

    text_->setFont(Theme::font(11.5));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setMaximumHeight(QFontMetrics(text_->font()).lineSpacing() * maxLines);
    text_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    row().addWidget(text_, 1, Qt::AlignVCenter);

    auto* how = prominentButton(QStringLiteral("Show How"), this);
    how->setToolTip(QStringLiteral("What this display lacks, and what to do"));
    connect(how, &QPushButton::clicked, this, &AccessibilityBanner::allowRequested);
    row().addWidget(how, 0, Qt::AlignVCenter);
    finishSetUp();
}

QColor AccessibilityBanner::tint(const Theme& theme) const { return theme.orange(); }

void AccessibilityBanner::restyle(const Theme& theme) {
    setSymbol(*symbol_, QStringLiteral("hand.raised.fill"), 14, theme.orange());
    setTextColor(*text_, theme.secondary());
}

}  // namespace stashwell
