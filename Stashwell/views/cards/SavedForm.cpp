/*
 * Edits the draft that a SavedItemCard holds. An edit copies the draft, changes one part and sets
 * it again; when the card reports a change, refresh() puts the whole draft back into the controls.
 * Comparing before setting, together with refreshing_, keeps that circle from feeding itself. An
 * absent draft means closed: the card hides, and the next draft starts with the password masked
 * and the focus chosen anew. Saving and cancelling leave the form as signals.
 */
#include "views/cards/SavedForm.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "palette/PaletteText.h"
#include "palette/SavedItemCard.h"
#include "platform/Symbols.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/CardSurface.h"
#include "views/kit/ConcealedLineEdit.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/ProminentButtonStyle.h"
#include "views/kit/SavedKindStyle.h"
#include "views/kit/SegmentedPicker.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

using marrowdeck::SavedKind;

namespace {

QLabel* caption(const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(parent, Theme::font(11, QFont::Medium));
    label->setText(text);
    return label;
}

// A caption above its control, 4 pt apart.
QWidget* block(QLabel* title, QLayout* control, QWidget* parent) {
    // Adding them to this widget's layout moves the caption and the control under it, so hiding
    // the block hides both.
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(title);
    layout->addLayout(control);
    return widget;
}

QHBoxLayout* fieldRow() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    return row;
}

QToolButton* smallButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    applyAdaptiveButtonStyle(*button);
    button->setIconSize(QSize(14, 14));
    // Without a focus policy, a click on the button leaves the focus in the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

}  // namespace

// A snippet leaves the switch by its break and shares the last return with a value outside the
// enum. There is no default case, so a compiler can warn about a kind that is not handled.
// valueCaption() and valuePlaceholder() follow the same pattern.
QString SavedForm::labelPlaceholder(SavedKind kind) {
    switch (kind) {
        case SavedKind::email:
            return QStringLiteral("Work email");
        case SavedKind::link:
            return QStringLiteral("Stripe dashboard");
        case SavedKind::credential:
            return QStringLiteral("Google Workspace");
        case SavedKind::snippet:
            break;
    }
    return QStringLiteral("Email sign-off");
}

QString SavedForm::valueCaption(SavedKind kind) {
    switch (kind) {
        case SavedKind::email:
            return QStringLiteral("Email address");
        case SavedKind::link:
            return QStringLiteral("URL");
        case SavedKind::credential:
            // refresh() hides the value block for a credential, so no caption is needed.
            return {};
        case SavedKind::snippet:
            break;
    }
    return QStringLiteral("Text");
}

QString SavedForm::valuePlaceholder(SavedKind kind) {
    switch (kind) {
        case SavedKind::email:
            return QStringLiteral("name@company.com");
        case SavedKind::link:
            return QStringLiteral("https://");
        case SavedKind::credential:
            return {};
        case SavedKind::snippet:
            break;
    }
    return QStringLiteral("Kind regards, …");
}

// An existing ID marks an edit of a stored item; refresh() uses the same test to choose between
// "Update" and "Save".
QString SavedForm::heading(const SavedDraft& draft) {
    return draft.existingID ? QStringLiteral("Edit ") + savedkind::title(draft.kind)
                            : QStringLiteral("New Saved Item");
}

SavedForm::Field SavedForm::initialFocus(const SavedDraft& draft) {
    // The raw text counts: a password of spaces is a password.
    if (draft.kind == SavedKind::credential) return draft.secret.isEmpty() ? Field::secret : Field::title;
    return draft.value.isEmpty() ? Field::value : Field::title;
}

// The form keeps a reference to `card`, which has to outlive it.
SavedForm::SavedForm(SavedItemCard& card, const PaletteKeys& keys, QWidget* parent)
    : QWidget(parent), savedItem_(card) {
    // The controls come first, because refresh() touches nearly all of them, and it runs both from
    // the signals and directly below. With no draft yet, that first run just hides the card.
    buildCard(keys);
    connect(&savedItem_, &SavedItemCard::draftChanged, this, &SavedForm::refresh);
    connect(&savedItem_, &SavedItemCard::committingChanged, this, &SavedForm::refresh);
    refresh();
}

