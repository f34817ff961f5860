#include "views/transform/TransformView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/KeyCaps.h"
#include "palette/PaletteShortcuts.h"
#include "palette/TransformCard.h"
#include "platform/Symbols.h"
#include "views/kit/BrandMark.h"
#include "views/kit/HairlineRule.h"
#include "views/kit/KeyHint.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/transform/TablePreview.h"

namespace stashwell {

namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

QList<TransformView::Hint> TransformView::hints(const TransformState& state,
                                                const std::optional<QString>& targetAppName) {
    if (!state.output) return {{QStringLiteral("Back"), {keycap::escape}}};
    QList<Hint> hints;
    if (state.output->alternateText) {
        hints.append({QStringLiteral("Copy for Sheets"), keyCaps(PaletteShortcut::copyForSheets)});
        hints.append({QStringLiteral("Export"), keyCaps(PaletteShortcut::exportTable)});
    }
    hints.append({QStringLiteral("Copy"), keyCaps(PaletteShortcut::copyOutput)});
    if (state.isEditing)
        hints.append({QStringLiteral("Paste"), keyCaps(PaletteShortcut::submit)});
    else
        hints.append({QStringLiteral("Paste to ") + targetAppName.value_or(QStringLiteral("App")),
                      keyCaps(PaletteShortcut::activate)});
    return hints;
}

QWidget* TransformView::makeTablePreview(const std::vector<std::vector<std::string>>& table,
                                         const std::set<int>& uncertainRows, QWidget* parent) {
    auto* preview = new TablePreview(table, uncertainRows, parent);
    preview->setObjectName(QStringLiteral("tablePreview"));
    return preview;
}

TransformView::TransformView(TransformCard& card, const PaletteKeys& keys, QWidget* parent)
    : QWidget(parent), card_(card) {
    setFixedSize(panelWidth, panelHeight);
    // Keys reach the palette from the panel itself while the editor is away.
    setFocusPolicy(Qt::StrongFocus);
    (new PaletteKeyForwarder(keys, KeyFocus::none, this))->watch(*this);
    build(keys);
    connect(&card_, &TransformCard::stateChanged, this, &TransformView::refresh);
    refresh();
}

void TransformView::setToast(const std::optional<QString>& toast, ToastKind kind) {
    if (toastShown_ == toast && toastKind_ == kind) return;
    toastShown_ = toast;
    toastKind_ = kind;
    refreshFooter();
}

void TransformView::setTargetAppName(const std::optional<QString>& name) {
    if (targetAppName_ == name) return;
    targetAppName_ = name;
    refreshFooter();
}

void TransformView::build(const PaletteKeys& keys) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    outer->addWidget(content_);
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(buildHeader());
    stack->addWidget(new HairlineRule(this));

    body_ = new QStackedWidget(this);
    emptyPage_ = new QWidget(body_);
    body_->addWidget(emptyPage_);

    errorPage_ = new QWidget(body_);
    errorPage_->setObjectName(QStringLiteral("errorPage"));
    auto* error = new QVBoxLayout(errorPage_);
    error->setSpacing(10);
    error->addStretch();
    auto* warning = new QLabel(errorPage_);
    warning->setPixmap(
        symbols::icon(QStringLiteral("exclamationmark.triangle.fill"), Theme::of(*this).orange())
            .pixmap(28, 28));
    error->addWidget(warning, 0, Qt::AlignHCenter);
    errorText_ = plainLabel(errorPage_, Theme::font(13), QStringLiteral("errorText"));
    errorText_->setAlignment(Qt::AlignHCenter);
    errorText_->setWordWrap(true);
    errorText_->setMaximumWidth(480);
    errorText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    error->addWidget(errorText_, 0, Qt::AlignHCenter);
    error->addStretch();
    body_->addWidget(errorPage_);

