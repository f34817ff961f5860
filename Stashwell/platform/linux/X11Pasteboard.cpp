#include "platform/linux/X11Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/linux/X11Display.h"

#include <X11/extensions/Xfixes.h>

namespace stashwell {

X11Pasteboard::X11Pasteboard(QObject* parent) : Pasteboard(parent), clipboard_(QGuiApplication::clipboard()) {
    connect(clipboard_, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode != QClipboard::Clipboard || writing_) return;
        ++count_;
        emit changed();
    });
}

// Qt's X11 backend learns of other programs' copies from XFixes
// selection-owner events; without XFixes it only learns of them when asked.
bool X11Pasteboard::announcesChanges() const {
    if (!announcesKnown_) {
        const auto display = X11Display::shared();
        int eventBase = 0, errorBase = 0;
        announces_ = display && XFixesQueryExtension(display->get(), &eventBase, &errorBase);
        announcesKnown_ = true;
    }
    return announces_;
}

std::int64_t X11Pasteboard::changeCount() const { return count_; }

QStringList X11Pasteboard::types() const {
    const QMimeData* content = clipboard_->mimeData(QClipboard::Clipboard);
    return content ? content->formats() : QStringList{};
}

std::optional<QString> X11Pasteboard::text() const {
    const QMimeData* content = clipboard_->mimeData(QClipboard::Clipboard);
    if (!content) return std::nullopt;
    // The toolkit also makes text of a URI list: a copied file would pass
    // for text whenever its list could not be read as a list.
    if (content->hasFormat(QStringLiteral("text/plain"))) return content->text();
    // Programs that offer only the MIME name of UTF-8 text are not seen as
    // offering text by the toolkit.
    if (!content->hasFormat(PasteboardType::plainTextUtf8)) return std::nullopt;
    return QString::fromUtf8(content->data(PasteboardType::plainTextUtf8));
}

std::optional<QByteArray> X11Pasteboard::data(const QString& type) const {
    const QMimeData* content = clipboard_->mimeData(QClipboard::Clipboard);
    if (!content || !content->hasFormat(type)) return std::nullopt;
    return content->data(type);
}

Result<void> X11Pasteboard::write(std::unique_ptr<QMimeData> content) {
    QMimeData* raw = content.release();
    writing_ = true;
    clipboard_->setMimeData(raw, QClipboard::Clipboard);  // takes ownership
    writing_ = false;
    ++count_;
    // When X refuses the selection ownership Qt drops our data.
    if (clipboard_->mimeData(QClipboard::Clipboard) != raw)
        return PlatformError{QStringLiteral("the display refused the clipboard ownership")};
    return Result<void>::success();
}

Result<void> X11Pasteboard::writeSelection(const QString& text) {
    if (!clipboard_->supportsSelection())
        return PlatformError{QStringLiteral("the display has no primary selection")};
    clipboard_->setText(text, QClipboard::Selection);
    if (!clipboard_->ownsSelection())
        return PlatformError{QStringLiteral("the display refused the primary selection")};
    return Result<void>::success();
}

Result<void> X11Pasteboard::clear() {
    writing_ = true;
    clipboard_->clear(QClipboard::Clipboard);
    writing_ = false;
    ++count_;
    // Giving up the selection cannot be refused, and Qt reports nothing of it.
    return Result<void>::success();
}

}  // namespace stashwell
