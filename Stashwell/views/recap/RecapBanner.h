#pragma once
// The weekly recap's banner: a green strip with "Your week", the time it
// saved and how many texts are worth saving, a button that opens the recap
// and one that puts the banner off until next week.
#include "views/kit/NoticeBanner.h"

class QLabel;
class QPushButton;

namespace stashwell {

class RecapState;

class RecapBanner : public NoticeBanner {
    Q_OBJECT

public:
    explicit RecapBanner(RecapState& recap, QWidget* parent = nullptr);

    // "· 5 min saved" and "· 2 worth saving" for the recap shown, or nothing.
    QString savedText() const;
    QString worthSavingText() const;
    QPushButton* openButton() const { return open_; }
    QPushButton* dismissButton() const { return dismiss_; }

protected:
    QColor tint(const Theme& theme) const override;
    double tintOpacity() const override { return 0.1; }
    void restyle(const Theme& theme) override;

private:
    void refresh();

    RecapState& recap_;
    QLabel* symbol_;
    QLabel* title_;
    QLabel* saved_;
    QLabel* worthSaving_;
    QPushButton* open_;
    QPushButton* dismiss_;
};

}  // namespace stashwell
