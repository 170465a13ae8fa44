/*
 * Allows one repaint per IntervalMs, using the given clock or a QElapsedTimer started at
 * construction.
 */
#include "base/Progress.h"

#include <QElapsedTimer>

ProgressThrottle::ProgressThrottle(Clock clock)
    : m_clock(std::move(clock))
{
    if (!m_clock) {
        QElapsedTimer timer;
        timer.start();
        m_clock = [timer] { return timer.elapsed(); };
    }
}

bool ProgressThrottle::due()
{
    const qint64 now = m_clock();
    // The first call is always due.
    if (m_paintedOnce && now - m_last < IntervalMs)
        return false;
    m_last = now;
    m_paintedOnce = true;
    return true;
}

void ProgressThrottle::painted()
{
    m_last = m_clock();
    m_paintedOnce = true;
}
