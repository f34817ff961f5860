#pragma once
// One history item at full size: its picture, its colour, or its text (in
// an editor when the item may be edited here), the buttons to mark up, blur
// and save it, and its information footer. The detail pane shows it with
// editing; the large preview without. Edits, blurring, markup, saving and
// copying go to the palette through the host; the folder's name comes from
// the search session, the blur's state from the sensitive blur.
#include <QImage>
#include <QWidget>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "palette/ItemInfo.h"
#include "views/kit/PaletteViewServices.h"

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

namespace stashwell {

class ColorDetail;
class ItemDetailHost;
class ItemInfoFooter;
class SearchSession;
class SensitiveBlur;
class SensitiveToggle;

class ItemDetail : public QWidget {
    Q_OBJECT

public:
    enum class Content { picture, missingPicture, color, readOnlyText, editor, nothing };

    static constexpr qsizetype maxEditableCharacters = 8000;
    static constexpr double savedBadgeSeconds = 1.4;

    // The picture comes from the image store, decoded on the image work queue.
    ItemDetail(ItemDetailHost& host, const SearchSession& search, const SensitiveBlur& blur,
               const PaletteViewServices& services, const marrowdeck::ClipboardItem& item,
               const ItemInfo& info, bool editable, QWidget* parent = nullptr);
    // Saves an edit still waiting to be saved.
    ~ItemDetail() override;

    // The same item as stored now (after a save or a reload): the draft
    // stays. Another item: the view starts again from that item's text.
    void setItem(const marrowdeck::ClipboardItem& item, const ItemInfo& info);

    // Whether an item may be edited in a view that allows editing: not an
    // image, and no more than 8,000 characters (grapheme clusters).
    static bool canEdit(const marrowdeck::ClipboardItem& item, bool editable);
    // The text, or its first 8,000 characters and a note of how many more.
    static QString readOnlyText(const QString& text);

    const marrowdeck::ClipboardItem& item() const { return item_; }
    bool isEditable() const { return editable_; }
    Content content() const { return content_; }
    const QString& draft() const { return draft_; }
    bool isSavedBadgeShown() const { return showSaved_; }
    bool isBlurred() const;
    bool isBusy() const;

    // The pieces a test or the screenshot script looks at; null when absent.
    QTextEdit* textView() const { return textView_; }
    ColorDetail* colorDetail() const { return colorDetail_; }
    QToolButton* markUpButton() const { return markUp_; }
    SensitiveToggle* sensitiveToggle() const { return sensitive_; }
    QToolButton* saveButton() const { return save_; }
    // The buttons' row over the preview, on its backing.
    QWidget* buttonRow() const { return buttonRow_; }
    ItemInfoFooter* footer() const { return footer_; }
    QWidget* blurredBadge() const { return blurredBadge_; }
    QWidget* savedBadge() const { return savedBadge_; }
    QWidget* pictureView() const { return picture_; }
    // The picture as loaded for the view, null when none.
    QImage picture() const { return image_; }

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildContent();
    void rebuildButtons();
    void refreshSensitive();
    void placeOverlays();
    void draftChanged();
    void setSavedShown(bool shown);
    QString storedText() const;
    QString recognizedLabel() const;

    ItemDetailHost& host_;
    const SearchSession& search_;
    const SensitiveBlur& blur_;
    PaletteViewServices services_;
    marrowdeck::ClipboardItem item_;
    ItemInfo info_;
    bool editable_;
    QString draft_;
    bool showSaved_ = false;
    Content content_ = Content::nothing;
    QImage image_;

    QWidget* preview_;
    QVBoxLayout* previewLayout_;
    QWidget* contentWidget_ = nullptr;
    QTextEdit* textView_ = nullptr;
    ColorDetail* colorDetail_ = nullptr;
    QWidget* picture_ = nullptr;
    QWidget* buttonRow_;
    QToolButton* markUp_ = nullptr;
    SensitiveToggle* sensitive_ = nullptr;
    QToolButton* save_ = nullptr;
    QWidget* blurredBadge_;
    QWidget* savedBadge_;
    QGraphicsOpacityEffect* savedOpacity_;
    QPropertyAnimation* savedFade_;
    ItemInfoFooter* footer_;
};

}  // namespace stashwell
