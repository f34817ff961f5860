#include "views/markup/MarkupView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "markup/MarkupEditor.h"
#include "palette/PaletteShortcuts.h"
#include "platform/Symbols.h"
#include "views/kit/AccentColor.h"
#include "views/kit/HairlineRule.h"
#include "views/kit/KeyHint.h"
#include "views/kit/Theme.h"
#include "views/kit/WindowDragHandle.h"
#include "views/markup/MarkupCanvas.h"
#include "views/markup/MarkupEditorHost.h"
#include "views/markup/MarkupNames.h"
#include "views/markup/MarkupSwatchButton.h"

namespace stashwell {

namespace {

QWidget* groupRule(QWidget* parent) {
    auto* rule = new QWidget(parent);
    rule->setFixedSize(1, 18);
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, Theme::of(*parent).hairline());
    rule->setPalette(palette);
    return rule;
}

QToolButton* symbolButton(const QString& symbol, QSize size, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(size);
    button->setIconSize(QSize(15, 15));
    button->setIcon(symbols::icon(symbol, Theme::of(*parent).primary()));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A button whose label is a text and a key cap beside it.
QPushButton* labelledButton(const QString& text, const QStringList& keys, bool onAccent, QLabel** label,
                            QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(6);
    auto* title = new QLabel(text, button);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title);
    auto* hint = new KeyHint(keys, onAccent, button);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(hint);
    button->setMinimumSize(title->sizeHint().width() + hint->sizeHint().width() + 30, 28);
    button->setAccessibleName(text);
    if (label) *label = title;
    return button;
}

}  // namespace

MarkupView::MarkupView(MarkupEditor& editor, std::unique_ptr<MarkupEditorHost> host, QWidget* parent)
    : QWidget(parent), editor_(editor), document_(editor.document()), host_(std::move(host)) {
    setObjectName(QStringLiteral("markupView"));
    setAccessibleName(QStringLiteral("Mark Up"));
    setFixedSize(width, height);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopBar());
    column->addWidget(new HairlineRule(this));
    canvas_ = new MarkupCanvas(editor_, host_->clock(), this);
    canvas_->setAutoFillBackground(true);
    QPalette canvasPalette = canvas_->palette();
    canvasPalette.setColor(QPalette::Window, Theme::of(*this).faintFill());
    canvas_->setPalette(canvasPalette);
    column->addWidget(canvas_, 1);
    column->addWidget(new HairlineRule(this));
    column->addWidget(buildBottomBar());

    for (auto signal : {&MarkupEditor::toolChanged, &MarkupEditor::colorChanged, &MarkupEditor::sizeChanged,
                        &MarkupEditor::confirmingDiscardChanged})
        connect(&editor_, signal, this, &MarkupView::refresh);
    for (auto signal : {&MarkupDocument::borderChanged, &MarkupDocument::borderStyleChanged,
                        &MarkupDocument::cropChanged, &MarkupDocument::historyChanged})
        connect(&document_, signal, this, &MarkupView::refresh);
    // The number tool's hint counts the badges; marks change at every move of a drag.
    connect(&document_, &MarkupDocument::marksChanged, this, [this] { hint_->setText(editor_.toolHint()); });
    connect(host_.get(), &MarkupEditorHost::pasteOfferChanged, this, &MarkupView::refreshPaste);
    refresh();
    refreshPaste();
}

MarkupView::~MarkupView() = default;

