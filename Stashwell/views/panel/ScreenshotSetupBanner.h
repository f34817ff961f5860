#pragma once
// The banner that offers to set the desktop's screenshot tool up so that
// every screenshot lands in the history (setUpRequested), or to hide the
// offer for good (a preference the banner sets itself).
#include "views/kit/NoticeBanner.h"

namespace stashwell {

class Preferences;

class ScreenshotSetupBanner : public NoticeBanner {
    Q_OBJECT

public:
    explicit ScreenshotSetupBanner(Preferences& preferences, QWidget* parent = nullptr);

    static QString line();

signals:
    // "Set Up": set the desktop's screenshot tool up.
    void setUpRequested();

protected:
    QColor tint(const Theme& theme) const override;
    double tintOpacity() const override { return 0.1; }
    void restyle(const Theme& theme) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elideLine();

    QLabel* symbol_;
    QLabel* title_;
    QLabel* line_;
    QPushButton* notNow_;
};

}  // namespace stashwell
