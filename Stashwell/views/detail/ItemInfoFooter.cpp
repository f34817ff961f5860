/*
 * Draws the footer of an item's detail: where the item came from, its facts on one line, and the
 * text recognised in it. Both the constructor and setItem end in refresh, which splits the item's
 * names into title and subtitle, finds an icon, joins the facts and then goes on to the text
 * block. The text block is also refreshed by itself when the paste target changes, the blur's
 * version changes or the footer is resized. The Copy and Paste buttons ask for the recognised text
 * again when clicked and hand it to the host.
 */
#include "views/detail/ItemInfoFooter.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

#include "MarrowdeckCore/TextTools/ColorValue.h"
#include "palette/AppIcons.h"
#include "palette/PaletteShortcuts.h"
#include "palette/PaletteText.h"
#include "palette/SensitiveBlur.h"
#include "platform/Clock.h"
#include "platform/Symbols.h"
#include "views/detail/ItemDetailHost.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/ClampedText.h"
#include "views/kit/ElidedLabel.h"
#include "views/kit/ItemTintColor.h"
#include "views/kit/KeyHint.h"
#include "views/kit/PlainLabel.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

// The spaces belong to the separator, so a dash inside a word does not split a name.
const QString separator = QStringLiteral(" — ");
// The leading space is part of the suffix, so cutting it off leaves no trailing space on the name.
const QString markedUpSuffix = QStringLiteral(" (marked up)");
constexpr int iconSide = 16;
constexpr int recognizedLines = 3;

// None stays none, while an empty string becomes a present, empty text.
std::optional<QString> text(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    return QString::fromStdString(*value);
}

// Anything finer than a millisecond is dropped.
QDateTime dateTime(marrowdeck::Date date) {
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

// The number follows the user's locale but the noun is English: 1 gives "1 word", 0 gives "0
// words", and 1200 gives "1,200 words" in an English locale. The noun must be one that takes a
// plain "s".
QString plural(std::int64_t count, const QString& noun) {
    return QLocale().toString(qint64(count)) + QLatin1Char(' ') + noun +
           (count == 1 ? QString() : QStringLiteral("s"));
}

// The header's 16 pt icon: the application's, or the kind's symbol in
// white on a small tile of the kind's tint.
class HeaderIcon : public QWidget {
public:
    explicit HeaderIcon(QWidget* parent) : QWidget(parent) { setFixedSize(iconSide, iconSide); }

    // A null icon is allowed and selects the symbol tile, so the symbol and tint are always passed
    // along with it.
    void set(QIcon icon, QString symbol, QColor tint) {
        icon_ = std::move(icon);
        symbol_ = std::move(symbol);
        tint_ = tint;
        update();
    }
    bool hasAppIcon() const { return !icon_.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!icon_.isNull()) {
            icon_.paint(&painter, rect());
            return;
        }
        QPainterPath tile;
        tile.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(tile, tint_);
        // The symbol's box is centred by hand: 3 + 10 + 3 makes the 16 of iconSide, so these
        // numbers must change together with it.
        symbols::paint(painter, QRectF(3, 3, 10, 10), symbol_, Qt::white);
    }

private:
    QIcon icon_;
    QString symbol_;
    QColor tint_;
};

// The folder's name with its symbol on a faint capsule.
class FolderChip : public QWidget {
public:
    explicit FolderChip(QWidget* parent) : QWidget(parent) {
        setFont(Theme::font(11, QFont::Medium));
        // With a fixed policy the chip is as large as its size hint, which is why setName has to
        // announce a new geometry as well as repaint.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setName(const QString& name) {
        name_ = name;
        setAccessibleName(name);
        updateGeometry();
        update();
    }
    const QString& name() const { return name_; }

    QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        // From the left: 7 of padding, a 12 wide symbol, a gap of 4, the name, and 7 of padding. A
        // name 50 wide gives a chip 80 wide. paintEvent places the symbol and name by the same
        // numbers, so the two must stay in step.
        return {7 + 12 + 4 + metrics.horizontalAdvance(name_) + 7, metrics.height() + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = Theme::of(*this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        // A corner radius of half the height makes both ends full half circles.
        capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.fillPath(capsule, theme.primaryAt(0.06));
        symbols::paint(painter, QRectF(7, (height() - 12) / 2.0, 12, 12), QStringLiteral("folder.fill"),
                       theme.secondary());
        painter.setPen(theme.secondary());
        painter.setFont(font());
        // The text starts at 7 + 12 + 4 = 23, and the width takes off the same 23.
        painter.drawText(QRectF(7 + 12 + 4, 0, width() - 23, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         name_);
    }

private:
    QString name_;
};

// The faint rounded panel behind the recognised text.
class FaintPanel : public QWidget {
public:
    explicit FaintPanel(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath panel;
        panel.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(panel, Theme::of(*this).faintFill());
    }
};

}  // namespace

// Splits the stored names into what the header shows. An image without a file name, like a text
// item, is titled by its source application; a text item's own name becomes the subtitle.
ItemInfoFooter::Origin ItemInfoFooter::origin(const marrowdeck::ClipboardItem& item) {
    Origin result;
    if (item.isImage()) {
        if (!item.originalFileName) return {text(item.sourceAppName), std::nullopt, false};
        QString name = QString::fromStdString(*item.originalFileName);
        // The suffix has to go before the split, or it would stay at the end of the subtitle.
        if (name.endsWith(markedUpSuffix)) {
            result.markedUp = true;
            name.chop(markedUpSuffix.size());
        }
        QStringList parts = name.split(separator);
        // A screenshot's name is read as application, then window title. "Editor — Notes — Draft
        // (marked up)" gives the title "Editor", the subtitle "Notes — Draft" and the marked up
        // flag. Other images keep their whole name as the title, even when it contains the
        // separator.
        if (item.isScreenshot() && parts.size() >= 2) {
            result.title = parts.takeFirst();
            // Joining the remaining parts again keeps separators that belong to the window title.
            const QString rest = parts.join(separator);
            if (!rest.isEmpty()) result.subtitle = rest;
        } else {
            result.title = name;
        }
        return result;
    }
    return {text(item.sourceAppName), text(item.originalFileName), false};
}

QStringList ItemInfoFooter::metadataLines(const marrowdeck::ClipboardItem& item, const ItemInfo& info,
                                          const QDateTime& now) {
    const QString date = Theme::dateTime(dateTime(item.lastUsedAt), now);
    // Text that is a hex colour gets just these two facts; its counts and uses are left out.
    if (item.text && marrowdeck::ColorValue::isHexColor(*item.text)) return {QStringLiteral("Color"), date};
    const QLocale locale;
    QStringList lines{info.label};
    if (origin(item).markedUp) lines.append(QStringLiteral("Marked up"));
    // The byte size is listed only along with the dimensions, and those need both width and
    // height. In an English locale, 1920 by 1080 reads "1,920×1,080".
    if (item.imageWidth && item.imageHeight) {
        lines.append(locale.toString(qint64(*item.imageWidth)) + QStringLiteral("×") +
                     locale.toString(qint64(*item.imageHeight)));
        lines.append(Theme::byteCount(item.byteSize));
    }
    if (item.text) {
        lines.append(plural(info.characters, QStringLiteral("character")));
        lines.append(plural(info.words, QStringLiteral("word")));
        // A single line is not worth a fact, so the count starts at two.
        if (info.lines >= 2) lines.append(locale.toString(qint64(info.lines)) + QStringLiteral(" lines"));
    }
    lines.append(date);
    // A count of zero adds no line.
    if (item.useCount == 1)
        lines.append(QStringLiteral("Used once"));
    else if (item.useCount > 1)
        lines.append(QStringLiteral("Used %1 times").arg(item.useCount));
    return lines;
}

// The host, blur, clock and icons are kept by reference and must outlive the footer; the item, its
// info and the folder are copies, replaced through setItem.
ItemInfoFooter::ItemInfoFooter(ItemDetailHost& host, const SensitiveBlur& blur, const Clock& clock,
                               AppIcons& icons, const marrowdeck::ClipboardItem& item, const ItemInfo& info,
                               std::optional<QString> folder, QWidget* parent)
    : QWidget(parent),
      host_(host),
      blur_(blur),
      clock_(clock),
      icons_(icons),
      item_(item),
      info_(info),
      folder_(std::move(folder)) {
    const Theme& theme = Theme::of(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* facts = new QVBoxLayout;
    facts->setSpacing(3);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    icon_ = new HeaderIcon(this);
    header->addWidget(icon_);
    title_ = plainLabel(this, Theme::font(12.5, QFont::DemiBold));
    header->addWidget(title_);
    subtitle_ = new ElidedLabel(this);
    subtitle_->setFont(Theme::font(12.5));
    subtitle_->setColor(theme.secondary());
    header->addWidget(subtitle_, 1);
    // When the subtitle is hidden, this spacer takes up the free width and keeps the folder chip
    // at the right edge.
    header->addStretch(0);
    auto* chip = new FolderChip(this);
    folderChip_ = chip;
    header->addWidget(chip);
    facts->addLayout(header);
    facts_ = new ElidedLabel(this);
    facts_->setFont(Theme::font(11));
    facts_->setColor(theme.secondary());
    facts->addWidget(facts_);
    layout->addLayout(facts);

    textBlock_ = new FaintPanel(this);
    auto* block = new QVBoxLayout(textBlock_);
    block->setContentsMargins(10, 8, 10, 8);
    block->setSpacing(5);
    auto* blockHeader = new QHBoxLayout;
    blockHeader->setSpacing(6);
    auto* blockIcon = new QLabel(textBlock_);
    blockIcon->setPixmap(symbols::icon(QStringLiteral("text.viewfinder"), theme.secondary()).pixmap(12, 12));
    blockHeader->addWidget(blockIcon);
    auto* blockTitle = plainLabel(textBlock_, Theme::font(11, QFont::DemiBold));
    blockTitle->setText(QStringLiteral("Text in image"));
    setTextColor(*blockTitle, theme.secondary());
    blockHeader->addWidget(blockTitle);
    blockHeader->addStretch(1);
    copy_ = new QToolButton(textBlock_);
    copy_->setText(QStringLiteral("Copy"));
    copy_->setToolTip(QStringLiteral("Copy the text and close"));
    paste_ = new QToolButton(textBlock_);
    paste_->setText(QStringLiteral("Paste"));
    for (QToolButton* button : {copy_, paste_}) {
        button->setFont(Theme::font(11, QFont::Medium));
        applyAdaptiveButtonStyle(*button);
        blockHeader->addWidget(button);
    }
    block->addLayout(blockHeader);
    recognized_ = plainLabel(textBlock_, Theme::font(12));
    recognized_->setWordWrap(true);
    recognized_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    recognized_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    block->addWidget(recognized_);
    layout->addWidget(textBlock_);

    // The text is asked for at the click, not read from the label, because the label holds a
    // version clamped to a few lines.
    connect(copy_, &QToolButton::clicked, this, [this] {
        if (const auto recognized = recognizedText()) host_.copyText(*recognized, true);
    });
    connect(paste_, &QToolButton::clicked, this, [this] {
        if (const auto recognized = recognizedText()) host_.pasteText(*recognized);
    });
    connect(&host_, &ItemDetailHost::pasteTargetChanged, this, &ItemInfoFooter::refreshTextBlock);
    // The recognised text comes through the blur, so a change there can make the block appear,
    // change or vanish.
    connect(&blur_, &SensitiveBlur::versionChanged, this, &ItemInfoFooter::refreshTextBlock);
    // This must come last, since it fills the widgets created above.
    refresh();
}

void ItemInfoFooter::setItem(const marrowdeck::ClipboardItem& item, const ItemInfo& info,
                             std::optional<QString> folder) {
    item_ = item;
    info_ = info;
    folder_ = std::move(folder);
    refresh();
}

// The one source for the block's visibility, its label and both buttons, so they agree on when
// there is text. Text of nothing but whitespace counts as none.
std::optional<QString> ItemInfoFooter::recognizedText() const {
    const std::optional<QString> recognized = blur_.recognizedText(item_);
    if (!recognized) return std::nullopt;
    const QString trimmed = paletteText::trimmedWhitespace(*recognized);
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

void ItemInfoFooter::refresh() {
    const Theme& theme = Theme::of(*this);
    const Origin from = origin(item_);
    std::optional<QPixmap> found;
    // A screenshot's application is looked up by the title taken from its name, other items' by
    // bundle ID. When nothing is found the icon stays null and the header paints the kind's tile.
    if (!item_.isScreenshot() && item_.sourceBundleID)
        found = icons_.forBundleID(QString::fromStdString(*item_.sourceBundleID));
    else if (item_.isScreenshot() && from.title)
        found = icons_.forAppName(*from.title);
    const QIcon appIcon = found ? QIcon(*found) : QIcon();
    // The header declares the icon and the chip as plain widgets because their classes are local
    // to this file. The casts hold as long as the constructor creates exactly these types.
    static_cast<HeaderIcon*>(icon_)->set(appIcon, info_.symbol, itemTintColor(info_.tint, theme));
    title_->setText(from.title.value_or(QString()));
    title_->setVisible(from.title.has_value());
    subtitle_->setText(from.subtitle.value_or(QString()));
    subtitle_->setVisible(from.subtitle.has_value());
    static_cast<FolderChip*>(folderChip_)->setName(folder_.value_or(QString()));
    folderChip_->setVisible(folder_.has_value());

    // The date is worded relative to the clock at this moment, and again at the next full refresh.
    const QStringList lines = metadataLines(item_, info_, clock_.now());
    facts_->setText(lines.join(QStringLiteral("  ·  ")));
    facts_->setToolTip(lines.join(QStringLiteral(" · ")));
    refreshTextBlock();
}

void ItemInfoFooter::refreshTextBlock() {
    const std::optional<QString> recognized = recognizedText();
    textBlock_->setVisible(recognized.has_value());
    // The labels keep their old content here, which does not show while the block is hidden.
    if (!recognized) return;
    const QString target = host_.pasteTargetName().value_or(QStringLiteral("your app"));
    paste_->setToolTip(tooltipWithShortcut(QStringLiteral("Paste the text into ") + target,
                                           keyCaps(PaletteShortcut::pasteRecognizedText)));
    // The tooltip carries the whole text, since the label may show just its first lines.
    recognized_->setToolTip(*recognized);
    // Clamping needs a width to wrap at; 400 serves while the label has none.
    const int width = recognized_->width() > 0 ? recognized_->width() : 400;
    recognized_->setText(clampedText(*recognized, recognized_->font(), width, recognizedLines));
}

void ItemInfoFooter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The clamped text was cut for the old width, so it has to be cut again for the new one.
    refreshTextBlock();
}

// Visibility is asked relative to the footer, so the answer is right even while the footer itself
// is not on screen.
QString ItemInfoFooter::titleText() const { return title_->isVisibleTo(this) ? title_->text() : QString(); }
QString ItemInfoFooter::subtitleText() const {
    return subtitle_->isVisibleTo(this) ? subtitle_->text() : QString();
}
QString ItemInfoFooter::factsText() const { return facts_->text(); }
QString ItemInfoFooter::factsTooltip() const { return facts_->toolTip(); }
std::optional<QString> ItemInfoFooter::folderText() const {
    // Without a folder the hidden chip holds an empty name, so none is told from the stored folder
    // instead.
    if (!folder_) return std::nullopt;
    return static_cast<FolderChip*>(folderChip_)->name();
}
bool ItemInfoFooter::showsAppIcon() const { return static_cast<HeaderIcon*>(icon_)->hasAppIcon(); }

}  // namespace stashwell
