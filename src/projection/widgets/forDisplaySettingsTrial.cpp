// The projector settings dialog's trials on the projector: the test verses, "Best Fit" and the position test.
#include "projection/widgets/forDisplaySettings.h"

#include "base/SettingsStore.h"
#include "base/Twips.h"
#include "projection/ProjectionContent.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/ScreenSettings.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/forProjection.h"
#include "projection/widgets/forTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace DisplaySettingsRules;

void forDisplaySettings::cmdTestFont_Click(int index)
{
    ScreenSettings& s = m_ctx.settings;
    const Panel panel = m_ctx.activePanel ? m_ctx.activePanel() : Panel::Information;
    const bool textWindow = m_ctx.textWindowOpen && m_ctx.textWindowOpen();
    // Scripture's layout: no song numbers and no song clean-up.
    if (m_ctx.setActivePanel)
        m_ctx.setActivePanel(Panel::Scripture);
    if (m_ctx.setTextWindowOpen)
        m_ctx.setTextWindowOpen(false);
    s.BottomOffset = FieldNumber(txtInput[BottomPad]->text());
    s.TopOffset = FieldNumber(txtInput[TopPad]->text());
    s.RightOffset = FieldNumber(txtInput[RightPad]->text());
    s.LeftOffset = FieldNumber(txtInput[LeftPad]->text());
    // A rebuilt window takes the pads and the font; the rebuild reads the stored picture setting, which
    // stays on while the dialog is open.
    m_ctx.screens.RestartProjectionScreen(false);
    s.AutoLoadImage = true;
    m_projectionReloaded = true;
    m_ctx.dispatcher.ProjectionChange(0, index == 0 ? ContentKind::TestVerse : ContentKind::LongTestVerse);
    if (m_ctx.setActivePanel)
        m_ctx.setActivePanel(panel);
    if (m_ctx.setTextWindowOpen)
        m_ctx.setTextWindowOpen(textWindow);
}

// The largest size, at most 100 points, at which the long verse and its title fill the text area with these
// pads: found by measuring whole sizes with the title's line at each size, so the verse reaches down as far
// as it can (a fit from 100 points measured the title's line at 100 and left room below).
void forDisplaySettings::cmdBest_Click()
{
    ScreenSettings& s = m_ctx.settings;
    cmdTestFont_Click(1); // the projection rebuilt with the pads and font of the dialog
    forProjection* projection = m_ctx.screens.projection();
    if (!projection)
        return;
    const double base = projection->layout().BestFitSize(TypographicQuotes(TestVerseSource::LongTitle),
        TypographicQuotes(TestVerseSource::LongVerse), BestFitLargest / s.SizeDivisor());
    s.ProjectionFont.Size = base * s.SizeDivisor();
    s.SaveFontSize(m_ctx.store);
    cmdTestFont_Click(1);
}

void forDisplaySettings::cmdTest_Click()
{
    const ScreenSettings& s = m_ctx.settings;
    m_ctx.screens.setProjectionVisible(false);
    mnuFile->setEnabled(false);
    fraPreview->hide();
    fraMain->hide();
    picControl->show();
    placeDialog(TestWidthTw);

    m_position.top = FieldNumber(txtInput[ProjectorTop]->text());
    m_position.width = FieldNumber(txtInput[ProjectorWidth]->text());
    m_position.height = FieldNumber(txtInput[ProjectorHeight]->text());
    m_position.leftPad = s.LeftOffset;
    m_position.rightPad = s.RightOffset;
    m_position.topPad = s.TopOffset;
    m_position.bottomPad = s.BottomOffset;
    m_position.darkBlue = true;
    delete m_test;
    m_test = new forTest(s.ComputerScreen.W);
    m_ctx.screens.followProjector(m_test, [dialog = QPointer<forDisplaySettings>(this)] {
        if (dialog && dialog->m_test)
            dialog->m_test->place(dialog->m_position);
        return true;
    });
    m_test->place(m_position);
    showPositionLabels();
    m_test->show();
}

void forDisplaySettings::showPositionLabels()
{
    lblHeight->setText(u"Height: "_s + QString::number(m_position.height));
    lblWidth->setText(u"Width: "_s + QString::number(m_position.width));
    lblLeft->setText(u"Left Screen Pad: "_s + QString::number(m_position.leftPad));
    lblRight->setText(u"Right Screen Pad: "_s + QString::number(m_position.rightPad));
    lblTop->setText(u"Top Screen Pad: "_s + QString::number(m_position.topPad));
    lblBottom->setText(u"Bottom Screen Pad: "_s + QString::number(m_position.bottomPad));
    lblTopEdge->setText(u"Top: "_s + QString::number(m_position.top));
}

void forDisplaySettings::positionStep(const QString& which, int step)
{
    PositionTest& p = m_position;
    if (which == u"Top"_s)
        p.top += step;
    else if (which == u"Width"_s)
        p.width += step;
    else if (which == u"Height"_s)
        p.height += step;
    else if (which == u"Left"_s)
        p.leftPad += step;
    else if (which == u"Right"_s)
        p.rightPad += step;
    else if (which == u"TopPad"_s)
        p.topPad += step;
    else if (which == u"BottomPad"_s)
        p.bottomPad += step;
    p.Test();
    // The pads take effect at once; the fields keep their numbers until "Accept".
    ScreenSettings& s = m_ctx.settings;
    s.LeftOffset = p.leftPad;
    s.RightOffset = p.rightPad;
    s.TopOffset = p.topPad;
    s.BottomOffset = p.bottomPad;
    if (m_test)
        m_test->place(p);
    showPositionLabels();
}

void forDisplaySettings::cmdSize_Click(int index)
{
    switch (index) {
    case 0: {
        txtInput[ProjectorTop]->setText(QString::number(m_position.top));
        txtInput[ProjectorWidth]->setText(QString::number(m_position.width));
        txtInput[ProjectorHeight]->setText(QString::number(m_position.height));
        txtInput[TopPad]->setText(QString::number(m_position.topPad));
        txtInput[BottomPad]->setText(QString::number(m_position.bottomPad));
        txtInput[LeftPad]->setText(QString::number(m_position.leftPad));
        txtInput[RightPad]->setText(QString::number(m_position.rightPad));
        ScreenRect& projector = m_ctx.settings.ProjectorScreen;
        projector.Y = m_position.top;
        projector.H = m_position.height;
        projector.W = m_position.width;
        m_ctx.state.ProjectionRestartPending = true;
        m_ctx.screens.moveToProjector();
        endPositionTest();
        break;
    }
    case 1: endPositionTest(); break;
    case 2:
        m_position.darkBlue = !m_position.darkBlue;
        if (m_test)
            m_test->place(m_position);
        break;
    default: break;
    }
}

void forDisplaySettings::endPositionTest()
{
    picControl->hide();
    m_ctx.screens.setProjectionVisible(true);
    delete m_test;
    fraMain->show();
    fraPreview->show();
    placeDialog(WidthTw);
    mnuFile->setEnabled(true);
}
