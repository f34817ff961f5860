#pragma once
// The onboarding how-to video inside the palette: a title bar with the
// brand mark and "Done" (a drag handle behind it), and the video in a
// rounded 16:9 frame of 720 × 405. The video itself is the onboarding's;
// without a player the frame shows its poster. "Done" and Escape ask to
// leave through doneRequested; the title bar moves the panel.
#include <QWidget>

class QPushButton;

namespace stashwell {

class HttpClient;
class OnboardingTour;
class WindowDragHandle;

class VideoScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int titleBarHeight = 44;
    static inline const QSize videoSize{720, 405};

    // The video and its poster are fetched through `http`.
    VideoScreen(const OnboardingTour& tour, HttpClient& http, QWidget* parent = nullptr);

    QPushButton* doneButton() const { return done_; }
    // The title bar, by which the user moves the panel.
    WindowDragHandle* dragHandle() const { return titleBar_; }
    // The player of the video named "how-to", clipped to its rounded frame.
    static QWidget* makeVideo(const OnboardingTour& tour, HttpClient& http, QWidget* parent);

signals:
    // "Done" or Escape: back to where the video was opened from.
    void doneRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WindowDragHandle* titleBar_;
    QPushButton* done_;
};

}  // namespace stashwell
