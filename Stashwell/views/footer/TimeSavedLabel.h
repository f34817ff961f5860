#pragma once
// The footer's estimate of the time the app saved: "· ⚡ 12 min saved", with
// the estimate's sources in its tooltip; nothing under one minute. A new
// total is counted up (or down) to from the one shown.
#include <QWidget>

#include <optional>

class QLabel;
class QVariantAnimation;

namespace stashwell {

class TimeSavedTracker;

class TimeSavedLabel : public QWidget {
    Q_OBJECT

public:
    // About the settling time of the design's spring.
    static constexpr int defaultCountMilliseconds = 500;

    explicit TimeSavedLabel(TimeSavedTracker& tracker, QWidget* parent = nullptr);

    // How long counting to a new total takes; 0 shows it at once.
    void setCountMilliseconds(int milliseconds) { countMilliseconds_ = milliseconds; }

    // The duration of the total, none while under one minute is saved.
    std::optional<QString> duration() const;
    // The duration shown now, on the way to the total while counting.
    QString durationShown() const;
    bool isCounting() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void countTo(double seconds);
    void showSeconds(double seconds);

    TimeSavedTracker& tracker_;
    QLabel* dot_;
    QLabel* bolt_;
    QLabel* duration_;
    QLabel* saved_;
    QVariantAnimation* counter_ = nullptr;
    double shownSeconds_ = 0;
    double targetSeconds_ = 0;
    int countMilliseconds_ = defaultCountMilliseconds;
};

}  // namespace stashwell
