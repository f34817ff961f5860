#pragma once
// The welcome tour's state: the page it shows (0 to lastStep), whether the
// how-to video was opened from it (so that leaving the video goes back to
// it), and, while a tour view watches, whether pasting is allowed, which the
// permission page draws. Each value has its own change signal, which fires
// only when the value changed. The palette model owns the tour and opens,
// ends and leaves it; the tour's view draws it.
//
// While watched, the tour asks the desktop every trustPollSeconds whether
// pasting is allowed; the moment it becomes allowed while the permission page
// shows, the tour moves on by itself advanceDelaySeconds later, but only if
// that page still shows then. Main thread only.
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace stashwell {

class Clock;
class PaletteDesktop;
class ScheduledWork;

class OnboardingTour : public QObject {
    Q_OBJECT

public:
    static constexpr int lastStep = 8;
    static constexpr int stepCount = lastStep + 1;
    // The page that asks for the permission to paste.
    static constexpr int permissionStep = 1;
    // The page that asks the person to open Stashwell with its keys.
    static constexpr int tryItStep = 3;
    static constexpr double trustPollSeconds = 1;
    static constexpr double advanceDelaySeconds = 0.9;

    OnboardingTour(Clock& clock, PaletteDesktop& desktop, QObject* parent = nullptr);
    ~OnboardingTour() override;

    int step() const { return step_; }
    void setStep(int step);
    // One page on; false (nothing changes) on the last page, where going on
    // ends the tour.
    bool advance();
    // One page back, never before the first.
    void back();

    // Written each time the video opens: whether it was opened from the tour.
    bool videoReturnsToTour() const { return videoReturnsToTour_; }
    void setVideoReturnsToTour(bool returns) { videoReturnsToTour_ = returns; }

    // Set when the try-it's own double tap showed the list the page
    // promises: the tour comes back, at the page after it, at the next show.
    bool resumesAtNextShow() const { return resumesAtNextShow_; }
    void setResumesAtNextShow(bool resumes) { resumesAtNextShow_ = resumes; }

    // Whether pasting was allowed at the last look.
    bool pastingAllowed() const { return pastingAllowed_; }
    // Looks now and then every trustPollSeconds, for as long as the returned
    // watch lives (a tour view holds it while it shows). A pending automatic
    // advance goes with the watch.
    [[nodiscard]] std::unique_ptr<ScheduledWork> watchPastingAllowed();

    // The how-to videos live on the product's web service: the shell tells
    // the tour how to build an address there from a path.
    void setServiceAddress(std::function<QUrl(const QString& path)> address) {
        serviceAddress_ = std::move(address);
    }
    // The video called `name` and its poster ("videos/<name>.mp4",
    // "videos/<name>-poster.jpg"); empty while no service is known.
    QUrl videoAddress(const QString& name) const;
    QUrl posterAddress(const QString& name) const;
    // The how-to video the tour and the guide offer…
    static inline const QString howToVideo = QStringLiteral("how-to");
    // …only while there is a service to stream it from.
    bool offersVideo() const { return !videoAddress(howToVideo).isEmpty(); }

signals:
    void stepChanged();
    void pastingAllowedChanged();
    // The tour is about to move on by itself, the permission given (a view
    // animates this change, unlike those the keys make).
    void movingOnByItself();

private:
    class Watch;

    void look();
    QUrl serviceAddress(const QString& path) const;

    Clock& clock_;
    PaletteDesktop& desktop_;
    int step_ = 0;
    bool videoReturnsToTour_ = false;
    bool resumesAtNextShow_ = false;
    bool pastingAllowed_ = false;
    // The live watch, if any (it clears this when it goes).
    Watch* watch_ = nullptr;
    std::function<QUrl(const QString& path)> serviceAddress_;
};

}  // namespace stashwell
