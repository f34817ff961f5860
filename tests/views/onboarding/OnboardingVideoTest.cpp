#include "views/onboarding/OnboardingVideo.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "platform/fake/FakeHttpClient.h"
#include "support/qt/PaletteFixture.h"
#include "support/qt/TestDeadline.h"
#include "views/kit/BrandMark.h"
#include "views/panel/PaletteView.h"

namespace stashwell {
namespace {

// A player that only records what it was told.
class RecordingPlayer final : public VideoPlayer {
public:
    // The parent goes to the base class, so the widget that asked for the player owns it and the
    // tests delete nothing.
    RecordingPlayer(QUrl source, QWidget* parent) : VideoPlayer(parent), source_(std::move(source)) {}
    QUrl source() const override { return source_; }
    void play() override { ++plays; }
    void pause() override { ++pauses; }

    int plays = 0;
    int pauses = 0;

private:
    QUrl source_;
};

// The function from maker() captures this object's address, so the object has to outlive the view
// and must not move. The tests declare it before the view, which is therefore destroyed first.
struct PlayerMaker {
    QList<QUrl> made;
    VideoPlayerMaker maker() {
        return [this](const QUrl& video, QWidget* parent) -> VideoPlayer* {
            // Noted before the player exists, so the length of the list counts calls to the maker
            // as well as keeping the addresses.
            made << video;
            return new RecordingPlayer(video, parent);
        };
    }
};

const QUrl video("http://127.0.0.1:9/videos/how-to.mp4");

// A real encoded picture, since the widget has to decode the body before it counts as a poster. At
// 64 by 36 it has the 16:9 shape of a video frame.
QByteArray jpeg() {
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into the byte array and has to be open before the image is saved
    // to it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

TEST(OnboardingVideoTest, ThePlayButtonStartsOnePlayer) {
    PlayerMaker players;
    FakeHttpClient http;
    OnboardingVideo view(http, video, QUrl(), false, players.maker());
    // A size is set so that the later comparison of the player's geometry with the view's
    // rectangle checks a known area, 720 by 405.
    view.resize(720, 405);
    view.show();
    ASSERT_TRUE(view.playButton());
    EXPECT_TRUE(view.playButton()->isVisible()) << "without autoplay the poster and button stay";
    EXPECT_EQ(view.playButton()->accessibleName(), "Play the setup video");
    EXPECT_TRUE(players.made.isEmpty());
    view.playButton()->click();
    ASSERT_EQ(players.made, QList<QUrl>{video});
    // The cast holds because the maker above builds nothing but recording players.
    auto* player = static_cast<RecordingPlayer*>(view.player());
    EXPECT_EQ(player->plays, 1);
    EXPECT_EQ(player->geometry(), view.rect());
    EXPECT_FALSE(view.playButton()->isVisible());
    EXPECT_FALSE(view.placeholder()->isVisible());
    // Asking again while a player exists must reuse it; the list of made players would otherwise
    // grow to two.
    view.start();
    EXPECT_EQ(players.made.size(), 1) << "never a second player";
    view.hide();
    EXPECT_EQ(player->pauses, 1) << "leaving the screen pauses";
}

TEST(OnboardingVideoTest, AutoplayStartsWhenShown) {
    PlayerMaker players;
    FakeHttpClient http;
    OnboardingVideo view(http, video, QUrl(), true, players.maker());
    // Autoplay waits for the widget to be shown. Construction alone must not make a player, or a
    // video could run on a screen nobody sees.
    EXPECT_TRUE(players.made.isEmpty());
    view.show();
    EXPECT_EQ(players.made.size(), 1);
    EXPECT_EQ(static_cast<RecordingPlayer*>(view.player())->plays, 1);
}

// Without a player in the build, or without an address to play, the poster
// stays and nothing offers to play.
TEST(OnboardingVideoTest, NothingToPlayShowsThePosterOnly) {
    PlayerMaker players;
    FakeHttpClient http;
    // Each case takes away one of the two things playback needs: the first has an address but an
    // empty maker, the second a working maker but an empty address.
    const struct {
        const char* what;
        VideoPlayerMaker maker;
        QUrl video;
    } cases[] = {
        {"no player", VideoPlayerMaker(), video},
        {"no address", players.maker(), QUrl()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Autoplay is on, so showing the view goes down the path that would start a player, and
        // the case proves that it stops there.
        OnboardingVideo view(http, c.video, QUrl(), true, c.maker);
        view.show();
        EXPECT_FALSE(view.playButton());
        EXPECT_FALSE(view.player());
        EXPECT_TRUE(view.placeholder()->isVisible());
    }
    // The second case had a usable maker, so an empty list means the address was checked before
    // the maker was called.
    EXPECT_TRUE(players.made.isEmpty());
    EXPECT_TRUE(http.sent.isEmpty()) << "no poster, no request";
}

TEST(OnboardingVideoTest, ThePosterReplacesTheBrandMarkOnlyWhenItIsAnImage) {
    // The status and the body are judged separately: a 404 fails whatever it carries, and a 200
    // still fails when its body does not decode as an image.
    const struct {
        const char* what;
        int status;
        QByteArray body;
        bool shown;
    } cases[] = {
        {"a poster", 200, jpeg(), true},
        {"an error status", 404, "not found", false},
        {"not an image", 200, "<html>maintenance</html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHttpClient http;
        OnboardingVideo view(http, video, QUrl("http://127.0.0.1:9/videos/how-to-poster.jpg"), false,
                             VideoPlayerMaker());
        // The spy is attached before the answer is given, so the signal cannot be missed.
        QSignalSpy settled(&view, &OnboardingVideo::posterSettled);
        view.show();
        ASSERT_EQ(http.sent.size(), 1);
        EXPECT_EQ(http.sent[0].method, "GET");
        EXPECT_EQ(http.sent[0].url.path(), "/videos/how-to-poster.jpg");
        http.answer(HttpResponse{c.status, c.body});
        // The signal means the request is over, not that it succeeded: it comes once in the
        // failing cases too.
        ASSERT_EQ(settled.count(), 1);
        EXPECT_EQ(view.hasPoster(), c.shown);
        // The brand mark and the poster exclude each other, so the placeholder's visibility is the
        // opposite of the expected result.
        EXPECT_EQ(view.placeholder()->isVisible(), !c.shown);
    }
}

TEST(OnboardingVideoTest, ThePosterOfAnUnreachableServiceLeavesTheBrandMark) {
    FakeHttpClient http;
    OnboardingVideo view(http, video, QUrl("http://127.0.0.1:1/videos/how-to-poster.jpg"), false,
                         VideoPlayerMaker());
    QSignalSpy settled(&view, &OnboardingVideo::posterSettled);
    // An error in place of a response stands for a connection that gave no status at all. The view
    // has not been shown here, so the poster must have been requested during construction for
    // there to be something to answer.
    http.answer(PlatformError{"Connection refused", 1});
    ASSERT_EQ(settled.count(), 1);
    EXPECT_FALSE(view.hasPoster());
    // Asks for isHidden because a child of a window that was not shown reports isVisible as false
    // even when nobody hid it.
    EXPECT_FALSE(view.placeholder()->isHidden());
}

// This build's own player, where it has one, plays the address it is given;
// a file on this computer is played where it is.
TEST(OnboardingVideoTest, TheSystemPlayerTakesTheVideoAddress) {
    FakeHttpClient http;
    const VideoPlayerMaker system = systemVideoPlayer(http);
    if (!system) GTEST_SKIP() << "built without Qt Multimedia";
    QWidget parent;
    // The file need not exist: the test looks at the address the player reports, not at playback.
    const QUrl missing = QUrl::fromLocalFile("/nonexistent/videos/how-to.mp4");
    VideoPlayer* player = system(missing, &parent);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->source(), missing);
    EXPECT_TRUE(http.sent.isEmpty());
    for (const QAbstractButton* button : player->findChildren<QAbstractButton*>())
        EXPECT_FALSE(button->accessibleName().isEmpty());
}

}  // namespace
}  // namespace stashwell

namespace stashwell {
namespace {

// The video screen as the program shows it: poster and video from the
// service through the views' HTTP client (here the fixture's fake), this
// build's own player.
TEST(OnboardingVideoTest, TheVideoScreenStreamsFromTheService) {
    palettetest::PaletteFixture f;
    if (!systemVideoPlayer(f.http)) GTEST_SKIP() << "built without Qt Multimedia";
    const QUrl base("http://127.0.0.1:9/");
    f.model().onboarding().setServiceAddress(
        [base](const QString& path) { return base.resolved(QUrl(path)); });
    PaletteView view(f.model(), f.viewServices());
    view.show();
    f.model().showVideo();
    auto* video = view.surfaceWidget()->findChild<OnboardingVideo*>();
    ASSERT_TRUE(video);
    ASSERT_TRUE(video->player()) << "autoplay";
    EXPECT_EQ(video->player()->source(), base.resolved(QUrl("videos/how-to.mp4")));
    // The poster and the video are asked for; the service has neither.
    QStringList asked;
    for (const HttpRequest& request : f.http.sent) asked << request.url.path();
    // Sorting makes the check independent of which request went out first. The poster comes first
    // because "-" sorts before ".".
    asked.sort();
    EXPECT_EQ(asked, QStringList({"/videos/how-to-poster.jpg", "/videos/how-to.mp4"}));
    while (!f.http.pending.isEmpty()) f.http.answer(HttpResponse{404, "no such video"});
    // The player says by itself that the video cannot be played.
    auto* failure = video->player()->findChild<QLabel*>("videoFailure");
    ASSERT_TRUE(failure);
    // The failure reaches the label through the event loop, so the test keeps events running until
    // it appears or the deadline passes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return failure->isVisible(); }, testsupport::promptDeadlineMs));
    // The video was opened directly and not from the tour, so leaving it leaves no overlay behind.
    f.model().leaveVideo();
    EXPECT_FALSE(f.model().overlay());
}

}  // namespace
}  // namespace stashwell
