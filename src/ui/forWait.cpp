#include "ui/forWait.h"

#include "base/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

forWait::forWait(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"forWait"_s);
    setWindowTitle(u"Wait"_s);
    setFixedSize(Twips::toPixels(3630), Twips::toPixels(1185));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(palette);

    lbl = new QLabel(u"Reading all of the songs ..."_s, this);
    lbl->setObjectName(u"lbl"_s);
    lbl->setAlignment(Qt::AlignCenter);
    QFont labelFont(u"Trebuchet MS"_s, 12);
    labelFont.setBold(true);
    labelFont.setItalic(true);
    lbl->setFont(labelFont);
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
    // Centred on the owner, or on the screen when there is none.
    const QRect area
        = parentWidget() ? parentWidget()->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    // Paint before the loading work starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void forWait::setLabel(const QString& text)
{
    lbl->setText(text);
    lbl->repaint();
}

void forWait::setRange(int minimum, int maximum)
{
    pb->setRange(minimum, maximum);
    pb->setValue(minimum);
}

void forWait::setValue(int value, const QString& caption)
{
    pb->setValue(value);
    pb->setFormat(caption);
    pb->repaint();
    // Keeps the window painting during a long load on the one thread.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void forWait::close()
{
    QWidget::close();
}
