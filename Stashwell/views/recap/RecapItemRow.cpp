#include "views/recap/RecapItemRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "palette/AppIcons.h"
#include "palette/RecapState.h"
#include "platform/Symbols.h"
#include "views/kit/ElidedLabel.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

RecapItemRow::RecapItemRow(const WeeklyRecap::UsedItem& used, const std::optional<QString>& subtitle,
                           QWidget* trailing, AppIcons& icons, const Theme& theme, QWidget* parent)
    : QWidget(parent), icon_(new QLabel(this)), text_(new ElidedLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(8);

    std::optional<QString> bundleID;
    if (used.item.sourceBundleID) bundleID = QString::fromStdString(*used.item.sourceBundleID);
    const qreal ratio = devicePixelRatioF();
    if (const std::optional<QPixmap> icon = icons.forBundleID(bundleID)) {
        QPixmap scaled =
            icon->scaled(QSize(iconSide, iconSide) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        icon_->setPixmap(scaled);
        showsAppIcon_ = true;
    } else {
        QImage symbol =
            symbols::image(QStringLiteral("doc.on.clipboard"), qRound(11 * ratio), theme.secondary());
        symbol.setDevicePixelRatio(ratio);
        icon_->setPixmap(QPixmap::fromImage(symbol));
    }
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setFixedSize(iconSide, iconSide);
    icon_->setAccessibleName(QString());  // decorative: the text names the row
    row->addWidget(icon_, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    text_->setFont(Theme::font(12.5));
    text_->setText(RecapState::shownText(used.item));
    text_->setColor(theme.primary());
    texts->addWidget(text_);
    if (subtitle) {
        auto* line = new QLabel(*subtitle, this);
        line->setTextFormat(Qt::PlainText);
        line->setFont(Theme::font(10.5));
        setTextColor(*line, theme.secondary());
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    row->addSpacing(6);
    trailing->setParent(this);
    row->addWidget(trailing, 0, Qt::AlignVCenter);
    setAccessibleName(text());
}

QString RecapItemRow::text() const { return text_->text(); }

void RecapItemRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(shape, Theme::of(*this).primaryAt(0.04));
}

}  // namespace stashwell
