#pragma once
// The card in which the user makes a saved item (an address, a link, a
// credential, a snippet) or edits one. It edits the SavedItemCard's draft
// field by field and asks for it to be stored (commitRequested) or dropped
// (cancelled); it keeps no copy of the password. It draws nothing while the
// card has no draft.
#include <QWidget>

#include <optional>

#include "MarrowdeckCore/History/SavedItem.h"
#include "views/kit/PaletteKeyForwarder.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace stashwell {

class CardSurface;
class ConcealedLineEdit;
class SavedItemCard;
class SegmentedPicker;
struct SavedDraft;

class SavedForm : public QWidget {
    Q_OBJECT

public:
    // The fields that can hold the keyboard focus, in tab order.
    enum class Field { title, value, username, secret };

    static constexpr int cardWidth = 400;
    static constexpr int valueMaxLines = 4;

    SavedForm(SavedItemCard& card, const PaletteKeys& keys, QWidget* parent = nullptr);

    // The texts that depend on the kind.
    static QString labelPlaceholder(marrowdeck::SavedKind kind);
    // None for a credential, which has no value field.
    static QString valueCaption(marrowdeck::SavedKind kind);
    static QString valuePlaceholder(marrowdeck::SavedKind kind);
    static QString heading(const SavedDraft& draft);
    // Where the cursor starts: in the field still to fill, else in the label.
    static Field initialFocus(const SavedDraft& draft);

    // The widget of a field (for the initial focus and the tests).
    QWidget* fieldWidget(Field field) const;
    bool showsSecret() const { return showSecret_; }
    // The card's own size: 400 wide, as tall as the fields of the kind.
    QSize sizeHint() const override;
    // The card, inside the form's rectangle.
    QWidget* card() const;

signals:
    // Save, or Return in a field: store the draft (refused while it cannot be).
    void commitRequested();
    // Cancel: the form closes and the draft is dropped.
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildCard(const PaletteKeys& keys);
    // Brings every control in line with the draft.
    void refresh();
    void applyPendingFocus();
    // Writes one field of the draft; nothing without a draft.
    void write(Field field, const QString& text);
    void writeKind(marrowdeck::SavedKind kind);
    // Fills the password (untouched) or the value (trimmed) from the clipboard.
    void pasteInto(Field field);
    void toggleSecret();
    void fitValueHeight();

    SavedItemCard& savedItem_;
    bool showSecret_ = false;
    bool hadDraft_ = false;
    bool focusPending_ = false;
    bool refreshing_ = false;

    CardSurface* card_ = nullptr;
    QLabel* heading_ = nullptr;
    SegmentedPicker* kinds_ = nullptr;
    QLineEdit* titleField_ = nullptr;
    QWidget* valueBlock_ = nullptr;
    QLabel* valueCaption_ = nullptr;
    QPlainTextEdit* valueField_ = nullptr;
    QWidget* usernameBlock_ = nullptr;
    QLineEdit* usernameField_ = nullptr;
    QWidget* secretBlock_ = nullptr;
    ConcealedLineEdit* secretField_ = nullptr;
    QToolButton* eyeButton_ = nullptr;
    QWidget* credentialNote_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

}  // namespace stashwell
