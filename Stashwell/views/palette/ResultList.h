#pragma once
// The scrolling list of the palette's rows: history items, folders and
// saved items as the palette model computed them, with section headers in
// the saved scope. A click selects a row, a double click selects and pastes
// it; the list follows the model's selection and scrolls the selected row
// into view. It takes no keys: they all go to the model's key handler. With
// no rows it shows the empty state in its place.
#include <QListView>

#include <optional>

namespace stashwell {

class EmptyStateView;
class PaletteModel;
struct PaletteViewServices;
class ResultListModel;
class ResultRowDelegate;

class ResultList : public QListView {
    Q_OBJECT

public:
    ResultList(PaletteModel& model, const PaletteViewServices& services, QWidget* parent = nullptr);
    ~ResultList() override;

    ResultListModel& rows() const { return *rows_; }
    ResultRowDelegate& delegate() const { return *delegate_; }
    EmptyStateView& emptyState() const { return *emptyState_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void followSelection();
    void showEmptyStateWhenEmpty();
    // The row under a click, selected in the model; false when none is there.
    bool selectAt(const QPoint& position);
    // Which row's own rectangle holds the pointer (its section header does
    // not count), redrawing the rows whose hover changed.
    void hover(std::optional<QPoint> position);

    PaletteModel& model_;
    ResultListModel* rows_;
    ResultRowDelegate* delegate_;
    EmptyStateView* emptyState_;
};

}  // namespace stashwell
