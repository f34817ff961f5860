#pragma once
// Records the combination of one named global shortcut: a key field that
// takes the next combination pressed, and a button that clears it. The
// registry stores it and grabs it at once; the field follows the registry
// when anything else changes the name's combination.
#include <QWidget>

class QKeySequenceEdit;
class QToolButton;

namespace stashwell {

class ShortcutRegistry;

class ShortcutRecorder : public QWidget {
    Q_OBJECT

public:
    ShortcutRecorder(ShortcutRegistry& shortcuts, const QString& name, const QString& title,
                     QWidget* parent = nullptr);

    QKeySequenceEdit* field() const { return field_; }
    QToolButton* clearButton() const { return clear_; }

private:
    void showStored();
    void store();

    ShortcutRegistry& shortcuts_;
    QString name_;
    QKeySequenceEdit* field_;
    QToolButton* clear_;
};

}  // namespace stashwell
