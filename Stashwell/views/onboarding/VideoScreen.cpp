#include "views/onboarding/VideoScreen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "palette/OnboardingTour.h"
#include "views/kit/BrandMark.h"
#include "views/kit/Theme.h"
#include "views/kit/WindowDragHandle.h"
#include "views/onboarding/OnboardingVideo.h"

namespace stashwell {

namespace {

constexpr double videoCornerRadius = 12;

}  // namespace

VideoScreen::VideoScreen(const OnboardingTour& tour, HttpClient& http, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("videoScreen"));
    setFixedSize(760, 480);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // The bar is the drag handle: clicks on its blank parts reach it.
    titleBar_ = new WindowDragHandle(this);
    WindowDragHandle* titleBar = titleBar_;
    titleBar->setFixedHeight(titleBarHeight);
    auto* row = new QHBoxLayout(titleBar);
    row->setContentsMargins(18, 0, 18, 0);
    row->setSpacing(6);
    row->addWidget(new BrandMark(16, titleBar));
    auto* title = new QLabel(QStringLiteral("How to use Stashwell like a pro"), titleBar);
    title->setFont(Theme::font(12, QFont::DemiBold));
    row->addWidget(title);
    row->addStretch(1);
    done_ = new QPushButton(QStringLiteral("Done"), titleBar);
    done_->setObjectName(QStringLiteral("doneButton"));
    connect(done_, &QPushButton::clicked, this, &VideoScreen::doneRequested);
    row->addWidget(done_);
    stack->addWidget(titleBar);

    stack->addWidget(makeVideo(tour, http, this), 0, Qt::AlignHCenter);
    stack->addStretch(1);
}

QWidget* VideoScreen::makeVideo(const OnboardingTour& tour, HttpClient& http, QWidget* parent) {
    const QString& name = OnboardingTour::howToVideo;
    auto* video = new OnboardingVideo(http, tour.videoAddress(name), tour.posterAddress(name), true,
                                      systemVideoPlayer(http), parent);
    video->setFixedSize(videoSize);
    // Clipped, player and all, to its rounded frame.
    QPainterPath frame;
    frame.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(videoSize)), videoCornerRadius, videoCornerRadius);
    video->setMask(QRegion(frame.toFillPolygon().toPolygon()));
    return video;
}

// "Done" is the screen's cancel action: Escape does it too.
void VideoScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit doneRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace stashwell