QWidget* MarkupView::buildTopBar() {
    auto* bar = new QWidget(this);
    bar->setFixedHeight(48);
    auto* handle = new WindowDragHandle(bar);
    handle->lower();
    connect(handle, &WindowDragHandle::moved, host_.get(), &MarkupEditorHost::panelMoved);
    connect(handle, &WindowDragHandle::resetRequested, host_.get(), &MarkupEditorHost::resetPanelPosition);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    bar->setFont(Theme::font(13));

    close_ = symbolButton(QStringLiteral("xmark"), QSize(26, 26), bar);
    close_->setIcon(symbols::icon(QStringLiteral("xmark"), Theme::of(*this).secondary()));
    close_->setToolTip(QStringLiteral("Close without saving (esc)"));
    close_->setAccessibleName(QStringLiteral("Close"));
    connect(close_, &QToolButton::clicked, host_.get(), &MarkupEditorHost::closeEditor);
    row->addWidget(close_);
    row->addWidget(groupRule(bar));

    auto* tools = new QHBoxLayout();
    tools->setSpacing(2);
    for (MarkupTool tool : allMarkupTools()) {
        const MarkupToolLook look = markupToolLook(tool);
        auto* button = symbolButton(look.symbol, QSize(28, 26), bar);
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("tool-") + markupToolRawValue(tool));
        button->setToolTip(look.title + QStringLiteral(" (") + markupToolKeyLetter(tool) +
                           QStringLiteral(")"));
        button->setAccessibleName(look.title);
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 6px; background: "
                                             "transparent; } QToolButton:checked { background: %1; }")
                                  .arg(accentColor().name()));
        connect(button, &QToolButton::clicked, this, [this, tool] {
            editor_.setTool(tool);
            refresh();  // a click on the current tool leaves it checked
        });
        tools->addWidget(button);
        tools_.append(button);
    }
    row->addLayout(tools);
    row->addWidget(groupRule(bar));

    auto* colors = new QHBoxLayout();
    colors->setSpacing(5);
    for (MarkupColor color : allMarkupColors()) {
        auto* button = new MarkupSwatchButton(MarkupSwatchButton::Shape::colour, markupColorValue(color),
                                              color == MarkupColor::white ? 0.3 : 0.12, 0, bar);
        button->setCheckable(true);
        button->setToolTip(markupColorName(color) + QStringLiteral(" (") + QString::number(int(color) + 1) +
                           QStringLiteral(")"));
        button->setAccessibleName(markupColorName(color));
        connect(button, &QAbstractButton::clicked, this, [this, color] {
            editor_.setColor(color);
            refresh();
        });
        colors->addWidget(button);
        colors_.append(button);
    }
    row->addLayout(colors);
    row->addWidget(groupRule(bar));

    auto* sizes = new QHBoxLayout();
    sizes->setSpacing(2);
    for (MarkSize size : allMarkSizes()) {
        auto* button =
            new MarkupSwatchButton(MarkupSwatchButton::Shape::size, QColor(), 0, 2.0 * (int(size) + 1), bar);
        button->setToolTip(markSizeLabel(size));
        button->setAccessibleName(markSizeLabel(size));
        connect(button, &QAbstractButton::clicked, this, [this, size] { editor_.setSize(size); });
        sizes->addWidget(button);
        sizes_.append(button);
    }
    row->addLayout(sizes);
    row->addWidget(groupRule(bar));

    border_ = symbolButton(QStringLiteral("rectangle.inset.filled"), QSize(28, 26), bar);
    border_->setToolTip(QStringLiteral("Border: add space around the screenshot for notes"));
    border_->setAccessibleName(QStringLiteral("Border"));
    connect(border_, &QToolButton::clicked, &editor_, &MarkupEditor::toggleBorder);
    row->addWidget(border_);
    row->addStretch(1);

    undo_ = symbolButton(QStringLiteral("arrow.uturn.backward"), QSize(26, 26), bar);
    undo_->setToolTip(tooltipWithShortcut(QStringLiteral("Undo"), keyCaps(PaletteShortcut::undo)));
    undo_->setAccessibleName(QStringLiteral("Undo"));
    connect(undo_, &QToolButton::clicked, &editor_, &MarkupEditor::undo);
    row->addWidget(undo_);
    redo_ = symbolButton(QStringLiteral("arrow.uturn.forward"), QSize(26, 26), bar);
    redo_->setToolTip(tooltipWithShortcut(QStringLiteral("Redo"), keyCaps(PaletteShortcut::redo)));
    redo_->setAccessibleName(QStringLiteral("Redo"));
    connect(redo_, &QToolButton::clicked, &editor_, &MarkupEditor::redo);
    row->addWidget(redo_);

    // The drag handle lies behind the controls, over the whole bar.
    handle->setGeometry(0, 0, width, 48);
    return bar;
}

