#pragma once
// The search session's rows as a list model for the result list. It follows
// the rows, the selection, the scope and the folders, and tells the view
// only what changed: rows that came or went by their identity, and rows
// whose inputs (record, position, selection, folder, section) differ, so
// that a selection move redraws two rows and a reload redraws the rows
// that are new or different. The rows are built again only when the
// model's rows, folders or the scope's sections change; a selection move
// touches the two rows it concerns.
#include <QAbstractListModel>

#include "views/list/ResultRow.h"

namespace stashwell {

class Clock;
class SearchSession;

class ResultListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // The row's identity ("i-…", "f-…", "s-…").
        RowIDRole = Qt::UserRole + 1,
        // The section header's title above the row, when it has one.
        SectionTitleRole,
    };

    // The rows' times are told relative to the clock's now.
    ResultListModel(SearchSession& search, const Clock& clock, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The view asks for the search's next rows as it scrolls to the end.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    const ResultRow& rowAt(int position) const { return rows_[position]; }
    // The position of the row with that identity, or -1.
    int positionOf(const QString& rowID) const;
    SearchSession& search() const { return search_; }
    const Clock& clock() const { return clock_; }
    // How many times the rows were built from the model's rows.
    int rebuildCount() const { return rebuilds_; }

signals:
    // Rows kept their places but some changed height (a section header or
    // the list's end padding came or went).
    void heightsChanged();
    // The list went from no rows to some, or from some to none, once the
    // rows of a change are all in place (a change that replaces every row
    // passes through none only between its removal and its insertion).
    void emptinessChanged();

private:
    void sync();
    void followScope();
    void followSelection();
    // dataChanged for the rows at these positions, in ascending order.
    void announceChanged(const QList<int>& positions);
    QList<ResultRow> build();

    SearchSession& search_;
    const Clock& clock_;
    QList<ResultRow> rows_;
    QList<QString> ids_;
    // The scope's part in the rows (sections, folder marks) as last built.
    bool savedScope_ = false;
    bool foldersScope_ = false;
    int rebuilds_ = 0;
    bool fetchQueued_ = false;
};

}  // namespace stashwell
