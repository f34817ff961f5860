#pragma once
// The calendar scope's chip beside the palette's scope picker: red text on a
// faint red capsule, white on a red one while the calendar is shown. A click
// shows the calendar: it sets the search session's scope.
#include <QAbstractButton>

namespace stashwell {

class SearchSession;

class CalendarTabButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CalendarTabButton(SearchSession& search, QWidget* parent = nullptr);

    bool isActive() const;

    static constexpr int chipHeight = 22;
    static constexpr int horizontalPadding = 10;
    static constexpr int spacing = 5;
    static constexpr int symbolSide = 11;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    SearchSession& search_;
};

}  // namespace stashwell
