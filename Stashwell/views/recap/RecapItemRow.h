#pragma once
// One history item in the recap card: the icon of the application it came
// from (a clipboard symbol when there is none), its one-line text (masked
// where it holds something sensitive), an optional subtitle and a control
// at its end, on a faintly filled rounded rectangle.
#include <QString>
#include <QWidget>
#include <optional>

#include "services/WeeklyRecap.h"

class QLabel;

namespace stashwell {

class AppIcons;

class ElidedLabel;

class Theme;

class RecapItemRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int iconSide = 16;
    static constexpr double cornerRadius = 7;

    // Takes `trailing`, placed at the row's end. Drawn in the colours of
    // `theme`, the card's: the row is made before it joins the card.
    RecapItemRow(const WeeklyRecap::UsedItem& used, const std::optional<QString>& subtitle, QWidget* trailing,
                 AppIcons& icons, const Theme& theme, QWidget* parent = nullptr);

    // The text the row shows, before it is cut to the row's width.
    QString text() const;
    // Whether the row shows the application's icon rather than the symbol.
    bool showsAppIcon() const { return showsAppIcon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* icon_;
    ElidedLabel* text_;
    bool showsAppIcon_ = false;
};

}  // namespace stashwell
