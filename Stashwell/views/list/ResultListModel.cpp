/*
 * Keeps a Qt list model in step with the search session, so that a view redraws little when the
 * session changes. Row, folder and scope changes lead to a freshly built list, which is compared
 * with the present one by identity and applied as a removal, an insertion and then data changes. A
 * selection change edits the present rows in place instead. Rows and identities are held in two
 * parallel lists that must be replaced together, inside the same begin and end calls. Requests for
 * more rows are queued, and their result arrives as an ordinary row change.
 */
#include "views/list/ResultListModel.h"

#include "palette/SearchSession.h"
#include "platform/Clock.h"

namespace stashwell {

namespace {

// These are the parts of a row that the delegate's sizeHint depends on. A row moving from position
// 3 to 5 keeps its height if its header and its being last stay the same, but a move to position 0
// adds the list's top padding.
bool sameHeight(const ResultRow& a, const ResultRow& b) {
    return a.section == b.section && (a.index == 0) == (b.index == 0) && a.isLast == b.isLast;
}

}  // namespace

ResultListModel::ResultListModel(SearchSession& search, const Clock& clock, QObject* parent)
    : QAbstractListModel(parent), search_(search), clock_(clock) {
    connect(&search_, &SearchSession::rowsChanged, this, &ResultListModel::sync);
    // Folder names are drawn on the items filed in them.
    connect(&search_, &SearchSession::foldersChanged, this, &ResultListModel::sync);
    connect(&search_, &SearchSession::scopeChanged, this, &ResultListModel::followScope);
    connect(&search_, &SearchSession::selectedIDChanged, this, &ResultListModel::followSelection);
    // Assigned directly rather than through sync(): no view is attached during construction, so
    // there is nothing to announce.
    rows_ = build();
    for (const ResultRow& row : std::as_const(rows_)) ids_ << row.row.id();
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const ResultRow& row = rows_[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            return row.title();
        case Qt::AccessibleTextRole:
            return row.accessibleLabel(search_, clock_.now());
        case RowIDRole:
            return ids_[index.row()];
        case SectionTitleRole:
            return row.section ? QVariant(row.section->title) : QVariant();
        default:
            return {};
    }
}

QHash<int, QByteArray> ResultListModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RowIDRole, "rowID");
    names.insert(SectionTitleRole, "sectionTitle");
    return names;
}

bool ResultListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && search_.hasMoreRows();
}

void ResultListModel::fetchMore(const QModelIndex& parent) {
    // Read once the change that made the view ask is over: the rows come
    // back through the session's rowsChanged, never inside another change
    // of the model.
    if (parent.isValid() || fetchQueued_) return;
    fetchQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the load, so that a request made while the new rows arrive can queue
            // the next one.
            fetchQueued_ = false;
            search_.loadMoreRows();
        },
        Qt::QueuedConnection);
}

int ResultListModel::positionOf(const QString& rowID) const { return int(ids_.indexOf(rowID)); }

QList<ResultRow> ResultListModel::build() {
    ++rebuilds_;
    const QList<PaletteRow>& rows = search_.rows();
    const std::optional<QString>& selected = search_.selectedID();
    // Both flags record which scope these rows were built for; followScope() compares them with
    // the session's scope later.
    savedScope_ = search_.scope() == PaletteScope::saved;
    foldersScope_ = search_.scope() == PaletteScope::folders;
    const bool savedScope = savedScope_;
    const bool foldersScope = foldersScope_;
    QList<ResultRow> built;
    built.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const PaletteRow& row = rows[i];
        std::optional<QString> folderName;
        if (const auto* item = row.item()) folderName = search_.folderName(item->folderID);
        built.append(ResultRow{row, i, selected && *selected == row.id(), std::move(folderName), foldersScope,
                               ResultRow::sectionAt(rows, i, savedScope), i == rows.size() - 1});
    }
    return built;
}

