#include "views/detail/ItemDetail.h"

#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "MarrowdeckCore/TextTools/ColorValue.h"
#include "palette/PaletteKeyEvent.h"
#include "palette/PaletteShortcuts.h"
#include "palette/SearchSession.h"
#include "palette/SensitiveBlur.h"
#include "platform/Symbols.h"
#include "services/ImageStore.h"
#include "views/detail/ColorDetail.h"
#include "views/detail/ItemDetailHost.h"
#include "views/detail/ItemInfoFooter.h"
#include "views/detail/PreviewImages.h"
#include "views/detail/SensitiveToggle.h"
#include "views/kit/AdaptiveButtonStyle.h"
#include "views/kit/KeyHint.h"
#include "views/kit/OverlayScrollBars.h"
#include "views/kit/Theme.h"

namespace stashwell {

namespace {

constexpr double lineSpacing = 2;
constexpr double previewRadius = 12;
constexpr double pictureRadius = 8;
constexpr double picturePadding = 12;
constexpr double blurredBadgeInset = 18;
// The backing hugs the buttons within the row's padding.
constexpr double backingInset = 4;

// The offset just past the first `count` grapheme clusters of the text, and
// how many clusters the text has (counting stops at `limit`).
struct GraphemeScan {
    qsizetype count = 0;
    qsizetype cutAt = 0;
};

GraphemeScan scanGraphemes(const QString& text, qsizetype cut, qsizetype limit) {
    GraphemeScan scan;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (scan.count < limit) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) break;
        ++scan.count;
        if (scan.count == cut) scan.cutAt = next;
    }
    if (scan.count <= cut) scan.cutAt = text.size();
    return scan;
}

QFont textFont(bool code) { return code ? Theme::monospacedFont(12) : Theme::font(13); }

void spaceLines(QTextEdit& view) {
    QTextCursor cursor(view.document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(format);
}

// A clear, frameless text view whose text starts at the given padding.
void styleTextView(QTextEdit& view, bool code) {
    view.setFrameShape(QFrame::NoFrame);
    view.setAcceptRichText(false);
    view.setFont(textFont(code));
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    OverlayScrollBars::apply(view);
    view.viewport()->setAutoFillBackground(false);
    view.setAutoFillBackground(false);
    QPalette colors = view.palette();
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Text, Theme::of(view).primary());
    view.setPalette(colors);
    view.document()->setDocumentMargin(0);
}

// The editor of the item's text. Every key reaches the palette's key handler
// first, which takes Escape, Ctrl+S and Ctrl+W (each after saving the edit)
// and leaves the rest to the editor.
class DraftEditor : public QTextEdit {
public:
    DraftEditor(ItemDetailHost& host, QWidget* parent) : QTextEdit(parent), host_(host) {
        setViewportMargins(7, 12, 7, 12);
        // Keys reach the item's text only once the person put the caret
        // there: never through Tab, nor as the next widget when a banner or
        // card holding the focus goes.
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            // The editor's own keys (palette/PaletteShortcuts.h) come to it
            // before any shortcut of the window.
            auto* key = static_cast<QKeyEvent*>(event);
            const PaletteKeyEvent pressed = PaletteKeyEvent::fromQt(
                key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), KeyFocus::textEditor);
            if (pressed.key == PaletteKey::escape || isShortcut(pressed, PaletteShortcut::saveText) ||
                isShortcut(pressed, PaletteShortcut::hide)) {
                event->accept();
                return true;
            }
        }
        return QTextEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const PaletteKeyEvent key =
            PaletteKeyEvent::fromQt(event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                                    KeyFocus::textEditor, textCursor().hasSelection());
        if (host_.handleEditorKey(key)) {
            event->accept();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }

private:
    ItemDetailHost& host_;
};

