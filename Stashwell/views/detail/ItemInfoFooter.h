#pragma once
// The strip under an item's preview in the detail: where the item came from
// (application icon and name, window title or custom name, folder), one
// line of facts about it, and for an image whose text was recognised a
// "Text in image" block that copies or pastes that text through the item
// detail's host.
#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "MarrowdeckCore/History/ClipboardItem.h"
#include "palette/ItemInfo.h"

class QLabel;
class QToolButton;

namespace stashwell {

class ElidedLabel;
class AppIcons;
class Clock;
class ItemDetailHost;
class SensitiveBlur;

class ItemInfoFooter : public QWidget {
    Q_OBJECT

public:
    struct Origin {
        std::optional<QString> title;
        std::optional<QString> subtitle;
        bool markedUp = false;
        bool operator==(const Origin&) const = default;
    };

    // The item's date is told relative to the clock's now.
    // The source application's icon comes from the icons given; the
    // recognised text as the blur offers it.
    ItemInfoFooter(ItemDetailHost& host, const SensitiveBlur& blur, const Clock& clock, AppIcons& icons,
                   const marrowdeck::ClipboardItem& item, const ItemInfo& info, std::optional<QString> folder,
                   QWidget* parent = nullptr);

    void setItem(const marrowdeck::ClipboardItem& item, const ItemInfo& info, std::optional<QString> folder);

    static Origin origin(const marrowdeck::ClipboardItem& item);
    // The facts in order: kind, marked up, size, counts, date, uses.
    static QStringList metadataLines(const marrowdeck::ClipboardItem& item, const ItemInfo& info,
                                     const QDateTime& now);
    // The recognised text as the block shows it (trimmed), none when blank.
    std::optional<QString> recognizedText() const;

    // What a test reads of the drawn footer.
    QString titleText() const;
    QString subtitleText() const;
    QString factsText() const;
    QString factsTooltip() const;
    std::optional<QString> folderText() const;
    // Whether the header shows an application icon rather than the kind tile.
    bool showsAppIcon() const;
    QToolButton* copyButton() const { return copy_; }
    QToolButton* pasteButton() const { return paste_; }
    QWidget* textBlock() const { return textBlock_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void refreshTextBlock();

    ItemDetailHost& host_;
    const SensitiveBlur& blur_;
    const Clock& clock_;
    AppIcons& icons_;
    marrowdeck::ClipboardItem item_;
    ItemInfo info_;
    std::optional<QString> folder_;
    QWidget* icon_;
    QLabel* title_;
    ElidedLabel* subtitle_;
    QWidget* folderChip_;
    ElidedLabel* facts_;
    QWidget* textBlock_;
    QLabel* recognized_;
    QToolButton* copy_;
    QToolButton* paste_;
};

}  // namespace stashwell
