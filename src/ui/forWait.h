#pragma once

#include "base/Progress.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The progress window of the long loading steps: a dark borderless box with a label and a captioned bar.
// Reports are kept and shown at most every ProgressThrottle::IntervalMs, so a step that reports
// thousands of times does not wait for the display each time.
class forWait : public QWidget, public Progress {
    Q_OBJECT
public:
    explicit forWait(QWidget* owner = nullptr, ProgressThrottle::Clock clock = {});

    void setLabel(const QString& text) override;
    void setRange(int minimum, int maximum) override;
    void setValue(int value, const QString& caption) override;
    void close() override;

    QLabel* lbl = nullptr;
    QProgressBar* pb = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the last reports when a repaint is due.
    void refresh();
    void apply();

    ProgressThrottle m_throttle;
    QString m_label;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
    QString m_caption;
};
