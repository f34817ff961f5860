#pragma once
// The welcome tour, in place of the whole palette (760 × 480): a header with
// the brand and "Skip" over a drag handle, the page of the tour's step, and
// a footer with the page dots, "Back" and the forward button. The page
// follows the tour's step (fading when the footer's buttons or the tour
// itself moved it, at once when the keys did) and what it draws: whether
// pasting is allowed, which the view has the tour watch while it lives, and
// the screenshot set-up. What the user asks of the palette (skip, go on, the
// video, the screenshot set-up, moving the panel by the header) the view
// reports through its signals and its drag handle.
#include <QPointer>
#include <QWidget>

#include <memory>

class QPushButton;

namespace stashwell {

class OnboardingTour;
class PageDots;
class Preferences;
class ScheduledWork;
class WindowDragHandle;

class OnboardingView : public QWidget {
    Q_OBJECT

public:
    static constexpr int headerHeight = 44;
    static constexpr int footerHeight = 64;
    // The page that offers the screenshot set-up.
    static constexpr int screenshotStep = 2;

    OnboardingView(OnboardingTour& tour, Preferences& preferences, QWidget* parent = nullptr);
    ~OnboardingView() override;

    // Fading pages in and out takes this long (0: at once, for tests).
    void setFadeMilliseconds(int milliseconds) { fadeMilliseconds_ = milliseconds; }

    QWidget* page() const { return page_; }
    PageDots* dots() const { return dots_; }
    QPushButton* skipButton() const { return skip_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* forwardButton() const { return forward_; }
    // The header, by which the user moves the panel.
    WindowDragHandle* dragHandle() const { return header_; }

    OnboardingTour& tour() const { return tour_; }
    // The settings the pages show and change.
    Preferences& preferences() const { return preferences_; }
    // Whether the desktop's screenshot thumbnail is on, which the screenshot
    // page draws (the palette tells; on until then).
    bool screenshotThumbnailOn() const { return screenshotThumbnailOn_; }
    void setScreenshotThumbnailOn(bool on);

signals:
    // "Skip": the tour ends for good.
    void skipRequested();
    // The forward button: the next page, or past the last one the end of the tour.
    void continueRequested();
    // The first page's "Watch How to Use It".
    void videoRequested();
    // The screenshot page's "Set Up Screenshots".
    void screenshotSetUpRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    // Builds the page of the current step again; animated as the last
    // change asked.
    void rebuildPage();
    void refreshFooter();
    // The screenshot page draws the set-up: built again when it changed.
    void screenshotStateChanged();

    OnboardingTour& tour_;
    Preferences& preferences_;
    bool screenshotThumbnailOn_ = true;
    WindowDragHandle* header_;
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
    // The appearance the page was built in.
    bool dark_ = false;
};

}  // namespace stashwell
