#pragma once
// Reminders in memory. Tests set the access, the lists and the reminders,
// make writes fail, answer access requests by hand and announce changes.
#include <QHash>
#include <QMutex>

#include "platform/RemindersStore.h"

namespace stashwell {

class FakeRemindersStore final : public RemindersStore {
public:
    struct Stored {
        QString listID;
        Reminder reminder;
    };

    Authorization authorization() const override { return access; }
    void requestAccess(std::function<void(bool, std::optional<QString>)> answer) override {
        ++accessRequests;
        pendingAnswer = std::move(answer);
    }
    // Answers the last access request as the user did.
    void answerAccess(bool granted, std::optional<QString> error = std::nullopt) {
        if (granted) access = Authorization::granted;
        if (auto answer = std::exchange(pendingAnswer, nullptr)) answer(granted, std::move(error));
    }

    QList<List> lists() const override { return storedLists; }
    std::optional<QString> defaultListID() const override { return defaultList; }
    QList<Reminder> incompleteReminders(const QString& listID) const override {
        QMutexLocker lock(&mutex);
        ++fetches;
        QList<Reminder> open;
        for (const Stored& entry : reminders)
            if (entry.listID == listID && !entry.reminder.completed) open.append(entry.reminder);
        return open;
    }
    qsizetype unreadableReminders(const QString& listID) const override {
        QMutexLocker lock(&mutex);
        return unreadable.value(listID);
    }
    std::optional<Reminder> reminder(const QString& listID, const QString& id) const override {
        for (const Stored& entry : reminders)
            if (entry.listID == listID && entry.reminder.id == id) return entry.reminder;
        return std::nullopt;
    }

    Result<QString> create(const QString& listID, const QString& title) override {
        if (failure) return *failure;
        Reminder added{QStringLiteral("reminder-%1").arg(++created), title, false, std::nullopt, createdAt};
        if (createdAt) createdAt = createdAt->addSecs(60);
        reminders.append({listID, added});
        return added.id;
    }
    Result<void> setCompleted(const QString& listID, const QString& id, bool completed) override {
        return edit(listID, id, [&](Reminder& reminder) { reminder.completed = completed; });
    }
    Result<void> setTitle(const QString& listID, const QString& id, const QString& title) override {
        return edit(listID, id, [&](Reminder& reminder) { reminder.title = title; });
    }
    Result<void> remove(const QString& listID, const QString& id) override {
        if (failure) return *failure;
        reminders.removeIf(
            [&](const Stored& entry) { return entry.listID == listID && entry.reminder.id == id; });
        return Result<void>::success();
    }

    void observe() override { ++observations; }
    Result<void> openAccessSettings() override {
        ++accessSettingsOpenings;
        return Result<void>::success();
    }
    Result<void> openApplication(std::function<void(PlatformError)> notOpened) override {
        ++applicationOpenings;
        if (openingFailure) return *openingFailure;
        notOpenedLater = std::move(notOpened);
        return Result<void>::success();
    }
    // The opener's late answer that it could not open the reminders.
    void failOpeningLater(const PlatformError& why) {
        if (notOpenedLater) notOpenedLater(why);
    }
    QString location() const override { return folder; }

    void announceChange() { emit changed(); }

    Authorization access = Authorization::notDetermined;
    QList<List> storedLists;
    std::optional<QString> defaultList;
    QList<Stored> reminders;
    // What the last read of each list had to leave out, by list.
    QHash<QString, qsizetype> unreadable;
    // Every write fails with it while set.
    std::optional<PlatformError> failure;
    // The creation time of the next reminder added; each later one a minute on.
    std::optional<QDateTime> createdAt;
    std::function<void(bool, std::optional<QString>)> pendingAnswer;
    int accessRequests = 0;
    int observations = 0;
    int accessSettingsOpenings = 0;
    int applicationOpenings = 0;
    // Opening the reminders' application fails with it while set.
    std::optional<PlatformError> openingFailure;
    std::function<void(PlatformError)> notOpenedLater;
    // What location() answers.
    QString folder;
    mutable int fetches = 0;
    int created = 0;

private:
    template <typename Change>
    Result<void> edit(const QString& listID, const QString& id, Change change) {
        if (failure) return *failure;
        for (Stored& entry : reminders) {
            if (entry.listID != listID || entry.reminder.id != id) continue;
            change(entry.reminder);
            return Result<void>::success();
        }
        return PlatformError{QStringLiteral("no such reminder")};
    }

    mutable QMutex mutex;
};

}  // namespace stashwell
