/*
 * Sets up the projector position-test window: it fills the window and its label with solid
 * colours, and puts the label over the test's text area.
 */
#include "projection/widgets/forTest.h"

#include "projection/widgets/ProjectionText.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
void fill(QWidget* widget, int stored)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ProjectionText::color(stored));
    widget->setPalette(palette);
}
} // namespace

forTest::forTest(int left)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
    , m_left(left)
{
    setObjectName(u"forTest"_s);
    setWindowTitle(u"Test Form"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    lblWindow = new QLabel(this);
    lblWindow->setObjectName(u"lblWindow"_s);
}

void forTest::place(const PositionTest& test)
{
    // In the dark-blue test the window is TestBlue and the label is TextAreaGreen. Otherwise the
    // window and label take the other two stored colour values, both read through
    // ProjectionText::color.
    fill(this, test.darkBlue ? PositionTest::TestBlue : 0x00FFFF);
    fill(lblWindow, test.darkBlue ? PositionTest::TextAreaGreen : 0);
    // Only the top and the size follow the test; the left edge keeps the value given to the
    // constructor.
    setGeometry(m_left, test.top, test.width, test.height);
    lblWindow->setGeometry(test.textLeft(), test.textTop(), test.textWidth(), test.textHeight());
}
