#pragma once
// The program's clock: the workstation's time, the time the embedded database answers for
// GETDATE (the workstation's plus a settable server offset), and timers. Production reads the
// system clock and runs its timers on Qt's; a test installs a ManualClock, whose time moves only
// when the test moves it and whose timers fire as the time passes their deadline.
//
//   base::ManualClock clock(QDateTime(QDate(2024, 5, 10), QTime(8, 0)));  // installed
//   clock.setServerOffsetMs(3 * 60 * 1000);  // GETDATE answers 08:03
//   clock.advance(1500);                      // timers due by 08:00:01.500 fire, in order

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <map>

namespace kdv::base {

class ClockTimer;

class Clock {
public:
    virtual ~Clock() = default;

    // The workstation's date and time.
    virtual QDateTime now() const = 0;
    // The database server's time as the embedded engine gives it: now() plus the server offset.
    QDateTime serverNow() const { return now().addMSecs(serverOffsetMs_.load()); }
    qint64 serverOffsetMs() const { return serverOffsetMs_.load(); }
    void setServerOffsetMs(qint64 ms) { serverOffsetMs_.store(ms); }

    // The clock in force: the installed one, else the system clock.
    static Clock& current();
    // Installs a clock (not owned); nullptr restores the system clock.
    static void install(Clock* clock);

protected:
    friend class ClockTimer;
    // A timer started on this clock is due in delayMs; unschedule forgets it.
    virtual void schedule(ClockTimer* timer, qint64 delayMs) = 0;
    virtual void unschedule(ClockTimer* timer) = 0;

private:
    std::atomic<qint64> serverOffsetMs_{0};
};

// The time by the clock in force.
QDateTime now();
QDateTime serverNow();
// Milliseconds from a moment read from the clock to now.
qint64 msecsSince(const QDateTime& moment);

// A timer on the clock in force when it is started: a QTimer on the system clock, a deadline on a
// manual clock.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    explicit ClockTimer(QObject* parent = nullptr);
    ~ClockTimer() override;

    void setInterval(int ms) { interval_ = ms; }
    int interval() const { return interval_; }
    void setSingleShot(bool on) { singleShot_ = on; }
    bool isSingleShot() const { return singleShot_; }
    bool isActive() const { return clock_ != nullptr; }

    void start();
    void start(int ms);
    void stop();

signals:
    void timeout();

private:
    friend class SystemClock;
    friend class ManualClock;
    void fire();  // the deadline passed

    QTimer qtimer_;
    Clock* clock_ = nullptr;  // the clock it waits on while active
    int interval_ = 0;
    bool singleShot_ = false;
};

// A clock for tests: installed while it lives (the clock that was in force comes back after
// it), its time set or advanced by hand.
class ManualClock : public Clock {
public:
    explicit ManualClock(const QDateTime& start = QDateTime::currentDateTime());
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    QDateTime now() const override { return now_; }
    // Sets the time without firing any timer (the pending ones keep their remaining delay).
    void setNow(const QDateTime& moment);
    // Moves the time forward, firing every timer whose deadline is reached, earliest first;
    // a repeating timer fires again each interval within the step.
    void advance(qint64 ms);
    int pendingTimers() const { return int(deadlines_.size()); }

protected:
    void schedule(ClockTimer* timer, qint64 delayMs) override;
    void unschedule(ClockTimer* timer) override;

private:
    QDateTime now_;
    Clock* previous_;
    std::multimap<QDateTime, ClockTimer*> deadlines_;
};

}  // namespace kdv::base
