#pragma once
// How a saved kind is drawn wherever it appears (rows, the save picker, the
// saved-item form and detail): its title, its symbol and its tint.
#include <QColor>
#include <QString>

#include "MarrowdeckCore/History/SavedItem.h"
#include "views/kit/Theme.h"

namespace stashwell::savedkind {

namespace detail {
inline QString text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
}  // namespace detail

// "Email", "Link", "Credential", "Snippet".
inline QString title(marrowdeck::SavedKind kind) { return detail::text(marrowdeck::label(kind)); }

// "Emails", "Links", "Credentials", "Snippets".
inline QString pluralName(marrowdeck::SavedKind kind) { return detail::text(marrowdeck::sectionTitle(kind)); }

// "envelope.fill", "link", "key.fill", "text.quote".
inline QString symbol(marrowdeck::SavedKind kind) { return detail::text(marrowdeck::symbolName(kind)); }

inline QColor tint(marrowdeck::SavedKind kind, const Theme& theme) {
    switch (kind) {
        case marrowdeck::SavedKind::email:
            return theme.blue();
        case marrowdeck::SavedKind::link:
            return theme.teal();
        case marrowdeck::SavedKind::credential:
            return theme.yellow();
        case marrowdeck::SavedKind::snippet:
            break;
    }
    return theme.indigo();
}

}  // namespace stashwell::savedkind