    editorPage_ = new QWidget(body_);
    auto* editorLayout = new QVBoxLayout(editorPage_);
    editorLayout->setContentsMargins(10, 10, 10, 10);
    editor_ = new QPlainTextEdit(editorPage_);
    editor_->setObjectName(QStringLiteral("editor"));
    editor_->setFont(Theme::monospacedFont(12));
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setAutoFillBackground(false);
    editor_->setAccessibleName(QStringLiteral("Result"));
    OverlayScrollBars::apply(*editor_);
    editorLayout->addWidget(editor_);
    body_->addWidget(editorPage_);
    // The editor's keys go to the palette first: Escape, Ctrl+Return and the
    // Ctrl shortcuts are the panel's; Return without Ctrl while editing
    // comes back to the editor as a new line.
    (new PaletteKeyForwarder(keys, KeyFocus::textEditor, this))->watch(*editor_);
    connect(editor_, &QPlainTextEdit::textChanged, this, &TransformView::writeEditedText);

    tablePage_ = new QWidget(body_);
    auto* tableLayout = new QVBoxLayout(tablePage_);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    body_->addWidget(tablePage_);

    stack->addWidget(body_, 1);
    stack->addWidget(new HairlineRule(this));
    stack->addWidget(buildFooter());
}

QWidget* TransformView::buildHeader() {
    const Theme& theme = Theme::of(*this);
    auto* header = new QWidget(this);
    header->setFixedHeight(54);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(10);

    auto* back = new QToolButton(header);
    back->setObjectName(QStringLiteral("back"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setFixedSize(24, 24);
    back->setIconSize(QSize(13, 13));
    back->setIcon(symbols::icon(QStringLiteral("chevron.left"), theme.primary()));
    back->setFocusPolicy(Qt::NoFocus);
    const QColor fill = theme.fieldFill();
    back->setStyleSheet(
        QStringLiteral("QToolButton { border: none; border-radius: 6px; background: rgba(%1, %2, "
                       "%3, %4); }")
            .arg(fill.red())
            .arg(fill.green())
            .arg(fill.blue())
            .arg(fill.alphaF()));
    connect(back, &QToolButton::clicked, this, &TransformView::closeRequested);
    row->addWidget(back);

    actionSymbol_ = new QLabel(header);
    actionSymbol_->setObjectName(QStringLiteral("actionSymbol"));
    row->addWidget(actionSymbol_);
    actionTitle_ = plainLabel(header, Theme::font(15, QFont::DemiBold), QStringLiteral("actionTitle"));
    row->addWidget(actionTitle_);
    notes_ = plainLabel(header, Theme::font(12), QStringLiteral("notes"));
    setTextColor(*notes_, theme.secondary());
    notes_->setWordWrap(false);
    row->addWidget(notes_);
    row->addStretch(1);

    editToggle_ = new QPushButton(header);
    editToggle_->setObjectName(QStringLiteral("editToggle"));
    editToggle_->setFont(Theme::font(11));
    editToggle_->setFocusPolicy(Qt::NoFocus);
    editToggle_->setAutoDefault(false);
    connect(editToggle_, &QPushButton::clicked, this, &TransformView::toggleEditing);
    row->addWidget(editToggle_);
    return header;
}

QWidget* TransformView::buildFooter() {
    auto* footer = new QWidget(this);
    footer->setFixedHeight(34);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(14);
    row->addWidget(new BrandMark(16, footer));

    toast_ = new QWidget(footer);
    toast_->setObjectName(QStringLiteral("toast"));
    auto* toast = new QHBoxLayout(toast_);
    toast->setContentsMargins(0, 0, 0, 0);
    toast->setSpacing(4);
    toastSymbol_ = new QLabel(toast_);
    toastText_ = plainLabel(toast_, Theme::font(12, QFont::Medium), QStringLiteral("toastText"));
    toast->addWidget(toastSymbol_);
    toast->addWidget(toastText_);
    row->addWidget(toast_);
    row->addStretch(1);

    hintBar_ = new QWidget(footer);
    hintBar_->setObjectName(QStringLiteral("hints"));
    auto* hints = new QHBoxLayout(hintBar_);
    hints->setContentsMargins(0, 0, 0, 0);
    hints->setSpacing(14);
    row->addWidget(hintBar_);
    return footer;
}

void TransformView::refresh() {
    const std::optional<TransformState>& state = card_.state();
    content_->setVisible(state.has_value());
    if (!state) {
        // The editor loses the focus with the transform.
        if (lastEditing_ && editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
        lastEditing_.reset();
        return;
    }
    refreshing_ = true;
    const Theme& theme = Theme::of(*this);
    actionSymbol_->setPixmap(symbols::icon(fromUtf8(state->action.symbol()), theme.accent()).pixmap(15, 15));
    actionTitle_->setText(fromUtf8(state->action.title()));
    QStringList notes;
    if (state->output)
        for (const std::string& note : state->output->notes) notes.append(QString::fromStdString(note));
    notes_->setText(notes.join(QStringLiteral(" · ")));
    notes_->setVisible(!notes.isEmpty());

    const bool hasTable = state->output && state->output->table;
    editToggle_->setVisible(hasTable);
    editToggle_->setText(state->isEditing ? QStringLiteral("Show Table") : QStringLiteral("Edit CSV"));

    if (state->error) {
        errorText_->setText(*state->error);
        errorText_->setFont(showsErrorMonospaced(*state->error) ? Theme::monospacedFont(13)
                                                                : Theme::font(13));
        body_->setCurrentWidget(errorPage_);
    } else if (state->output && (!hasTable || state->isEditing)) {
        if (editor_->toPlainText() != state->editedText) editor_->setPlainText(state->editedText);
        body_->setCurrentWidget(editorPage_);
    } else if (state->output) {
        // The table is the output's, whatever the CSV text has become.
        if (!tablePreview_ || shownTable_ != state->output->table ||
            shownUncertainRows_ != state->output->uncertainRows) {
            delete tablePreview_;
            shownTable_ = state->output->table;
            shownUncertainRows_ = state->output->uncertainRows;
            tablePreview_ = makeTablePreview(*shownTable_, shownUncertainRows_, tablePage_);
            tablePage_->layout()->addWidget(tablePreview_);
        }
        body_->setCurrentWidget(tablePage_);
    } else {
        body_->setCurrentWidget(emptyPage_);
    }
    refreshing_ = false;

    // Switching editing moves the cursor into the text or out of it; the
    // first showing leaves the focus alone.
    if (lastEditing_ && *lastEditing_ != state->isEditing) {
        if (state->isEditing)
            editor_->setFocus(Qt::OtherFocusReason);
        else if (editor_->hasFocus() || !focusWidget() || focusWidget() == editor_)
            setFocus(Qt::OtherFocusReason);
    }
    lastEditing_ = state->isEditing;
    refreshFooter();
}

void TransformView::refreshFooter() {
    toastText_->setText(toastShown_.value_or(QString()));
    toast_->setVisible(toastShown_.has_value());
    // A failure must never read as a success: it carries a warning.
    const bool failed = toastKind_ == ToastKind::failure;
    const Theme& theme = Theme::of(*this);
    const QColor color = failed ? theme.orange() : theme.accent();
    setTextColor(*toastText_, color);
    toastSymbol_->setPixmap(symbols::icon(failed ? QStringLiteral("exclamationmark.triangle.fill")
                                                 : QStringLiteral("checkmark.circle.fill"),
                                          color)
                                .pixmap(12, 12));

    const std::optional<TransformState>& state = card_.state();
    const QList<Hint> wanted = state ? hints(*state, targetAppName_) : QList<Hint>{};
    if (wanted == shownHints_) return;
    shownHints_ = wanted;
    QLayout* layout = hintBar_->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Hint& hint : wanted) {
        auto* piece = new QWidget(hintBar_);
        piece->setObjectName(QStringLiteral("hint"));
        auto* row = new QHBoxLayout(piece);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto* name = plainLabel(piece, Theme::font(12, QFont::Medium), QStringLiteral("hintName"));
        name->setText(hint.name);
        row->addWidget(name);
        row->addWidget(new KeyHint(hint.keys, false, piece));
        layout->addWidget(piece);
    }
}

void TransformView::writeEditedText() {
    if (refreshing_) return;
    std::optional<TransformState> state = card_.state();
    if (!state) return;
    const QString text = editor_->toPlainText();
    if (state->editedText == text) return;
    state->editedText = text;
    card_.setState(state);
}

void TransformView::toggleEditing() {
    std::optional<TransformState> state = card_.state();
    if (!state) return;
    state->isEditing = !state->isEditing;
    card_.setState(state);
}

}  // namespace stashwell
