#pragma once
// Every write of ours to the clipboard goes through here. The writer
// remembers the clipboard states it made, so the clipboard monitor never
// records our own pastes and copies, and nobody has to mark a write by hand.
// Main thread only.
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>

class QMimeData;

namespace stashwell {

class Pasteboard;

class ClipboardWriter : public QObject {
    Q_OBJECT

public:
    // How many of our own states are remembered; older ones are long gone
    // from the clipboard by then.
    static constexpr int rememberedStates = 50;

    explicit ClipboardWriter(Pasteboard& pasteboard, QObject* parent = nullptr)
        : QObject(parent), pasteboard_(pasteboard) {}

    // Replaces the clipboard by `content`. False when the system refused it;
    // the reason is logged here.
    bool write(std::unique_ptr<QMimeData> content);
    // Plain text; a concealed text also carries the marker that tells
    // clipboard tools (ours included) not to keep it.
    bool writeText(const QString& text, bool concealed = false);
    // Empties the clipboard. False when the system refused; the reason is logged here.
    bool clear();
    // Offers the text as the primary selection too. False when the system
    // refused; the reason is logged here.
    bool writeSelection(const QString& text);

    // Whether the clipboard state with this change count is one we made.
    bool isOwnState(std::int64_t changeCount) const { return ownStates_.contains(changeCount); }
    std::int64_t changeCount() const;
    Pasteboard& pasteboard() const { return pasteboard_; }

private:
    void remember(std::int64_t before);

    Pasteboard& pasteboard_;
    QSet<std::int64_t> ownStates_;
};

}  // namespace stashwell
