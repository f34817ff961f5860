#include "palette/OnboardingTour.h"

#include <algorithm>

#include "palette/PaletteDesktop.h"
#include "platform/Clock.h"

namespace stashwell {

// The repeating look and the automatic advance it may schedule; both stop
// when the watch goes.
class OnboardingTour::Watch final : public ScheduledWork {
public:
    explicit Watch(OnboardingTour& tour) : tour(&tour) {}
    ~Watch() override {
        if (tour && tour->watch_ == this) tour->watch_ = nullptr;
    }

    // Stops looking for good: the tour is gone, or a newer watch took over.
    void retire() {
        polling.reset();
        advance.reset();
        tour = nullptr;
    }

    // None once retired.
    OnboardingTour* tour;
    std::unique_ptr<ScheduledWork> polling;
    std::unique_ptr<ScheduledWork> advance;
};

OnboardingTour::OnboardingTour(Clock& clock, PaletteDesktop& desktop, QObject* parent)
    : QObject(parent), clock_(clock), desktop_(desktop) {}

OnboardingTour::~OnboardingTour() {
    // A watch that outlives the tour must not reach back into it.
    if (watch_) watch_->retire();
}

void OnboardingTour::setStep(int step) {
    if (step == step_) return;
    step_ = step;
    emit stepChanged();
}

bool OnboardingTour::advance() {
    if (step_ >= lastStep) return false;
    setStep(step_ + 1);
    return true;
}

void OnboardingTour::back() { setStep(std::max(step_ - 1, 0)); }

std::unique_ptr<ScheduledWork> OnboardingTour::watchPastingAllowed() {
    auto watch = std::make_unique<Watch>(*this);
    if (watch_) watch_->retire();  // one watch at a time: the newest
    watch_ = watch.get();
    // A new view starts from the desktop's answer of the moment: a
    // permission given before it showed is no reason to move on.
    const bool allowed = desktop_.isAccessibilityTrusted();
    if (allowed != pastingAllowed_) {
        pastingAllowed_ = allowed;
        emit pastingAllowedChanged();
    }
    watch->polling = clock_.every(trustPollSeconds, [this] { look(); });
    return watch;
}

void OnboardingTour::look() {
    const bool allowed = desktop_.isAccessibilityTrusted();
    if (allowed && !pastingAllowed_ && step_ == permissionStep && watch_) {
        watch_->advance = clock_.after(advanceDelaySeconds, [this] {
            auto running = std::move(watch_->advance);
            // The user may have moved on (or back) meanwhile: only the
            // permission page itself moves on by itself.
            if (step_ != permissionStep) return;
            emit movingOnByItself();
            advance();
        });
    }
    if (allowed != pastingAllowed_) {
        pastingAllowed_ = allowed;
        emit pastingAllowedChanged();
    }
}

QUrl OnboardingTour::serviceAddress(const QString& path) const {
    return serviceAddress_ ? serviceAddress_(path) : QUrl();
}

QUrl OnboardingTour::videoAddress(const QString& name) const {
    return serviceAddress(QStringLiteral("videos/") + name + QStringLiteral(".mp4"));
}

QUrl OnboardingTour::posterAddress(const QString& name) const {
    return serviceAddress(QStringLiteral("videos/") + name + QStringLiteral("-poster.jpg"));
}

}  // namespace stashwell
