#include "views/settings/ShortcutRecorder.h"

#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QToolButton>

#include "platform/ShortcutRegistry.h"

namespace stashwell {

ShortcutRecorder::ShortcutRecorder(ShortcutRegistry& shortcuts, const QString& name, const QString& title,
                                   QWidget* parent)
    : QWidget(parent), shortcuts_(shortcuts), name_(name) {
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    field_ = new QKeySequenceEdit(this);
    field_->setFixedWidth(150);
    field_->setAccessibleName(title);
    field_->setToolTip(QStringLiteral("Click, then press the keys"));
    row->addWidget(field_);
    clear_ = new QToolButton(this);
    clear_->setText(QStringLiteral("Clear"));
    clear_->setAccessibleName(QStringLiteral("Clear ") + title);
    row->addWidget(clear_);
    showStored();
    connect(field_, &QKeySequenceEdit::editingFinished, this, &ShortcutRecorder::store);
    connect(clear_, &QToolButton::clicked, this, [this] {
        field_->clear();
        shortcuts_.setShortcut(name_, std::nullopt);
    });
    connect(&shortcuts_, &ShortcutRegistry::shortcutChanged, this, [this](const QString& changed) {
        if (changed == name_) showStored();
    });
}

void ShortcutRecorder::showStored() {
    const auto stored = shortcuts_.shortcut(name_);
    const QKeySequence shown = stored ? QKeySequence(*stored) : QKeySequence();
    if (field_->keySequence() != shown) field_->setKeySequence(shown);
    clear_->setEnabled(stored.has_value());
}

void ShortcutRecorder::store() {
    const QKeySequence sequence = field_->keySequence();
    const std::optional<QKeyCombination> combination =
        sequence.isEmpty() ? std::nullopt : std::optional(sequence[0]);
    if (combination == shortcuts_.shortcut(name_)) return;
    shortcuts_.setShortcut(name_, combination);
}

}  // namespace stashwell
