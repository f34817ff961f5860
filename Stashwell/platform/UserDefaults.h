#pragma once
// The application's key-value settings store. Values keep their JSON-level
// type (bool, integer, double, text, list, map) because the preferences and
// their edge cases depend on telling, say, a stored number from a stored
// text. Registered defaults answer reads while nothing is stored under a key
// and are never persisted.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <optional>

namespace stashwell {

// The store itself lives here; a backend decides only how the stored values
// are persisted (persist() runs after every change).
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The stored value, else the registered default, else an invalid QVariant.
    QVariant value(const QString& key) const;
    // True only when a value is stored (registered defaults do not count).
    bool hasStoredValue(const QString& key) const { return stored().contains(key); }
    // Stores and persists at once. An invalid QVariant removes the key.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Adds to (and overrides) the registration domain of this run.
    void registerDefaults(const QVariantMap& defaults);
    // Everything stored, without registered defaults.
    QVariantMap storedValues() const { return stored(); }

    // Typed reads with the lenient coercions of a settings store: a number
    // reads as a Bool (non-zero), a text "true"/"yes" or a number in text
    // reads as a Bool or integer; anything else gives false or 0.
    bool boolValue(const QString& key) const;
    qint64 integerValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    // Only a stored text; numbers and lists give none.
    std::optional<QString> stringValue(const QString& key) const;
    // Only a list whose every element is a text.
    std::optional<QStringList> stringListValue(const QString& key) const;

    // Why the stored values could not be read, as a sentence for the user;
    // none when they could (or when the backend cannot fail).
    virtual std::optional<QString> loadError() const { return std::nullopt; }
    // Where stored values that could not be read were kept when the store
    // started afresh; none when nothing was set aside.
    virtual std::optional<QString> setAsidePath() const { return std::nullopt; }

    // Told on the thread that changes values once the saves asked for so far
    // have ended: with the failure's sentence for the user, or none when the
    // values were saved. After a failure the values read what is saved
    // again, and `restored` names the keys that went back. Backends that
    // cannot fail never call it.
    using SaveOutcomeHandler =
        std::function<void(const std::optional<QString>& failure, const QStringList& restored)>;
    void setSaveOutcomeHandler(SaveOutcomeHandler handler) { saveOutcome_ = std::move(handler); }

    static bool toBool(const QVariant& value);
    static qint64 toInteger(const QVariant& value);
    // Whether a stored value is of the type, as the typed reads read it
    // ("12" is an integer, "lots" and [7] are not): a value that only their
    // fallback (false, 0) reads is of another type.
    static bool readsAsBool(const QVariant& value);
    static bool readsAsInteger(const QVariant& value);
    static bool readsAsDouble(const QVariant& value);

protected:
    explicit UserDefaults(QVariantMap stored = {}) : stored_(std::move(stored)) {}
    // For a backend that reads its values only when they are first needed:
    // `load` runs once, on the first read or change of a value (registering
    // defaults does not count), on whichever thread asks first.
    explicit UserDefaults(std::function<QVariantMap()> load) : load_(std::move(load)) {}
    // Runs the deferred load now, unless it has run already.
    void ensureLoaded() const;
    virtual void persist(const QVariantMap& stored) = 0;
    // For a backend, on the thread that changes values: tells the outcome of
    // its saves; after a failure the values go back to `saved`, what its
    // storage holds, without being persisted again.
    void reportSaveOutcome(const std::optional<QString>& failure, const QVariantMap& saved);

private:
    const QVariantMap& stored() const;

    mutable std::once_flag loadOnce_;
    mutable std::function<QVariantMap()> load_;
    mutable QVariantMap stored_;
    QVariantMap registered_;
    SaveOutcomeHandler saveOutcome_;
};

}  // namespace stashwell
