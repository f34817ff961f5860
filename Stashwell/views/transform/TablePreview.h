#pragma once
// The table a transform produced, as a read-only grid: the header on a
// tinted band, one row per record, the columns past the second only when a
// record fills them, and the records that need review tinted orange.
#include <QScrollArea>

#include <set>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;

namespace stashwell {

class TablePreview : public QScrollArea {
    Q_OBJECT

public:
    using Table = std::vector<std::vector<std::string>>;

    static constexpr int minCellWidth = 90;
    static constexpr int maxCellWidth = 220;
    static constexpr int maxCellLines = 2;

    // `table`'s first row is the header; `uncertainRows` counts data rows from 0.
    TablePreview(const Table& table, const std::set<int>& uncertainRows, QWidget* parent = nullptr);

    void setTable(const Table& table, const std::set<int>& uncertainRows);

    // The columns shown: 0 and 1 while the header has them, a later one only
    // when some data row has text in it.
    static std::vector<int> visibleColumns(const Table& table);

    int rowCount() const { return rowCount_; }
    int columnCount() const { return int(columns_.size()); }
    // The cell of a shown row (0 the header) and a shown column; null outside.
    QLabel* cell(int row, int column) const;

private:
    QWidget* grid_ = nullptr;
    QGridLayout* layout_ = nullptr;
    std::vector<int> columns_;
    int rowCount_ = 0;
};

}  // namespace stashwell