QWidget* MarkupView::buildBottomBar() {
    auto* bar = new QWidget(this);
    bar->setFixedHeight(44);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(10);
    const Theme& theme = Theme::of(*this);

    leading_ = new QStackedWidget(bar);
    auto* warning = new QWidget(leading_);
    auto* warningRow = new QHBoxLayout(warning);
    warningRow->setContentsMargins(0, 0, 0, 0);
    warningRow->setSpacing(5);
    auto* warningIcon = new QLabel(warning);
    warningIcon->setPixmap(
        symbols::icon(QStringLiteral("exclamationmark.circle.fill"), theme.orange()).pixmap(13, 13));
    warningRow->addWidget(warningIcon);
    auto* warningText = new QLabel(QStringLiteral("Press esc again to discard your changes"), warning);
    warningText->setObjectName(QStringLiteral("discardWarning"));
    warningText->setFont(Theme::font(12, QFont::Medium));
    warningText->setStyleSheet(QStringLiteral("color: %1;").arg(theme.orangeText().name()));
    warningRow->addWidget(warningText);
    warningRow->addStretch(1);
    leading_->addWidget(warning);

    auto* controls = new QWidget(leading_);
    auto* controlsRow = new QHBoxLayout(controls);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(8);
    auto* borderIcon = new QLabel(controls);
    borderIcon->setPixmap(
        symbols::icon(QStringLiteral("rectangle.inset.filled"), theme.secondary()).pixmap(14, 14));
    controlsRow->addWidget(borderIcon);
    slider_ = new QSlider(Qt::Horizontal, controls);
    slider_->setFixedWidth(150);
    slider_->setRange(0, sliderSteps);
    slider_->setAccessibleName(QStringLiteral("Border size"));
    slider_->setFocusPolicy(Qt::NoFocus);
    connect(slider_, &QSlider::sliderPressed, &editor_, &MarkupEditor::recordUndoStep);
    connect(slider_, &QSlider::valueChanged, this, &MarkupView::setBorderFromSlider);
    controlsRow->addWidget(slider_);
    for (BorderStyle style : allBorderStyles()) {
        auto* button = new MarkupSwatchButton(MarkupSwatchButton::Shape::borderStyle, borderStyleColor(style),
                                              0.2, 0, controls);
        const QString name = borderStyleName(style) + QStringLiteral(" border");
        button->setToolTip(name);
        button->setAccessibleName(name);
        connect(button, &QAbstractButton::clicked, this, [this, style] { selectBorderStyle(style); });
        controlsRow->addWidget(button);
        borderStyles_.append(button);
    }
    auto* note = new QLabel(QStringLiteral("Write in the border with T"), controls);
    note->setFont(Theme::font(11));
    note->setStyleSheet(QStringLiteral("color: %1;").arg(theme.tertiary().name(QColor::HexArgb)));
    controlsRow->addWidget(note);
    controlsRow->addStretch(1);
    leading_->addWidget(controls);

    hint_ = new QLabel(leading_);
    hint_->setObjectName(QStringLiteral("toolHint"));
    hint_->setFont(Theme::font(12));
    hint_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.secondary().name(QColor::HexArgb)));
    leading_->addWidget(hint_);
    row->addWidget(leading_, 1);
    row->addSpacing(8);

    resetCrop_ = new QPushButton(QStringLiteral("Reset Crop"), bar);
    resetCrop_->setAccessibleName(QStringLiteral("Reset Crop"));
    resetCrop_->setFocusPolicy(Qt::NoFocus);
    connect(resetCrop_, &QPushButton::clicked, this, &MarkupView::resetCrop);
    row->addWidget(resetCrop_);

    save_ = labelledButton(QStringLiteral("Save & Copy"), keyCaps(PaletteShortcut::saveMarkup), false,
                           nullptr, bar);
    save_->setObjectName(QStringLiteral("saveAndCopy"));
    save_->setFlat(true);
    save_->setToolTip(QStringLiteral("Save to your history and copy it, ready for Ctrl+V"));
    connect(save_, &QPushButton::clicked, this, [this] { host_->finish(false); });
    row->addWidget(save_);

    paste_ = labelledButton(QStringLiteral("Paste to App"), keyCaps(PaletteShortcut::activate), true,
                            &pasteLabel_, bar);
    paste_->setObjectName(QStringLiteral("pasteTo"));
    paste_->setToolTip(QStringLiteral("Save, copy and paste into the app you were using"));
    paste_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border-radius: 6px; } QLabel { color: white; }")
            .arg(accentColor().name()));
    connect(paste_, &QPushButton::clicked, this, [this] { host_->finish(true); });
    row->addWidget(paste_);
    return bar;
}