void SavedForm::buildCard(const PaletteKeys& keys) {
    const Theme& theme = Theme::of(*this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* centred = new QHBoxLayout;
    // Stretches on all four sides keep the card in the middle when the form is larger than it.
    outer->addStretch();
    outer->addLayout(centred);
    outer->addStretch();

    card_ = new CardSurface(18, this);
    card_->setFixedWidth(cardWidth);
    // The shadow goes on the form, which the backdrop sizes to the card: on
    // the card it would be cut at the form's edges.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.25f));
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 10);
    setGraphicsEffect(shadow);
    centred->addStretch();
    centred->addWidget(card_);
    centred->addStretch();

    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);

    heading_ = new QLabel(card_);
    heading_->setObjectName(QStringLiteral("heading"));
    heading_->setTextFormat(Qt::PlainText);
    heading_->setFont(Theme::font(15, QFont::DemiBold));
    column->addWidget(heading_);

    // The kind picker: one segment per kind, the chosen one raised.
    QStringList kindTitles;
    QStringList kindSymbols;
    // Segments are added in the order of allSavedKinds, so an index means the same kind on both
    // sides. The segmentChosen handler and refresh() both rely on this.
    for (const SavedKind kind : marrowdeck::allSavedKinds) {
        kindTitles << savedkind::title(kind);
        kindSymbols << savedkind::symbol(kind);
    }
    kinds_ = new SegmentedPicker(kindTitles, kindSymbols, card_);
    kinds_->setAccessibleName(QStringLiteral("Type"));
    kinds_->fillWidth();
    for (int i = 0; i < kinds_->count(); ++i) {
        QAbstractButton* segment = kinds_->segment(i);
        // The name is built from the kind's raw value, not its displayed title. fromUtf8() gets a
        // bare pointer here and reads up to a terminating zero, so the raw value has to end in
        // one.
        segment->setObjectName(
            QStringLiteral("kind-") +
            QString::fromUtf8(marrowdeck::rawValue(marrowdeck::allSavedKinds[std::size_t(i)]).data()));
        segment->setFont(Theme::font(12));
    }
    connect(kinds_, &SegmentedPicker::segmentChosen, this,
            [this](int index) { writeKind(marrowdeck::allSavedKinds[std::size_t(index)]); });
    column->addWidget(kinds_);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(10);
    column->addLayout(fields);
    // One forwarder serves all four fields and belongs to the form.
    auto* forwarder = new PaletteKeyForwarder(keys, KeyFocus::textField, this);

    titleField_ = new QLineEdit(card_);
    titleField_->setObjectName(QStringLiteral("titleField"));
    auto* titleRow = fieldRow();
    titleRow->addWidget(titleField_);
    auto* titleCaption = caption(QStringLiteral("Label (optional)"), card_);
    fields->addWidget(block(titleCaption, titleRow, card_));

    usernameField_ = new QLineEdit(card_);
    usernameField_->setObjectName(QStringLiteral("usernameField"));
    usernameField_->setPlaceholderText(QStringLiteral("you@example.com"));
    auto* usernameRow = fieldRow();
    usernameRow->addWidget(usernameField_);
    auto* usernameCaption = caption(QStringLiteral("Username or email"), card_);
    // Kept as a member so that refresh() can show or hide caption and field together; the password
    // and value blocks are kept for the same reason.
    usernameBlock_ = block(usernameCaption, usernameRow, card_);
    fields->addWidget(usernameBlock_);

    secretField_ = new ConcealedLineEdit(card_);
    secretField_->setObjectName(QStringLiteral("secretField"));
    secretField_->setPlaceholderText(QStringLiteral("Password"));
    auto* pasteSecret = smallButton(card_);
    pasteSecret->setObjectName(QStringLiteral("pasteSecret"));
    eyeButton_ = smallButton(card_);
    eyeButton_->setObjectName(QStringLiteral("eye"));
    auto* secretRow = fieldRow();
    secretRow->addWidget(secretField_);
    secretRow->addWidget(pasteSecret);
    secretRow->addWidget(eyeButton_);
    auto* secretCaption = caption(QStringLiteral("Password"), card_);
    secretBlock_ = block(secretCaption, secretRow, card_);
    fields->addWidget(secretBlock_);

    valueField_ = new QPlainTextEdit(card_);
    valueField_->setObjectName(QStringLiteral("valueField"));
    // Tab moves on to the next control instead of being typed into the text.
    valueField_->setTabChangesFocus(true);
    valueField_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    OverlayScrollBars::apply(*valueField_);
    auto* pasteValue = smallButton(card_);
    pasteValue->setObjectName(QStringLiteral("pasteValue"));
    auto* valueRow = fieldRow();
    valueRow->addWidget(valueField_);
    valueRow->addWidget(pasteValue);
    valueCaption_ = caption(QString(), card_);
    valueBlock_ = block(valueCaption_, valueRow, card_);
    fields->addWidget(valueBlock_);

    for (QLabel* label : {titleCaption, usernameCaption, secretCaption, valueCaption_})
        setTextColor(*label, theme.secondary());
    for (QToolButton* paste : {pasteSecret, pasteValue}) {
        paste->setIcon(symbols::icon(QStringLiteral("doc.on.clipboard"), theme.secondary()));
        paste->setToolTip(QStringLiteral("Paste from clipboard"));
        paste->setAccessibleName(QStringLiteral("Paste from clipboard"));
    }
    // Pasting goes into the draft, not straight into the widget; the field receives the text when
    // refresh() runs.
    connect(pasteSecret, &QToolButton::clicked, this, [this] { pasteInto(Field::secret); });
    connect(pasteValue, &QToolButton::clicked, this, [this] { pasteInto(Field::value); });
    connect(eyeButton_, &QToolButton::clicked, this, &SavedForm::toggleSecret);

    // QLineEdit::textEdited reports only what the user does, so the setText() calls in refresh()
    // do not write the draft again. The three one-line fields therefore need no guard.
    connect(titleField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { write(Field::title, text); });
    connect(usernameField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { write(Field::username, text); });
    connect(secretField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { write(Field::secret, text); });
    // QPlainTextEdit has no signal for user edits alone: textChanged also fires when refresh()
    // fills the field. The height is fitted either way, but the draft is written only when
    // refreshing_ is off.
    connect(valueField_, &QPlainTextEdit::textChanged, this, [this] {
        fitValueHeight();
        if (!refreshing_) write(Field::value, valueField_->toPlainText());
    });
    // Return in a one-line field submits, as the save button does; a draft
    // that cannot be stored is refused.
    for (QLineEdit* field : {titleField_, usernameField_, static_cast<QLineEdit*>(secretField_)})
        connect(field, &QLineEdit::returnPressed, this, &SavedForm::commitRequested);

    // Ctrl+Return and Escape are the palette's, in every field; the value
    // field's own Return handling comes after.
    valueField_->installEventFilter(this);
    // Qt runs the event filter installed last first, so this loop has to stay after the
    // installation above for the forwarder to see a key before eventFilter() does. The font set
    // here is also the one fitValueHeight() measures with.
    for (QWidget* field : {static_cast<QWidget*>(titleField_), static_cast<QWidget*>(usernameField_),
                           static_cast<QWidget*>(secretField_), static_cast<QWidget*>(valueField_)}) {
        field->setFont(Theme::font(13));
        forwarder->watch(*field);
    }

    // The note under a credential's fields.
    credentialNote_ = new QWidget(card_);
    credentialNote_->setObjectName(QStringLiteral("credentialNote"));
    auto* note = new QHBoxLayout(credentialNote_);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(6);
    auto* lock = new QLabel(credentialNote_);
    lock->setPixmap(symbols::icon(QStringLiteral("lock.fill"), theme.secondary()).pixmap(11, 11));
    auto* noteText =
        new QLabel(QStringLiteral("Saved in your keyring, never in Stashwell's history."), credentialNote_);
    noteText->setTextFormat(Qt::PlainText);
    noteText->setFont(Theme::font(11));
    noteText->setWordWrap(true);
    setTextColor(*noteText, theme.secondary());
    note->addWidget(lock, 0, Qt::AlignTop);
    note->addWidget(noteText, 1);
    column->addWidget(credentialNote_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), card_);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setFont(Theme::font(13));
    // With autoDefault on, a focused Cancel would take over from Save as a dialog's default
    // button.
    cancel->setAutoDefault(false);
    saveButton_ = new QPushButton(card_);
    saveButton_->setObjectName(QStringLiteral("save"));
    applyProminentButtonStyle(*saveButton_, ControlSize::regular);
    saveButton_->setAutoDefault(false);
    saveButton_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton_);
    column->addLayout(buttons);
    // Both buttons only report. The form does not clear the draft or close by itself.
    connect(cancel, &QPushButton::clicked, this, &SavedForm::cancelled);
    connect(saveButton_, &QPushButton::clicked, this, &SavedForm::commitRequested);
}

