#pragma once
// The reminders of one list, as the palette's reminders tab shows and works
// them: access, the items in creation order, and the operations on them.
// Stand-in of the reminders subsystem: this desktop has no reminders store
// yet, so the service keeps its list in memory; access is whatever it was
// told (none at first), and asking for it changes nothing. Operations are
// virtual so that the store can take their place.
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace stashwell {

class RemindersService : public QObject {
    Q_OBJECT

public:
    enum class Access { notDetermined, granted, denied };

    struct Item {
        QString id;
        QString title;
        bool isDone = false;
        bool operator==(const Item&) const = default;
    };

    static constexpr int maxTitleLength = 500;

    explicit RemindersService(QObject* parent = nullptr) : QObject(parent) {}

    Access access() const { return access_; }
    void setAccess(Access access);
    const QList<Item>& items() const { return items_; }
    // The items not yet done.
    qsizetype openItems() const;
    // The last failure, for the reminders view.
    const std::optional<QString>& lastError() const { return lastError_; }

    // Reads the access and, when granted, loads the items; returns at once.
    virtual void start() {}
    // The new reminder's id; none without access (or when saving fails).
    virtual std::optional<QString> add(const QString& title);
    // Completes an open reminder, reopens a completed one.
    virtual void toggleDone(const QString& id);
    // Trims the title, ignores an empty or unchanged one, keeps at most
    // maxTitleLength characters.
    virtual void rename(const QString& id, const QString& title);
    virtual void remove(const QString& id);
    // Asks the user for access; the answer arrives through changed().
    virtual void requestAccess() {}
    // Shows where the user can grant access again.
    virtual void openPrivacySettings() {}

signals:
    void changed();

private:
    Access access_ = Access::notDetermined;
    QList<Item> items_;
    std::optional<QString> lastError_;
    int nextID_ = 1;
};

}  // namespace stashwell
