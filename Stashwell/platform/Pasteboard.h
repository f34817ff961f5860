#pragma once
// The system clipboard as the rest of the app sees it: a change counter, the
// types of the current state, its bytes by type, and writes of our own.
#include <QByteArray>
#include <QMimeData>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Result.h"

namespace stashwell {

// Type names of the clipboard states that the app reads or writes.
namespace PasteboardType {
inline const QString plainText = QStringLiteral("text/plain");
inline const QString plainTextUtf8 = QStringLiteral("text/plain;charset=utf-8");
inline const QString uriList = QStringLiteral("text/uri-list");
inline const QString gnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
inline const QString png = QStringLiteral("image/png");
inline const QString tiff = QStringLiteral("image/tiff");
// Password managers (KeePassXC, KDE's Klipper convention) offer this type with
// the value "secret" next to a password; clipboard tools must not keep it.
inline const QString passwordManagerHint = QStringLiteral("x-kde-passwordManagerHint");
inline const QByteArray passwordManagerSecret = QByteArrayLiteral("secret");
}  // namespace PasteboardType

// Adds the marker that tells clipboard tools (ours included) not to keep the content.
inline void markConcealed(QMimeData& content) {
    content.setData(PasteboardType::passwordManagerHint, PasteboardType::passwordManagerSecret);
}

class Pasteboard : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Pasteboard() override = default;

    // Whether changed() fires for other programs' copies as they happen
    // (on X11: XFixes selection-owner events). Without it, a reader must poll
    // changeCount().
    virtual bool announcesChanges() const = 0;

    // Grows by at least one with every new clipboard state, whoever made it.
    // A write of ours has raised it by the time write() or clear() returns, so
    // the caller can note the new count as its own at once.
    virtual std::int64_t changeCount() const = 0;

    // The type names the current state offers (MIME types), empty when none.
    virtual QStringList types() const = 0;

    // The state's plain text, absent when it offers none. Only text offered
    // as text: a URI list alone (a copied file) offers none.
    virtual std::optional<QString> text() const = 0;

    // The state's bytes for one type, absent when it does not offer that type
    // or they could not be read. On X11 an owner that lists a type but does
    // not hand it over gives no bytes.
    virtual std::optional<QByteArray> data(const QString& type) const = 0;

    // Replaces the clipboard by `content` as one item; fails when the system
    // did not take it. An image given with setImageData() is offered in every
    // image format the toolkit can convert to.
    virtual Result<void> write(std::unique_ptr<QMimeData> content) = 0;

    // Empties the clipboard.
    virtual Result<void> clear() = 0;

    // Offers the text as the primary selection as well, which terminals
    // without a clipboard paste key (xterm, rxvt) paste with Shift+Insert or
    // the middle button. The clipboard and its change count stay as they are.
    virtual Result<void> writeSelection(const QString& text) = 0;

signals:
    // Another program put something new on the clipboard; changeCount() has
    // grown. Not emitted for our own writes.
    void changed();
};

}  // namespace stashwell