// The credential note wraps, so the card's height can depend on its width and is asked for at
// exactly cardWidth. The plain size hint serves a layout without that dependence.
QSize SavedForm::sizeHint() const {
    // The card alone: the backdrop centres it and takes every click beside it.
    const int height =
        card_->hasHeightForWidth() ? card_->heightForWidth(cardWidth) : card_->sizeHint().height();
    return {cardWidth, height};
}

QWidget* SavedForm::card() const { return card_; }

QWidget* SavedForm::fieldWidget(Field field) const {
    switch (field) {
        case Field::title:
            return titleField_;
        case Field::value:
            return valueField_;
        case Field::username:
            return usernameField_;
        case Field::secret:
            break;
    }
    return secretField_;
}

// Redraws everything from the draft, whatever has changed. It runs when the draft or the
// committing state changes and after a click on the eye.
void SavedForm::refresh() {
    const std::optional<SavedDraft>& current = savedItem_.draft();
    if (!current) {
        // Closed: the next draft opens a fresh form, masked, with its focus rule.
        hadDraft_ = false;
        card_->hide();
        return;
    }
    // Only the first refresh after a closed state gets here. Later ones, such as those that follow
    // typing, leave the mask and the focus as the user has them.
    if (!hadDraft_) {
        hadDraft_ = true;
        showSecret_ = false;
        focusPending_ = true;
    }
    // A copy: filling the controls below writes the draft.
    const SavedDraft draft = *current;
    const bool credential = draft.kind == SavedKind::credential;
    // Stays on until the last control is filled. setPlainText() below emits textChanged, and
    // without this flag its handler would write to the draft in the middle of the refresh.
    refreshing_ = true;
    heading_->setText(heading(draft));
    for (int i = 0; i < kinds_->count(); ++i)
        if (marrowdeck::allSavedKinds[std::size_t(i)] == draft.kind) kinds_->setSelectedIndex(i);
    titleField_->setPlaceholderText(labelPlaceholder(draft.kind));
    // Only changed texts are put back, so the cursor stays where it is.
    if (titleField_->text() != draft.title) titleField_->setText(draft.title);
    if (usernameField_->text() != draft.username) usernameField_->setText(draft.username);
    if (secretField_->text() != draft.secret) secretField_->setText(draft.secret);
    // Replacing the text would also drop the field's undo history, one more reason to leave an
    // equal text alone.
    if (valueField_->toPlainText() != draft.value) valueField_->setPlainText(draft.value);
    secretField_->setShown(showSecret_);
    const Theme& theme = Theme::of(*this);
    // The icon and its accessible name tell what a click will do, not the present state: while the
    // password is readable, the struck-through eye offers to hide it.
    eyeButton_->setIcon(
        symbols::icon(showSecret_ ? QStringLiteral("eye.slash") : QStringLiteral("eye"), theme.secondary()));
    eyeButton_->setAccessibleName(showSecret_ ? QStringLiteral("Hide password")
                                              : QStringLiteral("Show password"));
    valueCaption_->setText(valueCaption(draft.kind));
    valueField_->setPlaceholderText(valuePlaceholder(draft.kind));
    // Either the value block shows, or the username, the password and the note do. The hidden
    // fields are filled as well, so they are up to date when the kind changes.
    valueBlock_->setVisible(!credential);
    usernameBlock_->setVisible(credential);
    secretBlock_->setVisible(credential);
    credentialNote_->setVisible(credential);
    saveButton_->setText(draft.existingID ? QStringLiteral("Update") : QStringLiteral("Save"));
    // Asked again on each refresh, so the button follows edits and a commit in progress alike.
    saveButton_->setEnabled(savedItem_.canCommit());
    refreshing_ = false;
    // Needed here too, because a text that was left alone emits no textChanged.
    fitValueHeight();
    // The card has to be visible before the focus is placed, since a field inside a hidden card
    // could not take it at once.
    card_->show();
    applyPendingFocus();
}

