/*
 * Shows loading progress as a Progress sink in a frameless on-top tool window. setLabel, setRange
 * and setValue only store their reports, and refresh pushes them to the label and bar when the
 * window is visible and the throttle says a repaint is due. Each push pumps non-input events, so
 * the window paints during a load that runs on the GUI thread. Reports made before the window is
 * shown are kept and applied in showEvent, which then centres the window, paints it and tells the
 * throttle.
 */
#include "ui/forWait.h"

#include "base/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

forWait::forWait(QWidget* owner, ProgressThrottle::Clock clock)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_throttle(std::move(clock))
    , m_label(u"Reading all of the songs ..."_s)
{
    setObjectName(u"forWait"_s);
    setWindowTitle(u"Wait"_s);
    // The size is given in twips and converted to pixels.
    setFixedSize(Twips::toPixels(3630), Twips::toPixels(1185));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(palette);

    lbl = new QLabel(m_label, this);
    lbl->setObjectName(u"lbl"_s);
    lbl->setAlignment(Qt::AlignCenter);
    QFont labelFont(u"Trebuchet MS"_s, 12);
    labelFont.setBold(true);
    labelFont.setItalic(true);
    lbl->setFont(labelFont);
    // The transparent background lets the dark window colour show through behind the white text.
    lbl->setStyleSheet(u"color: white; background: transparent;"_s);

    pb = new QProgressBar(this);
    pb->setObjectName(u"pb"_s);
    pb->setTextVisible(true);
    pb->setAlignment(Qt::AlignCenter);
    QFont barFont(u"Tahoma"_s, 12);
    barFont.setBold(true);
    pb->setFont(barFont);
    pb->setStyleSheet(u"QProgressBar { color: white; border: none; background: #202020; }"
                      u" QProgressBar::chunk { background: #3c6eb4; }"_s);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->addWidget(lbl);
    layout->addWidget(pb);
}

void forWait::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Applies the reports kept while the window was hidden, so the first paint already shows them.
    apply();
    // Centred on the owner, or on the screen when there is none.
    const QRect area
        = parentWidget() ? parentWidget()->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    // With neither an owner nor a screen, area is an empty QRect, which is invalid, so the window
    // stays where it is.
    if (area.isValid())
        move(area.center() - rect().center());
    // Paint before the loading work starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Tells the throttle that a paint has just happened, so refresh waits from here before the
    // next one.
    m_throttle.painted();
}

void forWait::setLabel(const QString& text)
{
    m_label = text;
    refresh();
}

void forWait::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // A new range starts the bar again at its minimum.
    m_value = minimum;
    refresh();
}

void forWait::setValue(int value, const QString& caption)
{
    m_value = value;
    m_caption = caption;
    refresh();
}

void forWait::refresh()
{
    // A hidden window, or a report that comes too soon, only keeps its values; the next due report
    // or showEvent shows them.
    if (!isVisible() || !m_throttle.due())
        return;
    apply();
    // Paints the window once with everything kept, during a long load on the one thread.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Puts the kept reports on the controls; the window paints them once afterwards.
void forWait::apply()
{
    const bool updates = updatesEnabled();
    // Updates are held off so the four changes below end in one repaint instead of four.
    setUpdatesEnabled(false);
    lbl->setText(m_label);
    pb->setRange(m_minimum, m_maximum);
    pb->setValue(m_value);
    pb->setFormat(m_caption);
    // Restores the earlier state rather than forcing updates on.
    setUpdatesEnabled(updates);
}

void forWait::close()
{
    // The Progress interface's close ends the session by closing the widget.
    QWidget::close();
}
