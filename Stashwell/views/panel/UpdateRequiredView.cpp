#include "views/panel/UpdateRequiredView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "palette/PaletteUpdates.h"
#include "platform/Symbols.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

constexpr int messageWidth = 440;  // the sentence's longest line

constexpr double panelCornerRadius = 24;

// The symbol on a blue rounded square.
class UpdateBadge : public QWidget {
public:
    explicit UpdateBadge(QWidget* parent) : QWidget(parent) {
        setFixedSize(64, 64);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::of(*this).blue());
        painter.drawRoundedRect(QRectF(rect()), 16, 16);
        symbols::paint(painter, QRectF(17, 17, 30, 30), QStringLiteral("arrow.down.circle.fill"), Qt::white);
    }
};

}  // namespace

UpdateRequiredView::UpdateRequiredView(PaletteUpdates& updates, QWidget* parent)
    : QWidget(parent), updates_(updates) {
    setObjectName(QStringLiteral("updateRequired"));
    const Theme& theme = Theme::of(*this);
    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(14);
    stack->addStretch(1);
    stack->addWidget(new UpdateBadge(this), 0, Qt::AlignHCenter);

    auto* title = new QLabel(QStringLiteral("Update required"), this);
    title->setFont(Theme::font(24, QFont::DemiBold));
    stack->addWidget(title, 0, Qt::AlignHCenter);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("updateMessage"));
    message_->setTextFormat(Qt::PlainText);  // the service's words, never markup
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignHCenter);
    message_->setFixedWidth(messageWidth);
    message_->setFont(Theme::font(14));
    QPalette secondary = message_->palette();
    secondary.setColor(QPalette::WindowText, theme.secondary());
    message_->setPalette(secondary);
    stack->addWidget(message_, 0, Qt::AlignHCenter);

    stack->addSpacing(6);
    auto* update = new QPushButton(QStringLiteral("Update Stashwell"), this);
    update->setObjectName(QStringLiteral("updateButton"));
    update->setDefault(true);
    applyProminentButtonStyle(*update, ControlSize::large);
    connect(update, &QPushButton::clicked, this, [this] { updates_.openDownloadPage(); });
    stack->addWidget(update, 0, Qt::AlignHCenter);

    auto* note = new QLabel(QStringLiteral("Your history and saved items stay as they are."), this);
    note->setFont(Theme::captionFont());
    note->setPalette(secondary);
    stack->addWidget(note, 0, Qt::AlignHCenter);
    stack->addStretch(1);

    updates.observe(this, [this] { refresh(); });
    refresh();
}

QString UpdateRequiredView::message() const { return message_->text(); }

void UpdateRequiredView::refresh() {
    const bool blocked = updates_.isBlocked();
    message_->setText(updates_.message());
    // A centring layout asks a wrapping label for its height at the layout's
    // whole width, which cuts the lines that wrap at the label's own width.
    message_->setMinimumHeight(message_->heightForWidth(messageWidth));
    setVisible(blocked);
    if (blocked) raise();
}

void UpdateRequiredView::paintEvent(QPaintEvent*) {
    // Hides everything beneath, within the panel's rounded edge.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor cover = Theme::of(*this).solidPanel();
    cover.setAlphaF(0.97);
    painter.setBrush(cover);
    painter.drawRoundedRect(QRectF(rect()), panelCornerRadius, panelCornerRadius);
}

}  // namespace stashwell