// Covers a draft that arrives while the form is hidden: refresh() leaves focusPending_ set, and
// the focus is placed once the form appears.
void SavedForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyPendingFocus();
}

void SavedForm::applyPendingFocus() {
    const std::optional<SavedDraft>& draft = savedItem_.draft();
    // Waits until there is both a draft and a visible form. Clearing the flag afterwards makes the
    // focus move once per opened draft, so later refreshes do not pull it out of the field in use.
    if (!focusPending_ || !draft || !isVisible()) return;
    focusPending_ = false;
    fieldWidget(initialFocus(*draft))->setFocus(Qt::OtherFocusReason);
}

// Works on a copy and hands the whole draft back, so the card receives one complete value per
// edit. Without a draft the edit is dropped.
void SavedForm::write(Field field, const QString& text) {
    std::optional<SavedDraft> draft = savedItem_.draft();
    if (!draft) return;
    switch (field) {
        case Field::title:
            draft->title = text;
            break;
        case Field::value:
            draft->value = text;
            break;
        case Field::username:
            draft->username = text;
            break;
        case Field::secret:
            draft->secret = text;
            break;
    }
    savedItem_.setDraft(draft);
}

void SavedForm::writeKind(SavedKind kind) {
    std::optional<SavedDraft> draft = savedItem_.draft();
    // Choosing the kind that is already set writes nothing. Otherwise only the kind changes; the
    // label, value, username and password go back as they were.
    if (!draft || draft->kind == kind) return;
    draft->kind = kind;
    savedItem_.setDraft(draft);
}

