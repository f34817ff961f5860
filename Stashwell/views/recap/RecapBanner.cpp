#include "views/recap/RecapBanner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "palette/RecapState.h"
#include "platform/Symbols.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/Theme.h"

namespace stashwell {

RecapBanner::RecapBanner(RecapState& recap, QWidget* parent)
    : NoticeBanner(8, parent),
      recap_(recap),
      symbol_(new QLabel(this)),
      title_(new QLabel(QStringLiteral("Your week"), this)),
      saved_(new QLabel(this)),
      worthSaving_(new QLabel(this)),
      open_(new QPushButton(QStringLiteral("See Recap"), this)),
      dismiss_(new QPushButton(this)) {
    setObjectName(QStringLiteral("recapBanner"));
    row().setContentsMargins(10, 6, 10, 6);
    symbol_->setAccessibleName(QString());  // decorative: the title names the banner
    row().addWidget(symbol_, 0, Qt::AlignVCenter);
    title_->setFont(Theme::font(12, QFont::DemiBold));
    for (QLabel* label : {title_, saved_, worthSaving_}) {
        label->setTextFormat(Qt::PlainText);
        row().addWidget(label, 0, Qt::AlignVCenter);
    }
    for (QLabel* label : {saved_, worthSaving_}) label->setFont(Theme::font(12));
    row().addSpacing(4);
    row().addStretch(1);

    open_->setFont(Theme::font(11));
    open_->setAutoDefault(false);
    connect(open_, &QPushButton::clicked, this, [&recap] { recap.open(); });
    row().addWidget(open_, 0, Qt::AlignVCenter);

    applyAdaptiveButtonStyle(*dismiss_);
    dismiss_->setFixedSize(18, 18);
    dismiss_->setIconSize(QSize(10, 10));
    dismiss_->setToolTip(QStringLiteral("Hide until next week (turn recaps off in Settings → General)"));
    dismiss_->setAccessibleName(QStringLiteral("Dismiss weekly recap"));
    connect(dismiss_, &QPushButton::clicked, this, [&recap] { recap.markSeen(); });
    row().addWidget(dismiss_, 0, Qt::AlignVCenter);

    connect(&recap, &RecapState::recapChanged, this, &RecapBanner::refresh);
    refresh();
    finishSetUp();
}

QString RecapBanner::savedText() const {
    if (!recap_.recap()) return {};
    const std::optional<QString> duration = durationText(recap_.recap()->seconds);
    if (!duration) return {};
    return QStringLiteral("· ") + *duration + QStringLiteral(" saved");
}

QString RecapBanner::worthSavingText() const {
    if (!recap_.recap() || recap_.recap()->suggestions.empty()) return {};
    return QStringLiteral("· ") + QString::number(recap_.recap()->suggestions.size()) +
           QStringLiteral(" worth saving");
}

void RecapBanner::refresh() {
    for (auto [label, text] : {std::pair{saved_, savedText()}, std::pair{worthSaving_, worthSavingText()}}) {
        label->setText(text);
        label->setVisible(!text.isEmpty());
    }
}

QColor RecapBanner::tint(const Theme& theme) const { return theme.green(); }

void RecapBanner::restyle(const Theme& theme) {
    setSymbol(*symbol_, QStringLiteral("chart.bar.fill"), 13, theme.green());
    setTextColor(*title_, theme.primary());
    for (QLabel* label : {saved_, worthSaving_}) setTextColor(*label, theme.secondary());
    dismiss_->setIcon(symbols::icon(QStringLiteral("xmark"), theme.secondary()));
}

}  // namespace stashwell
