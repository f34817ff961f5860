#pragma once
// The onboarding how-to video inside the palette: a title bar with the
// brand mark and "Done" (a drag handle behind it), and the video in a
// rounded 16:9 frame of 720 × 405. The video itself is the onboarding's;
// without a player the frame shows its poster.
#include <QWidget>

class QPushButton;

namespace stashwell {

class PaletteModel;

class VideoScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int titleBarHeight = 44;
    static inline const QSize videoSize{720, 405};

    explicit VideoScreen(PaletteModel& model, QWidget* parent = nullptr);

    QPushButton* doneButton() const { return done_; }
    // The player of the video named "how-to", clipped to its rounded frame.
    static QWidget* makeVideo(PaletteModel& model, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void done();

    PaletteModel& model_;
    QPushButton* done_;
};

}  // namespace stashwell
