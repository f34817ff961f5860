#include "views/palette/AccessibilityBanner.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "foundation/KeyCaps.h"
#include "views/kit/KeyHint.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {
constexpr int maxLines = 2;
}  // namespace

QString AccessibilityBanner::message() {
    // Nothing is allowed per application on X11: the display offers the
    // extensions or it does not.
    return QStringLiteral(
               "This display doesn't offer XTEST and XInput 2.1, so Stashwell can't paste for you "
               "or open with double-tap ") +
           keycap::control + QStringLiteral(" or ") + keyHintText({keycap::control, QStringLiteral("V")}) +
           QLatin1Char('.');
}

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
