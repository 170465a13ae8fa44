#include "projection/widgets/forProjection.h"

#include "base/Twips.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/ProjectionText.h"
#include "projection/widgets/forCover.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

forProjection::forProjection(ScreenSettings& settings, ProjectionState& state, UserMessages& messages)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
    , m_settings(settings)
    , m_state(state)
    , m_layout(settings, state, &ProjectionText::measure, messages)
{
    setObjectName(u"forProjection"_s);
    setWindowTitle(u"Versalum Projection"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_cover = new forCover(*this, settings, state);
    Form_Load();
    m_cover->Form_Load();
}

forProjection::~forProjection()
{
    m_layout.Form_Unload();
}

void forProjection::Form_Load()
{
    m_layout.Form_Load();
    SetFormSize();
}

void forProjection::SetFormSize()
{
    m_layout.SetFormSize();
    setCursor(m_layout.normalPointer ? Qt::ArrowCursor : Qt::BlankCursor);
    setGeometry(Twips::toPixels(m_layout.formLeft), Twips::toPixels(m_layout.formTop),
        Twips::toPixels(m_layout.formWidth), Twips::toPixels(m_layout.formHeight));
}

void forProjection::resizeEvent(QResizeEvent*)
{
    if (m_cover)
        m_cover->SetFormSize();
}

void forProjection::UpdateText(QString& title, QString& text, int Alignment, const std::array<QString, 3>& songNumbers)
{
    m_layout.UpdateText(title, text, Alignment, songNumbers);
    update();
}

void forProjection::ClearScreen()
{
    m_layout.ClearScreen();
    repaint();
}

bool forProjection::loadPicture(const QString& file)
{
    m_layout.picture.imageFile = file;
    if (!m_image.load(file)) {
        m_layout.picture.imageFile.clear();
        return false;
    }
    return true;
}

void forProjection::MoveMouse()
{
    MoveMouse(m_settings);
}

void forProjection::MoveMouse(const ScreenSettings& settings)
{
    if (settings.SingleMonitorMode)
        return;
    QCursor::setPos(settings.ComputerScreen.W - 8, QCursor::pos().y());
}

QImage forProjection::renderPicture() const
{
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    ProjectionText::paintPicture(
        painter, m_layout.picture, m_image.scaledTo(size(), m_layout.picture.imageFit), size());
    return image;
}

void forProjection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    ProjectionText::paintPicture(
        painter, m_layout.picture, m_image.scaledTo(size(), m_layout.picture.imageFit), size());
}

void forProjection::mouseMoveEvent(QMouseEvent* event)
{
    MoveMouse();
    QWidget::mouseMoveEvent(event);
}
