#pragma once
// User defaults kept as one JSON object in a file (by default
// ~/.config/Stashwell/preferences.json). JSON keeps the value types that the
// settings' fallbacks depend on (a number is not a text, a list is not a
// single text), which an INI file would lose. Every change rewrites the file
// atomically, readable by the user only, on a thread of its own: a save
// waits for the disk (the file is flushed before it replaces the old one),
// which while another program or the history writes much can take a second,
// and changes are made on the main thread, as a palette is shown. Changes
// made while a save runs are written together by the next one; destroying
// the store waits for the last.
//
// The file is read on the first read or change of a value, not on
// construction, so a process that ends without using its settings (a second
// start that hands its links to the running one) leaves the file alone.
// Reading the file can end three ways:
// - it is missing or holds a JSON object: its values are used;
// - it was read but is not a JSON object: it is moved aside to the first
//   free name of "preferences.json.unreadable", "preferences.json.unreadable-2",
//   … (an earlier copy is never replaced) and the defaults start afresh;
// - it exists but could not be read (no permission, a folder, an I/O error),
//   or a damaged file could not be moved aside: loadError() says so, the
//   defaults answer reads, changes hold for this run only and the file is
//   never written over.
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

namespace stashwell {

class SerialQueue;

class JsonFileUserDefaults final : public UserDefaults {
public:
    static inline const QString fileName = QStringLiteral("preferences.json");
    static inline const QString setAsideSuffix = QStringLiteral(".unreadable");

    explicit JsonFileUserDefaults(QString path);
    ~JsonFileUserDefaults() override;
    JsonFileUserDefaults(const JsonFileUserDefaults&) = delete;
    JsonFileUserDefaults& operator=(const JsonFileUserDefaults&) = delete;

    // The application's own file under its config folder.
    static QString standardPath();
    // The stored values of a defaults file, or none when there is no readable
    // file (used to read another application's settings without touching them).
    static std::optional<QVariantMap> readFile(const QString& path);
    // The values a file's text holds, none when it is not a JSON object; and
    // the text a save writes for values.
    static std::optional<QVariantMap> parseText(const QByteArray& text);
    static QByteArray textOf(const QVariantMap& stored);

    const QString& path() const { return path_; }

    // Each of these reads the file first when it has not been read yet.
    // Why the file could not be used, as a sentence for the user, for example
    // "Stashwell couldn't read its settings file <path>: Permission denied.
    // Settings you change now won't be saved."; none when it could.
    std::optional<QString> loadError() const override;
    // Where a damaged file was moved on reading, if one was.
    std::optional<QString> setAsidePath() const override;

    // Why the latest save failed, as a sentence for the user ("Stashwell
    // couldn't save its settings to <path>: <reason>."); none once a later
    // save succeeded. A failed save leaves the earlier file as it was.
    std::optional<QString> saveError() const;
    // Called with that sentence each time a save fails (to log it), on the
    // thread that saves. Set it before the first change. The thread that
    // changes values hears of it through the save outcome handler, once the
    // saves asked for so far have ended, as its event loop runs: the values
    // go back to what the file holds.
    void setSaveFailureHandler(std::function<void(const QString& message)> handler);
    // Returns once every change made before the call is saved, or its save
    // has failed.
    void waitForSaves();

protected:
    void persist(const QVariantMap& stored) override;

private:
    QVariantMap load();
    // On the saving thread: writes the newest text waiting, if any.
    void saveWaiting();
    // On the thread that changes values, after a save: tells its outcome
    // unless another save is still to come.
    void settleSaves();
    std::optional<QString> save(const QByteArray& text) const;

    QString path_;
    std::optional<QString> loadError_;
    std::optional<QString> setAsidePath_;
    std::function<void(const QString&)> saveFailed_;

    // What the saving thread shares with the threads that change values.
    struct Waiting {
        QVariantMap values;
        QByteArray text;
    };
    mutable std::mutex saving_;
    std::optional<Waiting> waiting_;
    bool writing_ = false;
    std::optional<QString> saveError_;
    QVariantMap saved_;  // what the file holds: read at the start, then the latest saved
    // Lives on the thread that made the store; a save's outcome is posted to it.
    QObject home_;
    // Made at the first save, so that a process that changes nothing starts
    // no thread.
    std::unique_ptr<SerialQueue> saver_;
};

}  // namespace stashwell
