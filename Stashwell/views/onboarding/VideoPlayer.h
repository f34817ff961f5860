#pragma once
// A widget that streams a video and plays it, with its own play, pause and
// position controls. This build's player comes from Qt Multimedia where it
// was installed when the program was built; without it there is none, and
// the how-to video shows its poster only.
#include <QUrl>
#include <QWidget>

#include <functional>

namespace stashwell {

class HttpClient;

class VideoPlayer : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual QUrl source() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
};

// Makes the player of a video inside `parent`.
using VideoPlayerMaker = std::function<VideoPlayer*(const QUrl& video, QWidget* parent)>;

// This build's player, fetching a video from the network through `http`;
// empty when the build has none.
VideoPlayerMaker systemVideoPlayer(HttpClient& http);

// Qt Multimedia 6.4 (Debian 12) plays through GStreamer by default, and
// crashes where GStreamer's base plugins are missing; its FFmpeg backend
// needs only the libraries Qt Multimedia itself depends on. Picks that one
// unless the user chose (QT_MEDIA_BACKEND). It sets the environment: call it
// before any other thread starts.
void preferSelfContainedVideoBackend();

}  // namespace stashwell
