// The build with Qt Multimedia: the video plays in a video widget over a bar
// with play/pause and the position. A video that cannot be played says so
// in the player, as players do; nothing else is reported.
//
// A video from the network is fetched first and then played from a private
// temporary file: Qt 6.4's FFmpeg backend opens a stream on the calling
// thread, which would hold the palette still for as long as the server takes
// to answer.
#include <QAudioOutput>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QSlider>
#include <QStackedLayout>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <limits>

#include "foundation/Log.h"
#include "platform/HttpClient.h"
#include "platform/Symbols.h"
#include "views/kit/TextColor.h"
#include "views/kit/Theme.h"
#include "views/onboarding/VideoPlayer.h"

namespace stashwell {

namespace {

constexpr int fetchTimeoutMs = 60'000;

QString minutesAndSeconds(qint64 milliseconds) {
    const qint64 seconds = milliseconds / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

class MultimediaVideoPlayer final : public VideoPlayer {
public:
    MultimediaVideoPlayer(const QUrl& video, HttpClient& http, QWidget* parent)
        : VideoPlayer(parent),
          source_(video),
          player_(new QMediaPlayer(this)),
          audio_(new QAudioOutput(this)),
          screen_(new QVideoWidget(this)),
          failure_(new QLabel(this)),
          toggle_(new QToolButton(this)),
          position_(new QSlider(Qt::Horizontal, this)),
          time_(new QLabel(this)) {
        setObjectName(QStringLiteral("videoPlayer"));
        setAutoFillBackground(true);
        QPalette black = palette();
        black.setColor(QPalette::Window, Qt::black);
        setPalette(black);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* picture = new QStackedLayout;
        picture->setStackingMode(QStackedLayout::StackAll);
        failure_->setObjectName(QStringLiteral("videoFailure"));
        failure_->setAlignment(Qt::AlignCenter);
        failure_->setFont(Theme::font(13));
        setTextColor(*failure_, QColor(255, 255, 255, 200));
        failure_->hide();
        picture->addWidget(failure_);
        picture->addWidget(screen_);
        column->addLayout(picture, 1);

        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(10, 4, 10, 6);
        bar->setSpacing(8);
        toggle_->setAutoRaise(true);
        toggle_->setIconSize(QSize(14, 14));
        position_->setAccessibleName(QStringLiteral("Position"));
        position_->setRange(0, 0);
        time_->setFont(Theme::font(11));
        setTextColor(*time_, QColor(255, 255, 255, 200));
        bar->addWidget(toggle_);
        bar->addWidget(position_, 1);
        bar->addWidget(time_);
        column->addLayout(bar);

        player_->setAudioOutput(audio_);
        player_->setVideoOutput(screen_);
        if (video.isLocalFile())
            open(video);
        else
            fetch(video, http);
        connect(toggle_, &QToolButton::clicked, this, [this] {
            if (player_->playbackState() == QMediaPlayer::PlayingState)
                pause();
            else
                play();
        });
        connect(player_, &QMediaPlayer::playbackStateChanged, this, &MultimediaVideoPlayer::showState);
        connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
            position_->setRange(0, int(duration));
            showTime();
        });
        connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 at) {
            if (!position_->isSliderDown()) position_->setValue(int(at));
            showTime();
        });
        connect(position_, &QSlider::sliderMoved, player_, [this](int at) { player_->setPosition(at); });
        connect(player_, &QMediaPlayer::errorOccurred, this, [this] { showFailure(); });
        showState();
        showTime();
    }

    QUrl source() const override { return source_; }
    void play() override {
        wantsToPlay_ = true;
        if (!player_->source().isEmpty()) player_->play();
    }
    void pause() override {
        wantsToPlay_ = false;
        player_->pause();
    }

private:
    void open(const QUrl& file) {
        failure_->hide();
        screen_->show();
        player_->setSource(file);
        if (wantsToPlay_) player_->play();
    }

    void fetch(const QUrl& video, HttpClient& http) {
        failure_->setText(QStringLiteral("Loading the video…"));
        failure_->show();
        HttpRequest request;
        request.url = video;
        request.timeoutMs = fetchTimeoutMs;
        request.followRedirects = true;
        // The video is taken whatever its size.
        request.maxBodyBytes = std::numeric_limits<qint64>::max();
        http.send(request, this, [this](Result<HttpResponse> answer) {
            if (!answer || answer->status / 100 != 2) {
                showFailure();
                return;
            }
            const QByteArray& bytes = answer->body;
            file_ = std::make_unique<QTemporaryFile>(
                QDir::temp().filePath(QStringLiteral("stashwell-video-XXXXXX.mp4")));
            if (!file_->open() || file_->write(bytes) != bytes.size() || !file_->flush()) {
                logWarning(logApp,
                           QStringLiteral("can't keep the video to play it: ") + file_->errorString());
                showFailure();
                return;
            }
            open(QUrl::fromLocalFile(file_->fileName()));
        });
    }

    void showFailure() {
        failure_->setText(QStringLiteral("This video can't be played right now."));
        failure_->show();
        screen_->hide();
    }

    void showState() {
        const bool playing = player_->playbackState() == QMediaPlayer::PlayingState;
        toggle_->setIcon(
            symbols::icon(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), Qt::white));
        toggle_->setAccessibleName(playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    }
    void showTime() {
        time_->setText(minutesAndSeconds(player_->position()) + QStringLiteral(" / ") +
                       minutesAndSeconds(player_->duration()));
    }

    QUrl source_;
    // The fetched video, removed with the player.
    std::unique_ptr<QTemporaryFile> file_;
    bool wantsToPlay_ = false;
    QMediaPlayer* player_;
    QAudioOutput* audio_;
    QVideoWidget* screen_;
    QLabel* failure_;
    QToolButton* toggle_;
    QSlider* position_;
    QLabel* time_;
};

}  // namespace

void preferSelfContainedVideoBackend() {
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

VideoPlayerMaker systemVideoPlayer(HttpClient& http) {
    return [&http](const QUrl& video, QWidget* parent) -> VideoPlayer* {
        return new MultimediaVideoPlayer(video, http, parent);
    };
}

}  // namespace stashwell
