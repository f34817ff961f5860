#pragma once
// The X11 CLIPBOARD selection through QClipboard. Qt's xcb backend listens for
// XFixes selection-owner notifications and reports other programs' copies as
// QClipboard::changed; we count those, and count our own writes at once.
#include "platform/Pasteboard.h"

#include <QObject>

class QClipboard;

namespace stashwell {

class X11Pasteboard final : public Pasteboard {
    Q_OBJECT
public:
    explicit X11Pasteboard(QObject* parent = nullptr);

    bool announcesChanges() const override;
    std::int64_t changeCount() const override;
    QStringList types() const override;
    std::optional<QString> text() const override;
    std::optional<QByteArray> data(const QString& type) const override;
    Result<void> write(std::unique_ptr<QMimeData> content) override;
    Result<void> clear() override;
    Result<void> writeSelection(const QString& text) override;

private:
    QClipboard* clipboard_;
    std::int64_t count_ = 0;
    bool writing_ = false;  // our own change signals are counted by the writer
    mutable bool announcesKnown_ = false;
    mutable bool announces_ = false;
};

}  // namespace stashwell
