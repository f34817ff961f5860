#pragma once
// One of the product's how-to videos, streamed from its web service: a black
// area with the video's poster (the brand mark while it loads, and for good
// when it cannot be loaded) and a round play button, until playback starts;
// then the player, for good. With autoplay the video starts as soon as the
// view shows; leaving the screen pauses it. Without a player in this build,
// or without a known video address, the poster stays and no play button
// shows. The view fills whatever frame it is given.
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "views/onboarding/VideoPlayer.h"

class QPushButton;

namespace stashwell {

class BrandMark;
class HttpClient;

class OnboardingVideo : public QWidget {
    Q_OBJECT

public:
    // The poster is fetched through `http`.
    OnboardingVideo(HttpClient& http, QUrl video, QUrl poster, bool autoplay, VideoPlayerMaker makePlayer,
                    QWidget* parent = nullptr);

    // The play button; none where nothing can be played.
    QPushButton* playButton() const { return play_; }
    // The player once playback has started.
    VideoPlayer* player() const { return player_; }
    bool hasPoster() const { return !poster_.isNull(); }
    BrandMark* placeholder() const { return placeholder_; }

    // Starts playback: makes the one player of this view and plays it.
    void start();

signals:
    // The poster arrived, or could not be had (the placeholder stays).
    void posterSettled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadPoster(HttpClient& http, const QUrl& address);

    QUrl video_;
    bool autoplay_;
    VideoPlayerMaker makePlayer_;
    QImage poster_;
    BrandMark* placeholder_;
    QPushButton* play_ = nullptr;
    QPointer<VideoPlayer> player_;
};

}  // namespace stashwell
