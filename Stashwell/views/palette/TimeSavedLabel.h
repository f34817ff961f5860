#pragma once
// The footer's estimate of the time the app saved: "· ⚡ 12 min saved", with
// the estimate's sources in its tooltip; nothing under one minute.
#include <QWidget>

#include <optional>

class QLabel;

namespace stashwell {

class TimeSavedTracker;

class TimeSavedLabel : public QWidget {
    Q_OBJECT

public:
    explicit TimeSavedLabel(TimeSavedTracker& tracker, QWidget* parent = nullptr);

    // The duration shown, none while under one minute is saved.
    std::optional<QString> duration() const;
    QString durationShown() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    TimeSavedTracker& tracker_;
    QLabel* dot_;
    QLabel* bolt_;
    QLabel* duration_;
    QLabel* saved_;
};

}  // namespace stashwell
