#include "views/onboarding/OnboardingVideo.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPushButton>
#include <limits>

#include "platform/HttpClient.h"
#include "platform/Symbols.h"
#include "views/kit/BrandMark.h"

namespace stashwell {

namespace {

constexpr int playSide = 68;
constexpr int posterTimeoutMs = 20'000;

// The round, translucent play button over the poster.
class PlayButton final : public QPushButton {
public:
    explicit PlayButton(QWidget* parent) : QPushButton(parent) {
        setObjectName(QStringLiteral("playButton"));
        setAccessibleName(QStringLiteral("Play the setup video"));
        setFixedSize(playSide, playSide);
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(QColor(255, 255, 255, int(0.35 * 255)), 1));
        painter.setBrush(QColor(0, 0, 0, int(0.55 * 255)));
        painter.drawEllipse(circle);
        const double glyph = 26;
        // The triangle's weight sits left of its box: nudge it to look centred.
        const QRectF glyphRect(rect().center().x() - glyph / 2 + 2, rect().center().y() - glyph / 2, glyph,
                               glyph);
        symbols::paint(painter, glyphRect, QStringLiteral("play.fill"), Qt::white);
    }
};

}  // namespace

OnboardingVideo::OnboardingVideo(HttpClient& http, QUrl video, QUrl poster, bool autoplay,
                                 VideoPlayerMaker makePlayer, QWidget* parent)
    : QWidget(parent),
      video_(std::move(video)),
      autoplay_(autoplay),
      makePlayer_(std::move(makePlayer)),
      placeholder_(new BrandMark(56, this)) {
    setObjectName(QStringLiteral("onboardingVideo"));
    auto* faded = new QGraphicsOpacityEffect(placeholder_);
    faded->setOpacity(0.6);
    placeholder_->setGraphicsEffect(faded);
    placeholder_->setAccessibleName(QString());
    if (makePlayer_ && video_.isValid()) {
        play_ = new PlayButton(this);
        connect(play_, &QPushButton::clicked, this, &OnboardingVideo::start);
    }
    if (poster.isValid()) loadPoster(http, poster);
}

void OnboardingVideo::loadPoster(HttpClient& http, const QUrl& address) {
    HttpRequest request;
    request.url = address;
    request.timeoutMs = posterTimeoutMs;
    request.followRedirects = true;
    // The poster is taken whatever its size.
    request.maxBodyBytes = std::numeric_limits<qint64>::max();
    http.send(request, this, [this](Result<HttpResponse> answer) {
        // No connection, an error status or data that is not an image: the
        // brand mark stays, without a word (the poster is decoration).
        QImage image;
        if (answer && answer->status / 100 == 2 && image.loadFromData(answer->body)) {
            poster_ = image;
            placeholder_->hide();
            update();
        }
        emit posterSettled();
    });
}

void OnboardingVideo::start() {
    if (player_ || !makePlayer_ || !video_.isValid()) return;
    player_ = makePlayer_(video_, this);
    if (!player_) return;
    placeholder_->hide();
    if (play_) play_->hide();
    player_->setGeometry(rect());
    player_->show();
    player_->play();
}

void OnboardingVideo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (poster_.isNull() || player_) return;
    // Scaled to fill, its aspect kept: the middle of the poster shows.
    const QSizeF scaled = QSizeF(poster_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, poster_);
}

void OnboardingVideo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize mark = placeholder_->sizeHint();
    placeholder_->setGeometry(
        QRect(QPoint((width() - mark.width()) / 2, (height() - mark.height()) / 2), mark));
    if (play_) play_->move((width() - playSide) / 2, (height() - playSide) / 2);
    if (player_) player_->setGeometry(rect());
}

void OnboardingVideo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (autoplay_) start();
}

void OnboardingVideo::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (player_) player_->pause();
}

}  // namespace stashwell
