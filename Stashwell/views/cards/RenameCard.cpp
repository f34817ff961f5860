/*
 * Keeps a one-line field and a shared CardText in step. Typing goes from the field to the text,
 * and a change of the text comes back through refresh(), which also renews the title, placeholder
 * and hint. Those three depend only on what is renamed, an item or a folder, and come from static
 * functions. Saving and cancelling have no signal here, because the field's keys go to a
 * forwarder.
 */
#include "views/cards/RenameCard.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "foundation/KeyCaps.h"
#include "palette/CardText.h"
#include "palette/PaletteText.h"
#include "views/kit/Theme.h"

namespace stashwell {

// The card keeps a reference to `text`, which has to outlive it. Until setRenamed() is called with
// an item, the card shows the wording for a folder.
RenameCard::RenameCard(CardText& text, const PaletteKeys& keys, QWidget* parent)
    : OverlayCard(cardWidth, parent),
      text_(text),
      title_(new QLabel),
      field_(new QLineEdit),
      hint_(new QLabel) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);

    title_->setTextFormat(Qt::PlainText);
    title_->setFont(Theme::font(14, QFont::DemiBold));
    column->addWidget(title_);

    field_->setFont(Theme::font(13));
    field_->setClearButtonEnabled(false);
    field_->setAccessibleName(QStringLiteral("Name"));
    column->addWidget(field_);
    (new PaletteKeyForwarder(keys, KeyFocus::textField, field_))->watch(*field_);

    hint_->setTextFormat(Qt::PlainText);
    hint_->setFont(Theme::captionFont());
    hint_->setWordWrap(true);
    column->addWidget(hint_);
    setContent(content);

    // textEdited fires for the user's edits but not for setText(), so what refresh() writes into
    // the field does not come back as an edit.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& typed) { text_.setText(typed); });
    connect(&text_, &CardText::textChanged, this, &RenameCard::refresh);
    refresh();
    restyle();
}

void RenameCard::setRenamed(const Renamed& renamed) {
    renamed_ = renamed;
    refresh();
}

QString RenameCard::title(const Renamed& renamed) {
    return renamed ? QStringLiteral("Rename Item") : QStringLiteral("Rename Folder");
}

QString RenameCard::placeholder(const Renamed& renamed) {
    if (!renamed) return QStringLiteral("Folder name");
    // The order matters: the text is looked into only once it is known to exist. An image, a
    // missing text and an empty one share the general placeholder.
    if (renamed->isImage() || !renamed->text || renamed->text->empty()) return QStringLiteral("Name");
    // The field shows one line: each line break of the text reads as a space.
    QString shown = paletteText::firstGraphemes(QString::fromStdString(*renamed->text), placeholderLength);
    // The pair goes first and as a unit, so "a\r\nb" becomes "a b" with a single space. The text
    // was cut to its length before this step.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : shown)
        if (paletteText::isLineBreak(c)) c = u' ';
    return shown;
}

// The keys are named for both cases; only an item gets the sentence about search and about
// removing the name by leaving it empty.
QString RenameCard::hint(const Renamed& renamed) {
    const QString keys =
        keycap::returnKey + QStringLiteral(" to save · ") + keycap::escape + QStringLiteral(" to cancel");
    return renamed ? QStringLiteral(
                         "Shown in the list instead of the content, and found by search. "
                         "Leave empty to remove. ") +
                         keys
                   : keys;
}

void RenameCard::refresh() {
    title_->setText(title(renamed_));
    field_->setPlaceholderText(placeholder(renamed_));
    hint_->setText(hint(renamed_));
    // Only a change from elsewhere is written back: the cursor stays put
    // while the user types.
    if (const QString& text = text_.text(); field_->text() != text) field_->setText(text);
    // The hint wraps and is longer for an item than for a folder, so the height the card wants can
    // change with it.
    updateGeometry();
}

void RenameCard::showEvent(QShowEvent* event) {
    OverlayCard::showEvent(event);
    // Done on every show, so typing and the watched keys work at once.
    field_->setFocus(Qt::OtherFocusReason);
}

void RenameCard::changeEvent(QEvent* event) {
    OverlayCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) restyle();
}

void RenameCard::restyle() {
    const Theme& theme = Theme::of(*this);
    QPalette text = title_->palette();
    text.setColor(QPalette::WindowText, theme.primary());
    title_->setPalette(text);
    text.setColor(QPalette::WindowText, theme.secondary());
    hint_->setPalette(text);
    // Typed text and placeholder are drawn from separate palette roles, so both need the theme's
    // colour.
    QPalette field = field_->palette();
    field.setColor(QPalette::Text, theme.primary());
    field.setColor(QPalette::PlaceholderText, theme.placeholder());
    field_->setPalette(field);
}

}  // namespace stashwell
