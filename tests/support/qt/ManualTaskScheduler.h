#pragma once
// A virtual clock for the shell's delayed work: nothing runs until the test
// advances time, and then everything due runs in time order.
#include <QPointer>
#include <map>

#include "app/TaskScheduler.h"

namespace testsupport {

class ManualTaskScheduler final : public stashwell::TaskScheduler {
public:
    double uptime() const override { return now_; }
    QDateTime now() const override { return wallStart.addMSecs(static_cast<qint64>(now_ * 1000)); }

    void after(double seconds, QObject* context, std::function<void()> fn) override {
        tasks_.emplace(Key{now_ + std::max(0.0, seconds), next_++}, Task{context, std::move(fn), 0, nullptr});
    }

    std::unique_ptr<Repeating> every(double seconds, QObject* context, std::function<void()> fn) override {
        auto alive = std::make_shared<bool>(true);
        tasks_.emplace(Key{now_ + seconds, next_++}, Task{context, std::move(fn), seconds, alive});
        return std::make_unique<Handle>(alive);
    }

    // Moves the clock forward, running every task that falls due on the way.
    void advance(double seconds) {
        const double target = now_ + seconds;
        while (!tasks_.empty() && tasks_.begin()->first.at <= target) {
            auto node = tasks_.extract(tasks_.begin());
            now_ = std::max(now_, node.key().at);
            Task& task = node.mapped();
            if (!task.context || (task.alive && !*task.alive)) continue;
            if (task.interval > 0) tasks_.emplace(Key{now_ + task.interval, next_++}, task);
            task.fn();
        }
        now_ = target;
    }
    // Runs what is due now (posted work) without moving the clock.
    void runDue() { advance(0); }
    size_t pending() const { return tasks_.size(); }

    QDateTime wallStart = QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC);

private:
    struct Key {
        double at;
        quint64 order;
        bool operator<(const Key& o) const { return at != o.at ? at < o.at : order < o.order; }
    };
    struct Task {
        QPointer<QObject> context;
        std::function<void()> fn;
        double interval;
        std::shared_ptr<bool> alive;
    };
    class Handle final : public Repeating {
    public:
        explicit Handle(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
        ~Handle() override { cancel(); }
        void cancel() override { *alive_ = false; }

    private:
        std::shared_ptr<bool> alive_;
    };

    double now_ = 1000;
    quint64 next_ = 0;
    std::multimap<Key, Task> tasks_;
};

}  // namespace testsupport
