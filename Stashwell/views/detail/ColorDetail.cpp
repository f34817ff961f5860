#include "views/detail/ColorDetail.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/ColorSwatch.h"
#include "views/kit/Theme.h"

namespace stashwell {

QList<ColorDetail::Row> ColorDetail::rows(const marrowdeck::ColorValue& color) {
    return {{QStringLiteral("HEX"), QString::fromStdString(color.hexString())},
            {QStringLiteral("RGB"), QString::fromStdString(color.rgbString())},
            {QStringLiteral("HSL"), QString::fromStdString(color.hslString())}};
}

ColorDetail::ColorDetail(const marrowdeck::ColorValue& color, QWidget* parent)
    : QWidget(parent), color_(color) {
    const Theme& theme = Theme::of(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    layout->addWidget(new ColorSwatch(color, swatchSize, this), 0, Qt::AlignLeft);

    auto* table = new QVBoxLayout;
    table->setSpacing(0);
    const QList<Row> all = rows(color);
    for (qsizetype index = 0; index < all.size(); ++index) {
        const Row& row = all[index];
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, 7, 0, 7);
        auto* label = new QLabel(row.label, this);
        label->setTextFormat(Qt::PlainText);
        label->setFont(Theme::font(11, QFont::DemiBold));
        label->setStyleSheet(QStringLiteral("color: %1").arg(theme.secondary().name(QColor::HexArgb)));
        label->setFixedWidth(36);
        line->addWidget(label);
        auto* value = new QLabel(row.value, this);
        value->setObjectName(QStringLiteral("value") + row.label);
        value->setTextFormat(Qt::PlainText);
        value->setFont(Theme::monospacedFont(13));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        line->addWidget(value);
        line->addStretch(1);
        auto* copy = new QToolButton(this);
        copy->setObjectName(QStringLiteral("copy") + row.label);
        copy->setText(QStringLiteral("Copy"));
        copy->setFont(Theme::font(11));
        copy->setAccessibleName(QStringLiteral("Copy ") + row.label);
        applyAdaptiveButtonStyle(*copy);
        connect(copy, &QToolButton::clicked, this, [this, value = row.value] { emit copyRequested(value); });
        line->addWidget(copy);
        table->addLayout(line);
        if (index + 1 < all.size()) {
            auto* divider = new QFrame(this);
            divider->setObjectName(QStringLiteral("divider"));
            divider->setFixedHeight(1);
            divider->setStyleSheet(
                QStringLiteral("background: %1").arg(theme.primaryAt(0.1).name(QColor::HexArgb)));
            table->addWidget(divider);
        }
    }
    layout->addLayout(table);
    layout->addStretch(1);
}

QToolButton* ColorDetail::copyButton(const QString& label) const {
    return findChild<QToolButton*>(QStringLiteral("copy") + label);
}

}  // namespace stashwell
