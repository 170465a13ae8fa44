#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// Long loading steps report here; start-up connects it to the progress window's bar.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void setLabel(const QString& text) = 0;
    virtual void setRange(int minimum, int maximum) = 0;
    // The bar's value and the caption drawn on it.
    virtual void setValue(int value, const QString& caption) = 0;
    virtual void close() { }
};

class NoProgress : public Progress {
public:
    void setLabel(const QString&) override { }
    void setRange(int, int) override { }
    void setValue(int, const QString&) override { }
};

// Decides when a progress display may repaint: at most once per interval, however often the loading
// steps report, so that loading never waits for the display.
class ProgressThrottle {
public:
    static constexpr qint64 IntervalMs = 50;
    // A monotonic clock in milliseconds; tests pass their own.
    using Clock = std::function<qint64()>;
    explicit ProgressThrottle(Clock clock = {});

    // true when a repaint may happen now; the next one then waits a whole interval.
    bool due();
    // The display was painted for another reason (it was just shown): the interval starts now.
    void painted();

private:
    Clock m_clock;
    qint64 m_last = 0;
    bool m_paintedOnce = false;
};