// A symbol and a label, on a capsule when given a background.
class Badge : public QWidget {
public:
    Badge(QString symbol, QString text, QFont font, QColor color, QColor background, QMargins padding,
          QWidget* parent)
        : QWidget(parent),
          symbol_(std::move(symbol)),
          text_(std::move(text)),
          color_(color),
          background_(background),
          padding_(padding) {
        setFont(font);
        setAccessibleName(text_);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(sizeHint());
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        return {padding_.left() + glyph() + 4 + metrics.horizontalAdvance(text_) + padding_.right(),
                padding_.top() + metrics.height() + padding_.bottom()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (background_.alpha() > 0) {
            QPainterPath capsule;
            capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
            painter.fillPath(capsule, background_);
        }
        const QRectF inner = QRectF(rect()).marginsRemoved(padding_.toMarginsF());
        symbols::paint(painter, QRectF(inner.left(), inner.center().y() - glyph() / 2.0, glyph(), glyph()),
                       symbol_, color_);
        painter.setPen(color_);
        painter.setFont(font());
        painter.drawText(inner.adjusted(glyph() + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }

private:
    int glyph() const { return fontMetrics().ascent(); }

    QString symbol_;
    QString text_;
    QColor color_;
    QColor background_;
    QMargins padding_;
};

// The row of buttons over the preview: its buttons lie on a capsule of the
// window's material with a hairline edge, so they read over any picture,
// pale or dark, in either appearance.
class ButtonBacking : public QWidget {
public:
    explicit ButtonBacking(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const Theme& theme = Theme::of(*this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF capsule =
            QRectF(rect()).adjusted(backingInset, backingInset, -backingInset, -backingInset);
        const double radius = capsule.height() / 2;
        QColor material = theme.windowBackground();
        material.setAlphaF(0.9);
        painter.setPen(QPen(theme.hairline(), 1));
        painter.setBrush(material);
        painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

// The picture, fitted with its aspect ratio kept into the view less its
// padding, centred, with rounded corners.
class PictureView : public QWidget {
public:
    PictureView(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    void setImage(const QImage& image) {
        image_ = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QRectF room =
            QRectF(rect()).adjusted(picturePadding, picturePadding, -picturePadding, -picturePadding);
        if (image_.isNull() || room.isEmpty()) return;
        QSizeF fitted = QSizeF(image_.size()).scaled(room.size(), Qt::KeepAspectRatio);
        const QRectF target(room.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(target, pictureRadius, pictureRadius);
        painter.setClipPath(clip);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

}  // namespace

bool ItemDetail::canEdit(const marrowdeck::ClipboardItem& item, bool editable) {
    if (!editable || item.isImage()) return false;
    if (!item.text || qsizetype(item.text->size()) <= maxEditableCharacters) return true;
    const QString text = QString::fromStdString(*item.text);
    return scanGraphemes(text, maxEditableCharacters, maxEditableCharacters + 1).count <=
           maxEditableCharacters;
}

QString ItemDetail::readOnlyText(const QString& text) {
    if (text.size() <= maxEditableCharacters) return text;
    const GraphemeScan scan = scanGraphemes(text, maxEditableCharacters, text.size());
    if (scan.count <= maxEditableCharacters) return text;
    return text.left(scan.cutAt) + QStringLiteral("\n\n… ") +
           QString::number(scan.count - maxEditableCharacters) + QStringLiteral(" more characters");
}

ItemDetail::ItemDetail(ItemDetailHost& host, const SearchSession& search, const SensitiveBlur& blur,
                       const PaletteViewServices& services, const marrowdeck::ClipboardItem& item,
                       const ItemInfo& info, bool editable, QWidget* parent)
    : QWidget(parent),
      host_(host),
      search_(search),
      blur_(blur),
      services_(services),
      item_(item),
      info_(info),
      editable_(editable),
      draft_(storedText()) {
    const Theme& theme = Theme::of(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    preview_ = new QWidget(this);
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->installEventFilter(this);
    previewLayout_ = new QVBoxLayout(preview_);
    previewLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview_, 1);

    buttonRow_ = new ButtonBacking(preview_);
    // A button that changes its size (the toggle's "Hiding…", a style
    // polished late) asks for a new layout: the row is fitted again.
    buttonRow_->installEventFilter(this);
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->setSpacing(6);

    QColor material = theme.windowBackground();
    material.setAlphaF(0.8);
    blurredBadge_ = new Badge(QStringLiteral("eye.slash.fill"), QStringLiteral("Blurred copy"),
                              Theme::font(10.5, QFont::DemiBold), theme.primary(), material,
                              QMargins(8, 4, 8, 4), preview_);
    savedBadge_ = new Badge(QStringLiteral("checkmark.circle.fill"), QStringLiteral("Saved"),
                            Theme::font(11, QFont::Medium), theme.green(), Qt::transparent,
                            QMargins(10, 10, 10, 10), preview_);
    savedOpacity_ = new QGraphicsOpacityEffect(savedBadge_);
    savedOpacity_->setOpacity(0);
    savedBadge_->setGraphicsEffect(savedOpacity_);
    savedBadge_->hide();
    savedFade_ = new QPropertyAnimation(savedOpacity_, "opacity", this);
    connect(savedFade_, &QPropertyAnimation::finished, this, [this] {
        if (!showSaved_) savedBadge_->hide();
    });

    auto* footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(4, 0, 4, 0);
    footer_ = new ItemInfoFooter(host_, blur_, services_.clock, services_.appIcons, item_, info_,
                                 search_.folderName(item_.folderID), this);
    footerRow->addWidget(footer_);
    layout->addLayout(footerRow);

    rebuildContent();
    rebuildButtons();

    connect(&host_, &ItemDetailHost::textSaved, this, [this] {
        setSavedShown(true);
        // Each save hides its own badge later; a newer save does not cancel it.
        services_.clock.after(savedBadgeSeconds, this, [this] { setSavedShown(false); });
    });
    connect(&blur_, &SensitiveBlur::busyIDChanged, this, &ItemDetail::refreshSensitive);
    connect(&blur_, &SensitiveBlur::versionChanged, this, [this] {
        // A blurred copy was made or removed: the picture is read again.
        if (item_.isImage()) rebuildContent();
        refreshSensitive();
    });
    connect(&search_, &SearchSession::foldersChanged, this,
            [this] { footer_->setItem(item_, info_, search_.folderName(item_.folderID)); });
}

ItemDetail::~ItemDetail() {
    // The save below is announced; it must not reach a view half torn down.
    disconnect(&host_, nullptr, this, nullptr);
    disconnect(&search_, nullptr, this, nullptr);
    disconnect(&blur_, nullptr, this, nullptr);
    if (content_ == Content::editor) host_.commitTextEdit();
}

void ItemDetail::setItem(const marrowdeck::ClipboardItem& item, const ItemInfo& info) {
    const bool sameItem = item.id == item_.id;
    if (!sameItem && content_ == Content::editor) host_.commitTextEdit();
    const marrowdeck::ClipboardItem before = item_;
    item_ = item;
    info_ = info;
    footer_->setItem(item_, info_, search_.folderName(item_.folderID));
    if (!sameItem) {
        draft_ = storedText();
        rebuildContent();
    } else if (content_ != Content::editor || !canEdit(item_, editable_) ||
               (item_.text && marrowdeck::ColorValue::isHexColor(*item_.text))) {
        // The draft is the user's: a reload of the same item keeps the editor.
        if (before != item_) rebuildContent();
    }
    if (!sameItem || before.isImage() != item_.isImage()) rebuildButtons();
    refreshSensitive();
}

QString ItemDetail::storedText() const {
    return item_.text ? QString::fromStdString(*item_.text) : QString();
}

bool ItemDetail::isBlurred() const { return blur_.isBlurred(item_); }

bool ItemDetail::isBusy() const { return blur_.busyID() == QString::fromStdString(item_.id); }

QString ItemDetail::recognizedLabel() const {
    if (const std::optional<QString> recognized = blur_.recognizedText(item_))
        return QStringLiteral("Image containing text: ") + *recognized;
    return QStringLiteral("Image");
}

void ItemDetail::rebuildContent() {
    if (contentWidget_) {
        contentWidget_->hide();
        contentWidget_->deleteLater();
    }
    contentWidget_ = nullptr;
    textView_ = nullptr;
    colorDetail_ = nullptr;
    picture_ = nullptr;
    image_ = QImage();

    const std::optional<marrowdeck::ColorValue> color =
        item_.text && marrowdeck::ColorValue::isHexColor(*item_.text)
            ? marrowdeck::ColorValue::parseHex(*item_.text)
            : std::nullopt;
    if (item_.isImage()) {
        // Decoded off the main thread at the size drawn; meanwhile the
        // thumbnail stands in.
        const std::optional<QString> path = services_.images.fileURL(item_);
        if (path && PreviewImages::isReadable(*path)) {
            const QSize box = PreviewImages::largestRoom() * devicePixelRatioF();
            image_ = PreviewImages::cached(*path, box).value_or(QImage());
            content_ = Content::picture;
            auto* picture =
                new PictureView(image_.isNull() ? services_.images.thumbnail(item_) : image_, preview_);
            picture_ = picture;
            picture_->setAccessibleName(recognizedLabel());
            contentWidget_ = picture_;
            if (image_.isNull())
                PreviewImages::load(*path, box, services_.imageWork, services_.clock, picture,
                                    [this, picture](const QImage& decoded) {
                                        // A picture that does not decode keeps its thumbnail;
                                        // one replaced meanwhile is no longer shown.
                                        if (decoded.isNull() || picture_ != picture) return;
                                        image_ = decoded;
                                        picture->setImage(decoded);
                                    });
        } else {
            content_ = Content::missingPicture;
            const QColor secondary = Theme::of(*this).secondary();
            contentWidget_ = new QWidget(preview_);
            auto* centre = new QHBoxLayout(contentWidget_);
            centre->setSpacing(6);
            centre->addStretch(1);
            auto* icon = new QLabel(contentWidget_);
            icon->setPixmap(
                symbols::icon(QStringLiteral("exclamationmark.triangle"), secondary).pixmap(14, 14));
            centre->addWidget(icon);
            auto* label = new QLabel(QStringLiteral("Image file missing"), contentWidget_);
            label->setTextFormat(Qt::PlainText);
            label->setFont(Theme::font(13));
            label->setStyleSheet(QStringLiteral("color: %1").arg(secondary.name(QColor::HexArgb)));
            centre->addWidget(label);
            centre->addStretch(1);
        }
    } else if (color) {
        content_ = Content::color;
        colorDetail_ = new ColorDetail(*color, preview_);
        // Copied without a trace in the history: the colour item is already there.
        connect(colorDetail_, &ColorDetail::copyRequested, this,
                [this](const QString& value) { host_.copyText(value, false); });
        contentWidget_ = colorDetail_;
    } else if (!canEdit(item_, editable_)) {
        if (item_.text) {
            content_ = Content::readOnlyText;
            textView_ = new QTextEdit(preview_);
            styleTextView(*textView_, info_.isCode);
            textView_->setReadOnly(true);
            textView_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            textView_->setPlainText(readOnlyText(storedText()));
            spaceLines(*textView_);
            // The padding scrolls with the text.
            QTextFrameFormat frame = textView_->document()->rootFrame()->frameFormat();
            frame.setMargin(12);
            textView_->document()->rootFrame()->setFrameFormat(frame);
            contentWidget_ = textView_;
        } else {
            content_ = Content::nothing;
            contentWidget_ = new QWidget(preview_);
        }
    } else {
        content_ = Content::editor;
        textView_ = new DraftEditor(host_, preview_);
        styleTextView(*textView_, info_.isCode);
        textView_->setPlainText(draft_);
        spaceLines(*textView_);
        textView_->setAccessibleName(QStringLiteral("Item text, editable"));
        textView_->setAccessibleDescription(QStringLiteral("Changes save automatically"));
        connect(textView_, &QTextEdit::textChanged, this, &ItemDetail::draftChanged);
        contentWidget_ = textView_;
    }
    previewLayout_->addWidget(contentWidget_);
    contentWidget_->show();
    buttonRow_->raise();
    blurredBadge_->raise();
    savedBadge_->raise();
    placeOverlays();
}

void ItemDetail::rebuildButtons() {
    auto* buttons = static_cast<QHBoxLayout*>(buttonRow_->layout());
    while (QLayoutItem* entry = buttons->takeAt(0)) {
        delete entry->widget();
        delete entry;
    }
    markUp_ = nullptr;
    sensitive_ = nullptr;
    const QColor primary = Theme::of(*this).primary();
    const auto button = [&](const QString& text, const QString& symbol, const QString& tooltip) {
        auto* made = new QToolButton(buttonRow_);
        made->setText(text);
        made->setIcon(symbols::icon(symbol, primary));
        made->setIconSize(QSize(13, 13));
        made->setFont(Theme::font(11));
        made->setToolTip(tooltip);
        applyAdaptiveButtonStyle(*made);
        buttons->addWidget(made);
        return made;
    };
    if (item_.isImage() && editable_) {
        markUp_ =
            button(QStringLiteral("Mark Up"), QStringLiteral("pencil.tip.crop.circle"),
                   tooltipWithShortcut(QStringLiteral("Draw arrows, boxes, text, numbers, blur or crop"),
                                       keyCaps(PaletteShortcut::markUp)));
        connect(markUp_, &QToolButton::clicked, this, [this] { host_.openMarkup(item_); });
        sensitive_ = new SensitiveToggle(buttonRow_);
        buttons->addWidget(sensitive_);
        connect(sensitive_, &SensitiveToggle::clicked, this, [this] { host_.toggleSensitiveBlur(item_); });
    }
    save_ =
        button(QStringLiteral("Save"), QStringLiteral("star"),
               tooltipWithShortcut(QStringLiteral("Save to Emails, Links, Credentials, Snippets or a folder"),
                                   keyCaps(PaletteShortcut::save)));
    // The save picker works on the palette's selected item.
    connect(save_, &QToolButton::clicked, this, [this] { host_.saveSelected(); });
    refreshSensitive();
}

void ItemDetail::refreshSensitive() {
    const bool blurred = isBlurred();
    if (sensitive_) sensitive_->setState(blurred, isBusy());
    blurredBadge_->setVisible(blurred && content_ == Content::picture);
    if (picture_) picture_->setAccessibleName(recognizedLabel());
    placeOverlays();
}

void ItemDetail::placeOverlays() {
    const QRect area = preview_->rect();
    buttonRow_->adjustSize();
    buttonRow_->move(area.width() - buttonRow_->width(), 0);
    // Text starts below the buttons, so none of it runs under them; a
    // picture lies beneath them and the backing keeps them readable.
    const int reserved = content_ == Content::picture ? 0 : buttonRow_->height() - int(backingInset);
    if (previewLayout_->contentsMargins().top() != reserved)
        previewLayout_->setContentsMargins(0, reserved, 0, 0);
    blurredBadge_->resize(blurredBadge_->sizeHint());
    blurredBadge_->move(int(blurredBadgeInset),
                        area.height() - int(blurredBadgeInset) - blurredBadge_->height());
    savedBadge_->resize(savedBadge_->sizeHint());
    savedBadge_->move(area.width() - savedBadge_->width(), area.height() - savedBadge_->height());
}

void ItemDetail::draftChanged() {
    const QString text = textView_->toPlainText();
    if (text == draft_) return;  // a change of format only
    draft_ = text;
    const QString id = QString::fromStdString(item_.id);
    // Back to the stored text: an edit scheduled a moment ago must not be
    // saved over it.
    if (draft_ == storedText())
        host_.cancelTextEdit(id);
    else
        host_.scheduleTextEdit(id, draft_);
}

void ItemDetail::setSavedShown(bool shown) {
    if (shown == showSaved_) return;
    showSaved_ = shown;
    savedFade_->stop();
    savedFade_->setStartValue(savedOpacity_->opacity());
    savedFade_->setEndValue(shown ? 1.0 : 0.0);
    savedFade_->setDuration(shown ? 150 : 300);
    savedFade_->setEasingCurve(QEasingCurve::OutQuad);
    if (shown) savedBadge_->show();
    savedFade_->start();
}

void ItemDetail::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Leaving the screen saves the edit at once.
    if (content_ == Content::editor) host_.commitTextEdit();
}

bool ItemDetail::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buttonRow_ && event->type() == QEvent::LayoutRequest) placeOverlays();
    if (watched == preview_) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(preview_);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath surface;
            surface.addRoundedRect(QRectF(preview_->rect()), previewRadius, previewRadius);
            painter.fillPath(surface, Theme::of(*this).faintFill());
        } else if (event->type() == QEvent::Resize) {
            placeOverlays();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace stashwell
