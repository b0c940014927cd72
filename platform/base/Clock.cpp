/*
 * Supplies the current time and runs timers through one replaceable clock. A timer binds to the
 * clock in force when it starts and stays with it until it stops or fires for the last time. On
 * the system clock a QTimer calls fire(); on the manual clock advance() does, from a map ordered
 * by deadline.
 */
#include "platform/base/Clock.h"

#include <limits>

namespace kdv::base {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }

protected:
    void schedule(ClockTimer* timer, qint64 delayMs) override {
        // QTimer takes an int, so the delay is held between 0 and 2147483647 ms, about 24.8 days.
        timer->qtimer_.start(
            int(qBound<qint64>(0, delayMs, qint64(std::numeric_limits<int>::max()))));
    }
    void unschedule(ClockTimer* timer) override { timer->qtimer_.stop(); }
};

namespace {

SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

std::atomic<Clock*> g_clock{nullptr};

}  // namespace

Clock& Clock::current() {
    Clock* c = g_clock.load();
    return c ? *c : systemClock();
}

void Clock::install(Clock* clock) {
    g_clock.store(clock);
}

QDateTime now() {
    return Clock::current().now();
}

QDateTime serverNow() {
    return Clock::current().serverNow();
}

qint64 msecsSince(const QDateTime& moment) {
    return moment.msecsTo(now());
}

ClockTimer::ClockTimer(QObject* parent) : QObject(parent) {
    qtimer_.setSingleShot(true);
    connect(&qtimer_, &QTimer::timeout, this, &ClockTimer::fire);
}

ClockTimer::~ClockTimer() {
    stop();
}

void ClockTimer::start() {
    stop();
    clock_ = &Clock::current();
    clock_->schedule(this, interval_);
}

void ClockTimer::start(int ms) {
    interval_ = ms;
    start();
}

void ClockTimer::stop() {
    if (!clock_)
        return;
    // The request goes to the clock that holds the timer, which may no longer be the installed
    // one.
    Clock* clock = clock_;
    clock_ = nullptr;
    clock->unschedule(this);
}

void ClockTimer::fire() {
    if (!clock_)
        return;
    // The state is settled before the signal, so a slot that calls stop() or start() has the last
    // word. Repeating is done here by scheduling again, as the QTimer itself is single-shot.
    if (singleShot_)
        clock_ = nullptr;
    else
        clock_->schedule(this, interval_);
    emit timeout();
}

ManualClock::ManualClock(const QDateTime& start) : now_(start), previous_(g_clock.load()) {
    install(this);
}

ManualClock::~ManualClock() {
    // timers still waiting here are left inactive
    for (auto& [deadline, timer] : deadlines_)
        timer->clock_ = nullptr;
    deadlines_.clear();
    // A clock installed later stays in force.
    if (g_clock.load() == this)
        install(previous_);
}

void ManualClock::setNow(const QDateTime& moment) {
    std::multimap<QDateTime, ClockTimer*> moved;
    // Each deadline keeps its distance from the present: with 5 s left at 08:00:00, a move to
    // 09:00:00 makes it 09:00:05.
    for (auto& [deadline, timer] : deadlines_)
        moved.emplace(moment.addMSecs(now_.msecsTo(deadline)), timer);
    deadlines_.swap(moved);
    now_ = moment;
}

void ManualClock::advance(qint64 ms) {
    const QDateTime target = now_.addMSecs(ms);
    // The first entry is looked up afresh each pass, because slots may start or stop timers. A
    // repeating 1000 ms timer advanced by 2500 fires at 1000 and 2000 and stays pending for 3000.
    while (!deadlines_.empty() && deadlines_.begin()->first <= target) {
        auto first = deadlines_.begin();
        ClockTimer* timer = first->second;
        now_ = first->first;
        deadlines_.erase(first);
        timer->fire();  // a repeating timer schedules itself again from now_
    }
    now_ = target;
}

void ManualClock::schedule(ClockTimer* timer, qint64 delayMs) {
    // a repeating timer of interval 0 would never let advance() end
    deadlines_.emplace(now_.addMSecs(qMax<qint64>(delayMs, timer->isSingleShot() ? 0 : 1)), timer);
}

void ManualClock::unschedule(ClockTimer* timer) {
    for (auto it = deadlines_.begin(); it != deadlines_.end();)
        it = it->second == timer ? deadlines_.erase(it) : std::next(it);
}

}  // namespace kdv::base
