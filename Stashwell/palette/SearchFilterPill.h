#pragma once
// What the search field's query grammar understood, shown as pills under it
// (one per "@" application filter, one for the date phrase), and the
// application offered while an "@" word is being typed.
#include <QString>

#include <optional>

namespace stashwell {

struct SearchFilterPill {
    enum class Kind { app, date };

    Kind kind = Kind::date;
    // The application word (lower-cased, without "@"); empty for the date.
    QString appWord;
    QString label;
    std::optional<QString> bundleID;
    // Whether an application from the history matched the word; always true
    // for the date pill.
    bool matched = true;

    // "app-" and the word, or "date".
    QString id() const {
        return kind == Kind::app ? QStringLiteral("app-") + appWord : QStringLiteral("date");
    }

    bool operator==(const SearchFilterPill&) const = default;
};

struct AppCompletion {
    // The application's name as recorded with history items.
    QString name;
    std::optional<QString> bundleID;
    // The name lower-cased without white space: what Tab writes after "@".
    QString token;

    bool operator==(const AppCompletion&) const = default;
};

}  // namespace stashwell
