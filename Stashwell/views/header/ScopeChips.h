#pragma once
// The row under the search header that switches the palette's scope: one
// segmented picker for every scope but the calendar, and the calendar's own
// chip beside it. Presses on the row's blank area pass on to the window
// drag handle that lies behind the row. Choosing a chip sets the search
// session's scope.
#include <QWidget>

#include <optional>

#include "palette/PaletteScope.h"

namespace stashwell {

class CalendarTabButton;
class SearchSession;
class SegmentedPicker;

class ScopeChips : public QWidget {
    Q_OBJECT

public:
    explicit ScopeChips(SearchSession& search, QWidget* parent = nullptr);

    // The picker's scopes in order, and each one's title.
    static const QList<PaletteScope>& pickerScopes();
    static QString title(PaletteScope scope);

    SegmentedPicker& picker() const { return *picker_; }
    CalendarTabButton& calendarButton() const { return *calendar_; }

private:
    void follow();

    SearchSession& search_;
    SegmentedPicker* picker_;
    CalendarTabButton* calendar_;
};

}  // namespace stashwell
