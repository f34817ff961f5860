#pragma once
// The scrolling list of the palette's rows: history items, folders and
// saved items as the search session read them, with section headers in the
// saved scope. A click selects a row in the session, a double click selects
// it and asks for it to be pasted (pasteRequested); the list follows the
// session's selection and scrolls the selected row into view. It takes no
// keys: they all go to the palette's key handler. With no rows it shows the
// empty state it is given in their place.
#include <QListView>

#include <optional>

namespace stashwell {

class EmptyStateView;
struct PaletteViewServices;
class ResultListModel;
class ResultRowDelegate;
class SearchSession;
class SensitiveBlur;

class ResultList : public QListView {
    Q_OBJECT

public:
    // Takes the empty state as its own child; the rows' pictures follow the blur.
    ResultList(SearchSession& search, const SensitiveBlur& blur, EmptyStateView* emptyState,
               const PaletteViewServices& services, QWidget* parent = nullptr);
    ~ResultList() override;

    ResultListModel& rows() const { return *rows_; }
    ResultRowDelegate& delegate() const { return *delegate_; }
    EmptyStateView& emptyState() const { return *emptyState_; }

signals:
    // A double click on a row, which the list has just selected.
    void pasteRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void followSelection();
    void showEmptyStateWhenEmpty();
    // The row under a click, selected in the session; false when none is there.
    bool selectAt(const QPoint& position);
    // Which row's own rectangle holds the pointer (its section header does
    // not count), redrawing the rows whose hover changed.
    void hover(std::optional<QPoint> position);

    SearchSession& search_;
    ResultListModel* rows_;
    ResultRowDelegate* delegate_;
    EmptyStateView* emptyState_;
};

}  // namespace stashwell
