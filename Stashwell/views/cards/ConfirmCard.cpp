/*
 * Builds a question card once from its request and leaves the answer to two signals; the card
 * neither closes itself nor runs anything. Layout and texts are fixed in the constructor, while
 * colours and the sign's image are set in restyle(), which runs at the end of construction and
 * again when the palette changes.
 */
#include "views/cards/ConfirmCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/KeyCaps.h"
#include "platform/Symbols.h"
#include "views/kit/KeyHint.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

constexpr int signSide = 22;

}  // namespace

// request_ is declared first and so is initialised first; the labels and the confirm button read
// the stored copy, since the parameter has been moved from by then.
ConfirmCard::ConfirmCard(ConfirmRequest request, QWidget* parent)
    : OverlayCard(cardWidth, parent),
      request_(std::move(request)),
      sign_(new QLabel),
      title_(new QLabel(request_.title)),
      message_(new QLabel(request_.message)),
      cancel_(new QPushButton(QStringLiteral("Cancel"))),
      confirm_(new QPushButton(request_.confirmTitle)) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);

    sign_->setFixedSize(signSide, signSide);
    sign_->setAccessibleName(QString());  // decorative: the title says what is asked
    column->addWidget(sign_, 0, Qt::AlignLeft);

    for (QLabel* label : {title_, message_}) {
        // Plain text keeps markup in a title or message from being interpreted: "<b>" shows as
        // typed.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    title_->setFont(Theme::font(14, QFont::DemiBold));
    title_->setWordWrap(true);
    column->addWidget(title_);
    message_->setFont(Theme::font(12));
    message_->setWordWrap(true);
    column->addWidget(message_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->addStretch(1);
    // Escape reaches the palette's keys first and closes the card the same way.
    cancel_->setToolTip(tooltipWithShortcut(QStringLiteral("Cancel"), {keycap::escape}));
    cancel_->setFont(Theme::font(13));
    buttons->addWidget(cancel_);
    // In a dialog, Return presses the default button. With these flags off, neither button takes
    // that part, not even when focused.
    confirm_->setDefault(false);
    confirm_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    buttons->addWidget(confirm_);
    // The buttons get `content` as their parent only here, when their row joins the column.
    column->addLayout(buttons);
    setContent(content);

    connect(cancel_, &QPushButton::clicked, this, &ConfirmCard::cancelled);
    connect(confirm_, &QPushButton::clicked, this, &ConfirmCard::confirmed);
    restyle();
}

void ConfirmCard::changeEvent(QEvent* event) {
    OverlayCard::changeEvent(event);
    // restyle() sets palettes on child widgets, not on the card, so it does not bring about this
    // event again.
    if (event->type() == QEvent::PaletteChange) restyle();
}

void ConfirmCard::restyle() {
    const Theme& theme = Theme::of(*this);
    // The image is made in device pixels: at ratio 1.5 it is 33 pixels for a side of 22.
    const qreal ratio = devicePixelRatioF();
    // The multicolour warning sign: yellow, as the desktop's warning icons.
    QImage sign = symbols::image(QStringLiteral("exclamationmark.triangle.fill"), qRound(signSide * ratio),
                                 theme.yellow());
    sign.setDevicePixelRatio(ratio);
    sign_->setPixmap(QPixmap::fromImage(sign));

    // One palette copy serves both labels; only WindowText differs between them.
    QPalette text = message_->palette();
    text.setColor(QPalette::WindowText, theme.primary());
    title_->setPalette(text);
    text.setColor(QPalette::WindowText, theme.secondary());
    message_->setPalette(text);

    // The destructive button: prominent, tinted red.
    applyProminentButtonStyle(*confirm_, ControlSize::regular, theme.redFill());
}

}  // namespace stashwell