// Replaces the field's whole text rather than inserting at the cursor. A clipboard without text
// leaves the draft untouched. Copied as " abc ", a password keeps both spaces, while a value
// becomes "abc".
void SavedForm::pasteInto(Field field) {
    const QMimeData* content = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!content || !content->hasText()) return;
    // A password is taken exactly as copied: its spaces may be part of it.
    // Anything else loses the blanks around it, and blanks alone clear it.
    const QString text = content->text();
    write(field, field == Field::secret ? text : paletteText::trimmedWhitespace(text));
}

void SavedForm::toggleSecret() {
    showSecret_ = !showSecret_;
    // Going through refresh() changes the mask, the icon and the accessible name together.
    refresh();
}

bool SavedForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == valueField_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Enter is the one on the keypad. Other keys return false and reach the editor as
        // usual.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // Shift or Alt with Return starts a new line; Return alone submits.
        if (key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier)) {
            // textCursor() returns a copy, but one with the same position and selection, so the
            // line break lands at the cursor and replaces selected text.
            valueField_->textCursor().insertText(QStringLiteral("\n"));
        } else {
            emit commitRequested();
        }
        // Handled here in both cases; otherwise the editor would add a line break of its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// For a plain text edit the document layout gives its height in lines, wrapped ones included, and
// not in pixels, so it can be clamped as a line count and is multiplied by the line spacing
// afterwards. Changing the field to a rich text editor would break this. An empty text still gets
// one line.
void SavedForm::fitValueHeight() {
    // From one line to four, then it scrolls.
    const int lines =
        std::clamp(int(valueField_->document()->documentLayout()->documentSize().height()), 1, valueMaxLines);
    const QFontMetrics metrics(valueField_->font());
    // The border and the document margin count on both sides. With a frame of 1, a margin of 4 and
    // a line spacing of 17, this is 2 + 8 = 10, and three lines make the field 61 high.
    const int frame = 2 * valueField_->frameWidth() + int(2 * valueField_->document()->documentMargin());
    valueField_->setFixedHeight(lines * metrics.lineSpacing() + frame);
    // Below four lines everything shows: no scroll bar, whose arrows would
    // not fit a one-line field anyway.
    const int wanted = int(valueField_->document()->documentLayout()->documentSize().height());
    valueField_->setVerticalScrollBarPolicy(wanted > valueMaxLines ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
}

}  // namespace stashwell
