/*
 * Turns save targets into finished row entries and answers a delegate's roles from them. The base
 * model receives a function that fetches the targets and converts them, so each call reflects what
 * is offered at that moment. Section, symbol, tint and trailing extra are settled during the
 * conversion, and contentData() only looks them up.
 */
#include "views/cards/SaveTargetListModel.h"

#include "views/kit/SavedKindStyle.h"
#include "views/kit/Theme.h"

namespace stashwell {

using marrowdeck::SavedKind;

namespace {

// Declared ahead because the constructor uses it; the definition further down sits in the same
// unnamed namespace, reopened.
QList<SaveTargetEntry> entries(const QList<SaveTarget>& targets);

}  // namespace

// `targets` is moved into the lambda, which keeps it for later calls. Whatever it refers to has to
// stay alive as long as the model may call it.
SaveTargetListModel::SaveTargetListModel(Targets targets, const CardFilter& filter, QObject* parent)
    : CardListModel([targets = std::move(targets)] { return entries(targets()); }, filter, parent) {}

QString SaveTargetListModel::symbol(SavedKind kind) { return savedkind::symbol(kind); }

SaveTargetListModel::Tint SaveTargetListModel::tint(SavedKind kind) {
    // There is no default case, so a compiler can warn when a kind is added and not handled here.
    // The return after the switch serves a value outside the enum; color() is built the same way.
    switch (kind) {
        case SavedKind::email:
            return Tint::blue;
        case SavedKind::link:
            return Tint::teal;
        case SavedKind::credential:
            return Tint::yellow;
        case SavedKind::snippet:
            return Tint::indigo;
    }
    return Tint::blue;
}

QString SaveTargetListModel::pluralName(SavedKind kind) { return savedkind::pluralName(kind); }

QColor SaveTargetListModel::color(Tint tint, const Theme& theme) {
    switch (tint) {
        case Tint::blue:
            return theme.blue();
        case Tint::teal:
            return theme.teal();
        case Tint::yellow:
            return theme.yellow();
        case Tint::indigo:
            return theme.indigo();
        case Tint::green:
            return theme.green();
    }
    return theme.blue();
}

QVariant SaveTargetListModel::contentData(const SaveTargetEntry& entry, int role) const {
    switch (role) {
        case symbolRole:
            return entry.symbol;
        case tintRole:
            // Enums go out as ints, because the delegate reads them back with toInt().
            return int(entry.tint);
        case trailingRole:
            return int(entry.trailing);
        case itemCountRole:
            // A row without a count answers an invalid variant rather than 0, which keeps it
            // distinct from an empty folder.
            return entry.trailing == Trailing::itemCount ? QVariant(entry.itemCount) : QVariant();
        case idRole:
            return entry.id;
        default:
            return {};
    }
}

QHash<int, QByteArray> SaveTargetListModel::contentRoleNames() const {
    return {{symbolRole, "symbol"},
            {tintRole, "tint"},
            {trailingRole, "trailing"},
            {itemCountRole, "itemCount"},
            {idRole, "targetID"}};
}

namespace {

using Trailing = SaveTargetEntry::Trailing;
using Tint = SaveTargetEntry::Tint;

// Makes one entry per target and keeps the order given. Existing folders and the folder to create
// share a section title.
QList<SaveTargetEntry> entries(const QList<SaveTarget>& targets) {
    const QString saved = QStringLiteral("Saved");
    const QString folders = QStringLiteral("Folders");
    QList<SaveTargetEntry> entries;
    for (const SaveTarget& target : targets) {
        SaveTargetEntry entry;
        entry.id = target.id();
        // Each accessor gives a null pointer when the target is of another sort, so the chain
        // finds out which of the three it is.
        if (const auto* quick = target.quick()) {
            entry.section = saved;
            entry.text = SaveTargetListModel::pluralName(quick->kind);
            entry.symbol = SaveTargetListModel::symbol(quick->kind);
            entry.tint = SaveTargetListModel::tint(quick->kind);
            const bool credential = quick->kind == SavedKind::credential;
            // Two independent facts give four results: a suggested credential gets badge and lock,
            // another credential the lock alone, a suggested email the badge alone, and an email
            // that is not suggested nothing.
            entry.trailing = quick->suggested
                                 ? (credential ? Trailing::suggestedBadgeAndLock : Trailing::suggestedBadge)
                                 : (credential ? Trailing::lock : Trailing::nothing);
        } else if (const auto* summary = target.folder()) {
            entry.section = folders;
            entry.text = QString::fromStdString(summary->folder.name);
            entry.symbol = QStringLiteral("folder.fill");
            entry.tint = Tint::blue;
            entry.trailing = Trailing::itemCount;
            entry.itemCount = summary->itemCount;
        } else if (const auto* create = target.createFolder()) {
            entry.section = folders;
            entry.text = QStringLiteral("Create folder “") + create->name + QStringLiteral("”");
            entry.symbol = QStringLiteral("plus");
            // The trailing value and the count keep their defaults, so a folder that does not
            // exist yet shows no number.
            entry.tint = Tint::green;
        }
        entries.append(entry);
    }
    return entries;
}

}  // namespace

}  // namespace stashwell
