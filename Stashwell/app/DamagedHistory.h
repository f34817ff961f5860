#pragma once
// What happens when the history file turns out to be damaged, at start or
// while in use: the user hears of it once, in their words, nothing more is
// written into it, and they are offered a repair that keeps the damaged file
// aside exactly as it is and starts a new history with every item that can
// still be read. Nothing happens to the file without their yes.
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace marrowdeck {
class DatabasePool;
}

namespace stashwell {

class Clock;
class Dialogs;

class DamagedHistory : public QObject {
    Q_OBJECT

public:
    static inline const QString message = QStringLiteral("Stashwell's history file is damaged.");
    static inline const QString startDetail = QStringLiteral(
        "Stashwell can't open it as it is. Repair keeps the damaged file aside, exactly as it is, and "
        "starts a new history with every item that can still be read. Nothing is deleted. Cancel quits "
        "and leaves the file alone.");
    static inline const QString inUseDetail = QStringLiteral(
        "So that nothing more is lost, Stashwell no longer saves copies to it. Repair keeps the damaged "
        "file aside, exactly as it is, starts a new history with every item that can still be read, and "
        "restarts Stashwell. Nothing is deleted.");
    static inline const QString repairTitle = QStringLiteral("Repair History");
    static inline const QString repairedMessage = QStringLiteral("Stashwell started a new history.");
    // %1: where the damaged file is kept. The sweep of unused image files
    // spares every file it may name until the user removes it.
    static inline const QString keptDetail = QStringLiteral(
        "The damaged file is kept, unchanged, as %1. The images of its items stay on disk for as long as "
        "it is kept.");
    static inline const QString repairFailedMessage =
        QStringLiteral("Stashwell couldn't repair its history.");

    // `file` is the history file; the dialogs run on the main thread.
    DamagedHistory(Dialogs& dialogs, Clock& clock, QString file, QObject* parent = nullptr);

    // Whether an error from opening or using the history says that the file
    // itself is damaged (rather than unreadable, full or someone else's).
    static bool isDamage(const std::exception& error);

    // At start, after opening failed with damage: asks the user; true when
    // they want the repair.
    bool offerAtStart(const std::exception& error);
    // Keeps the damaged file aside and starts the new history, then tells
    // the user where the old file is, what came over and, unless every item
    // did, how many could not be read (or that some may not have been, where
    // the damaged file cannot count them). False when it could not (the user
    // was told why, a full disk as a failed open tells it); the file is then
    // where it was, or kept aside if only the new history could not be made.
    bool repair();

    // While in use: the pool reports damage from whichever thread met it;
    // the user is asked once, on the main thread.
    void watch(marrowdeck::DatabasePool& pool);
    bool found() const { return found_; }

signals:
    // The user wants the repair while the history is open: the application
    // restarts to make it, since the damaged file must be closed first.
    void repairRequested();

private:
    void foundInUse(const QString& reason);

    Dialogs& dialogs_;
    Clock& clock_;
    QString file_;
    bool found_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace stashwell
