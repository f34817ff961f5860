#pragma once
// One filter of the search text as a removable pill: the application's icon
// (or the calendar for the date), the label, and a cross that removes it.
#include <QWidget>

#include "palette/SearchFilterPill.h"

class QToolButton;

namespace stashwell {

class AppIcons;

class FilterPill : public QWidget {
    Q_OBJECT

public:
    static constexpr int leadingInset = 7;
    static constexpr int trailingInset = 8;
    static constexpr int verticalInset = 4;
    static constexpr int spacing = 5;
    static constexpr int appIconSide = 14;
    static constexpr int symbolSide = 11;
    static constexpr int crossSide = 10;

    // An application's pill shows its icon from the icons given.
    FilterPill(const SearchFilterPill& pill, AppIcons& icons, QWidget* parent = nullptr);

    void setPill(const SearchFilterPill& pill);
    const SearchFilterPill& pill() const { return pill_; }

    // The capsule's fill opacity and the tooltip of a pill.
    static double fillOpacity(const SearchFilterPill& pill) { return pill.matched ? 0.14 : 0.06; }
    static QString tooltip(const SearchFilterPill& pill);
    // The symbol drawn in place of an icon, none when the application's icon shows.
    static QString symbolFor(const SearchFilterPill& pill, AppIcons& icons);
    QToolButton& removeButton() const { return *remove_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void removeRequested(const SearchFilterPill& pill);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    static QFont labelFont();
    int iconSide() const;
    void placeCross();
    void restyleCross();

    SearchFilterPill pill_;
    AppIcons& icons_;
    QToolButton* remove_;
};

}  // namespace stashwell
