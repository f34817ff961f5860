#pragma once
// The welcome tour, in place of the whole palette (760 × 480): a header with
// the brand and "Skip" over a drag handle, the page of the tour's step, and
// a footer with the page dots, "Back" and the forward button. The page
// follows the tour's step (fading when the footer's buttons or the tour
// itself moved it, at once when the keys did) and what it draws: whether
// pasting is allowed, which the view has the tour watch while it lives, and
// the screenshot set-up.
#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;

namespace stashwell {

class PageDots;
class PaletteModel;
class ScheduledWork;

class OnboardingView : public QWidget {
    Q_OBJECT

public:
    static constexpr int headerHeight = 44;
    static constexpr int footerHeight = 64;

    explicit OnboardingView(PaletteModel& model, QWidget* parent = nullptr);
    ~OnboardingView() override;

    // Fading pages in and out takes this long (0: at once, for tests).
    void setFadeMilliseconds(int milliseconds) { fadeMilliseconds_ = milliseconds; }

    QWidget* page() const { return page_; }
    PageDots* dots() const { return dots_; }
    QPushButton* skipButton() const { return skip_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* forwardButton() const { return forward_; }

private:
    // Builds the page of the current step again; animated as the last
    // change asked.
    void rebuildPage();
    void refreshFooter();

    PaletteModel& model_;
    std::unique_ptr<ScheduledWork> trustWatch_;
    QWidget* pageArea_;
    QPointer<QWidget> page_;
    int shownStep_ = -1;
    PageDots* dots_;
    QPushButton* skip_;
    QPushButton* back_;
    QPushButton* forward_;
    bool animateNext_ = false;
    int fadeMilliseconds_;
};

}  // namespace stashwell