QToolButton* MarkupView::toolButton(MarkupTool tool) const { return tools_.value(int(tool)); }
MarkupSwatchButton* MarkupView::colorButton(MarkupColor color) const { return colors_.value(int(color)); }
MarkupSwatchButton* MarkupView::sizeButton(MarkSize size) const { return sizes_.value(int(size)); }
MarkupSwatchButton* MarkupView::borderStyleButton(BorderStyle style) const {
    return borderStyles_.value(int(style));
}

QString MarkupView::leadingElement() const {
    switch (leading_->currentIndex()) {
        case 0:
            return QStringLiteral("discard");
        case 1:
            return QStringLiteral("border");
        default:
            return QStringLiteral("hint");
    }
}

QString MarkupView::hintText() const { return hint_->text(); }

void MarkupView::selectBorderStyle(BorderStyle style) {
    editor_.recordUndoStep();
    document_.setBorderStyle(style);
}

void MarkupView::resetCrop() {
    if (!document_.crop()) return;
    editor_.recordUndoStep();
    document_.setCrop(std::nullopt);
}

void MarkupView::setBorderFromSlider(int value) {
    if (refreshing_) return;
    // A drag is one undo step, taken as it starts; a click or a key on the
    // slider is a step of its own.
    if (!slider_->isSliderDown()) editor_.recordUndoStep();
    document_.setBorder(document_.maxBorderWidth() * value / sliderSteps);
}

void MarkupView::refresh() {
    refreshing_ = true;
    const Theme& theme = Theme::of(*this);
    for (MarkupTool tool : allMarkupTools()) {
        QToolButton* button = toolButton(tool);
        const bool current = editor_.tool() == tool;
        button->setChecked(current);
        if (shownTool_ != editor_.tool())
            button->setIcon(
                symbols::icon(markupToolLook(tool).symbol, current ? QColor(Qt::white) : theme.primary()));
    }
    shownTool_ = editor_.tool();
    for (MarkupColor color : allMarkupColors()) {
        colorButton(color)->setChecked(editor_.color() == color);
        colorButton(color)->setCurrent(editor_.color() == color);
    }
    for (MarkSize size : allMarkSizes()) sizeButton(size)->setCurrent(editor_.size() == size);
    for (BorderStyle style : allBorderStyles())
        borderStyleButton(style)->setCurrent(document_.borderStyle() == style);

    const bool bordered = document_.border() > 0;
    if (shownBordered_ != bordered) {
        shownBordered_ = bordered;
        QColor accentFill = accentColor();
        accentFill.setAlphaF(0.18f);
        border_->setStyleSheet(
            bordered ? QStringLiteral("QToolButton { border: none; border-radius: 6px; background: %1; }")
                           .arg(accentFill.name(QColor::HexArgb))
                     : QStringLiteral("QToolButton { border: none; background: transparent; }"));
        border_->setIcon(symbols::icon(QStringLiteral("rectangle.inset.filled"),
                                       bordered ? accentColor() : theme.primary()));
    }
    undo_->setEnabled(!document_.undoStack().isEmpty());
    redo_->setEnabled(!document_.redoStack().isEmpty());

    if (editor_.confirmingDiscard())
        leading_->setCurrentIndex(0);
    else if (bordered && editor_.tool() != MarkupTool::crop)
        leading_->setCurrentIndex(1);
    else
        leading_->setCurrentIndex(2);
    hint_->setText(editor_.toolHint());
    const double maxBorder = document_.maxBorderWidth();
    if (!slider_->isSliderDown())
        slider_->setValue(maxBorder > 0 ? int(std::lround(document_.border() / maxBorder * sliderSteps)) : 0);
    resetCrop_->setVisible(document_.crop() && editor_.tool() == MarkupTool::crop);
    refreshing_ = false;
}

void MarkupView::refreshPaste() {
    pasteLabel_->setText(QStringLiteral("Paste to ") +
                         host_->pasteTargetName().value_or(QStringLiteral("App")));
    paste_->setAccessibleName(pasteLabel_->text());
    paste_->setMinimumWidth(pasteLabel_->sizeHint().width() + 60);
    paste_->setVisible(host_->pasteOffered());
}

}  // namespace stashwell
