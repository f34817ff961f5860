#pragma once
// The weekly recap's card: the time the week saved and the actions behind
// it, the most-used items, the texts worth saving with a button to save or
// dismiss each, and "Done". It draws the recap it is given and follows its
// changes; it holds nothing of its own. Return and Escape reach the palette's
// keys, which close it.
#include "views/kit/OverlayCard.h"

class QLabel;
class QPushButton;

namespace stashwell {

class RecapState;
class AppIcons;
class Theme;

class RecapCard : public OverlayCard {
    Q_OBJECT

public:
    static constexpr int cardWidth = 460;

    RecapCard(RecapState& recap, AppIcons& icons, QWidget* parent = nullptr);

    // "12 min", or "Under a minute".
    QString durationShown() const;
    // "12 pastes · 1 saved item used"; empty when nothing was counted.
    QString statsShown() const;
    // The footer's line: "A new recap every Monday.", or why a save failed.
    QString footnoteShown() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void showSaveFailure(const QString& message);
    QWidget* makeContent();
    QWidget* makeTimeBlock(const Theme& theme);
    QWidget* makeSection(const QString& title, const Theme& theme);
    QWidget* makeFooter(const Theme& theme);

    RecapState& recap_;
    AppIcons& icons_;
    QLabel* duration_ = nullptr;
    QLabel* stats_ = nullptr;
    QLabel* footnote_ = nullptr;
};

}  // namespace stashwell
