#include "views/palette/RenameCard.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "palette/PaletteModel.h"
#include "palette/PaletteText.h"
#include "views/palette/PaletteKeyForwarder.h"
#include "views/palette/Theme.h"

namespace stashwell {

namespace {

bool renamingItem(const PaletteModel& model) {
    return model.overlay() && model.overlay()->kind() == PaletteOverlay::renameItem;
}

}  // namespace

RenameCard::RenameCard(PaletteModel& model, QWidget* parent)
    : OverlayCard(cardWidth, parent),
      model_(model),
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
    (new PaletteKeyForwarder(model_, KeyFocus::textField, field_))->watch(*field_);

    hint_->setTextFormat(Qt::PlainText);
    hint_->setFont(Theme::captionFont());
    hint_->setWordWrap(true);
    column->addWidget(hint_);
    setContent(content);

    connect(field_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.renameDraft().setText(text); });
    connect(&model_.renameDraft(), &CardText::textChanged, this, &RenameCard::refresh);
    connect(&model_, &PaletteModel::overlayChanged, this, &RenameCard::refresh);
    refresh();
    restyle();
}

QString RenameCard::title(const PaletteModel& model) {
    return renamingItem(model) ? QStringLiteral("Rename Item") : QStringLiteral("Rename Folder");
}

QString RenameCard::placeholder(const PaletteModel& model) {
    if (!renamingItem(model)) return QStringLiteral("Folder name");
    const marrowdeck::ClipboardItem* item = model.overlay()->item();
    if (!item || item->isImage() || !item->text || item->text->empty()) return QStringLiteral("Name");
    return paletteText::firstGraphemes(QString::fromStdString(*item->text), placeholderLength);
}

QString RenameCard::hint(const PaletteModel& model) {
    return renamingItem(model) ? QStringLiteral(
                                     "Shown in the list instead of the content, and found by search. "
                                     "Leave empty to remove. ↵ to save · esc to cancel")
                               : QStringLiteral("↵ to save · esc to cancel");
}

void RenameCard::refresh() {
    title_->setText(title(model_));
    field_->setPlaceholderText(placeholder(model_));
    hint_->setText(hint(model_));
    // Only a change from elsewhere is written back: the cursor stays put
    // while the user types.
    if (const QString& text = model_.renameDraft().text(); field_->text() != text) field_->setText(text);
    updateGeometry();
}

void RenameCard::showEvent(QShowEvent* event) {
    OverlayCard::showEvent(event);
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
    QPalette field = field_->palette();
    field.setColor(QPalette::Text, theme.primary());
    field.setColor(QPalette::PlaceholderText, theme.tertiary());
    field_->setPalette(field);
}

}  // namespace stashwell