void ResultListModel::followScope() {
    // If rowsChanged has already rebuilt the rows for the new scope, the flags match and a second
    // rebuild is spared.
    if (savedScope_ == (search_.scope() == PaletteScope::saved) &&
        foldersScope_ == (search_.scope() == PaletteScope::folders))
        return;
    sync();
}

void ResultListModel::followSelection() {
    const std::optional<QString>& selected = search_.selectedID();
    QList<int> changed;
    // Walking upwards gives the ascending positions that announceChanged() needs to find its
    // ranges.
    for (int position = 0; position < rows_.size(); ++position) {
        ResultRow& row = rows_[position];
        const bool isSelected = selected && *selected == ids_[position];
        if (row.isSelected == isSelected) continue;
        row.isSelected = isSelected;
        changed << position;
    }
    announceChanged(changed);
}

void ResultListModel::announceChanged(const QList<int>& positions) {
    // Neighbouring changed rows go out as one range.
    for (qsizetype first = 0; first < positions.size();) {
        qsizetype last = first;
        while (last + 1 < positions.size() && positions[last + 1] == positions[last] + 1) ++last;
        // Positions 2, 3 and 7 go out as two signals, 2 to 3 and 7 to 7.
        emit dataChanged(index(positions[first]), index(positions[last]));
        first = last + 1;
    }
}

void ResultListModel::sync() {
    QList<ResultRow> next = build();
    QList<QString> nextIDs;
    nextIDs.reserve(next.size());
    for (const ResultRow& row : std::as_const(next)) nextIDs << row.row.id();

    // Rows are matched by identity: the common run at the start and at the
    // end stays, the part between is replaced.
    const int oldCount = int(ids_.size());
    const int newCount = int(nextIDs.size());
    // Going from A B C D to A X D gives a head of 1 and a tail of 1, so B and C are removed and X
    // is inserted at position 1.
    int head = 0;
    while (head < oldCount && head < newCount && ids_[head] == nextIDs[head]) ++head;
    int tail = 0;
    // The tail is bounded by what the head left over, so no row is counted in both, even when an
    // identity repeats.
    while (tail < oldCount - head && tail < newCount - head &&
           ids_[oldCount - 1 - tail] == nextIDs[newCount - 1 - tail])
        ++tail;

    // What the kept rows were, at their new positions.
    QList<ResultRow> kept;
    kept.reserve(head + tail);
    kept.append(rows_.mid(0, head));
    kept.append(rows_.mid(oldCount - tail, tail));

    if (oldCount - tail > head) {
        // The last position is inclusive: with four old rows, a head of 1 and a tail of 1, rows 1
        // to 2 go.
        beginRemoveRows({}, head, oldCount - tail - 1);
        rows_ = kept;
        ids_ = ids_.mid(0, head) + ids_.mid(oldCount - tail, tail);
        endRemoveRows();
    }
    if (newCount - tail > head) {
        beginInsertRows({}, head, newCount - tail - 1);
        rows_ = next;
        ids_ = nextIDs;
        endInsertRows();
    }
    // Also needed when nothing came or went, since kept rows may carry new contents.
    rows_ = next;
    ids_ = nextIDs;

    bool heightChanged = false;
    QList<int> changed;
    for (int k = 0; k < kept.size(); ++k) {
        // A kept tail row is counted from the new end: for A X D, D is kept row 1 and lands at 3 -
        // 1 + 0 = 2.
        const int position = k < head ? k : newCount - tail + (k - head);
        if (kept[k] == next[position]) continue;
        changed << position;
        if (!sameHeight(kept[k], next[position])) heightChanged = true;
    }
    announceChanged(changed);
    // A different count has already been announced as a removal or an insertion, so this signal
    // covers the case where the count alone would not show it.
    if (heightChanged && oldCount == newCount) emit heightsChanged();
    if ((oldCount == 0) != (newCount == 0)) emit emptinessChanged();
}

}  // namespace stashwell
