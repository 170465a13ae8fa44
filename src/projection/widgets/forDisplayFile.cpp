/*
 * Shows the Display File text on the projector as a block that rolls up a borderless window.
 * RollingText wraps the text once through ProjectionText::layOut and, on each paint, draws only
 * the lines inside the exposed area. forDisplayFile fits itself to the projector's rectangle and
 * colours, fills it with picDisplay, and sets txtDisplay inside at the current top. ShowText
 * starts a new roll at the entry position; setTextTop moves the box as the roll advances;
 * fitToProjector wraps the text again only while the window is loaded; unload hides the window and
 * clears the loaded flag.
 */
#include "projection/widgets/forDisplayFile.h"

#include "base/Twips.h"
#include "projection/ProjectionLayout.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forProjection.h"
#include "ui/WidgetHelpers.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// The text enters from the bottom edge: its top starts this far above it.
constexpr double EntryTw = 25;
} // namespace

RollingText::RollingText(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent fills every exposed rectangle itself, so Qt does not need to clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

double RollingText::setText(const QString& text, const FontSpec& font, double widthPixels)
{
    m_text = text;
    // The layout is kept in m_layout and reused by every paint, so later moves never lay the text
    // out again.
    const double height = ProjectionText::layOut(m_layout, text, font, widthPixels, 0).height();
    update();
    return height;
}

void RollingText::setColors(int textColor, int backColor)
{
    m_textColor = ProjectionText::color(textColor);
    m_backColor = ProjectionText::color(backColor);
    update();
}

void RollingText::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The fill comes before the empty check, so cleared text still shows the background colour.
    painter.fillRect(event->rect(), m_backColor);
    if (m_text.isEmpty())
        return;
    painter.setPen(m_textColor);
    // Only the lines inside the exposed part are drawn.
    m_layout.draw(&painter, QPointF(0, 0), {}, QRectF(event->rect()));
}

forDisplayFile::forDisplayFile(ScreenSettings& settings)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
    , m_settings(settings)
{
    setObjectName(u"forDisplayFile"_s);
    setWindowTitle(u"Versalum Display File"_s);
    setMouseTracking(true);
    picDisplay = named(new QWidget(this), u"picDisplay"_s);
    picDisplay->setMouseTracking(true);
    txtDisplay = named(new RollingText(picDisplay), u"txtDisplay"_s);
}

void forDisplayFile::Form_Load()
{
    // Only this sets the loaded flag, so a fitToProjector call before the first ShowText does
    // nothing.
    m_loaded = true;
    const TwipsRect rect = ProjectionLayout::projectorRect(m_settings);
    setGeometry(Twips::toPixels(rect.left), Twips::toPixels(rect.top), Twips::toPixels(rect.width),
        Twips::toPixels(rect.height));
    // The pointer is hidden over the projector; in practice mode the operator keeps the arrow.
    setCursor(m_settings.SingleMonitorMode ? Qt::ArrowCursor : Qt::BlankCursor);
    setBackground(this, m_settings.ProjectionBackColor);
    setBackground(picDisplay, m_settings.ProjectionBackColor);
    txtDisplay->setColors(m_settings.ProjectionFont.Color, m_settings.ProjectionBackColor);
    picDisplay->setGeometry(0, 0, width(), height());
}

void forDisplayFile::ShowText(const QString& text)
{
    Form_Load();
    // Each new text starts at the entry position. For a picture area H twips high, its top is H -
    // 25, so the first line shows just above the bottom edge.
    m_top = startTop();
    layOutText(text);
    show();
    raise();
}

void forDisplayFile::fitToProjector()
{
    if (!m_loaded)
        return;
    Form_Load();
    // m_top is left as it is, so the text is wrapped to the new width and keeps rolling from its
    // place.
    layOutText(txtDisplay->text());
}

void forDisplayFile::layOutText(const QString& text)
{
    const ScreenSettings& s = m_settings;
    // The offsets can exceed the window's width; the box width is then held at zero below.
    const double widthTw = Twips::fromPixels(picDisplay->width()) - s.LeftOffset - s.RightOffset;
    // Measured by the function that lays the text out for drawing: the roll ends where the text ends.
    m_textHeight = ::DisplayFileTextHeight(text, s, widthTw, &ProjectionText::measure);
    txtDisplay->setText(text, DisplayFileFont(s), widthTw / Twips::PerPixel);
    // One pixel is added so rounding cannot cut off the last line. The cap keeps a very long file
    // within Qt's widget size limit.
    const int heightPx = std::min(Twips::toPixels(m_textHeight) + 1, QWIDGETSIZE_MAX);
    txtDisplay->setGeometry(
        Twips::toPixels(s.LeftOffset), Twips::toPixels(m_top), std::max(0, Twips::toPixels(widthTw)), heightPx);
}

void forDisplayFile::unload()
{
    m_loaded = false;
    hide();
}

double forDisplayFile::startTop() const
{
    return Twips::fromPixels(picDisplay->height()) - EntryTw;
}

void forDisplayFile::setTextTop(double twips)
{
    m_top = twips;
    // Far outside the window the box only needs to stay out of sight.
    const double limit = 1e9;
    // The clamp keeps the twips-to-pixels conversion in range, however far the roll has gone.
    txtDisplay->move(txtDisplay->x(), Twips::toPixels(std::clamp(twips, -limit, limit)));
}

void forDisplayFile::clearText()
{
    // The current width is kept, and empty text paints as background only.
    txtDisplay->setText({}, DisplayFileFont(m_settings), txtDisplay->width());
}

void forDisplayFile::mouseMoveEvent(QMouseEvent* event)
{
    forProjection::MoveMouse(m_settings);
    QWidget::mouseMoveEvent(event);
}
