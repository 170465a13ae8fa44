/*
 * Builds the preview frame's samples at fixed positions and tags each clickable one with the
 * colour number it shows. A click on a tagged sample becomes colorClicked. Buttons report through
 * their clicked signal, and other samples through this object's event filter, which reads the
 * "colorNumber" property. A left press on the frame itself reports FormColor. paint() colours
 * every sample from an InterfaceColors indexed by the same numbers.
 */
#include "console/widgets/InterfacePreview.h"

#include "ui/ThemedButton.h"
#include "ui/WidgetHelpers.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace {

using namespace InterfaceColor;

// Text and background of one sample; frames and labels use the window roles, boxes the text roles.
void paintSample(QWidget* w, int vbText, int vbBack)
{
    // Both the window and the text roles get the pair, so frames, labels and line edits all pick
    // it up; auto-fill makes the background colour show.
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, vbColor(vbText));
    pal.setColor(QPalette::Text, vbColor(vbText));
    pal.setColor(QPalette::Window, vbColor(vbBack));
    pal.setColor(QPalette::Base, vbColor(vbBack));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A read-only box without focus, which only serves as a sample and a click target.
QLineEdit* sampleBox(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = named(new QLineEdit(text, parent), name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

} // namespace

InterfacePreview::InterfacePreview(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"picForm"_s);
    setFrameShape(QFrame::Box);
    // The size is fixed because every child below is placed at absolute coordinates.
    setFixedSize(404, 178);
    setCursor(Qt::PointingHandCursor);

    const QStringList special {u"Blank Screen"_s, u"Black Screen"_s, u"Cross Reference"_s, u"Information"_s};
    // Indices 2 to 5 are the special buttons in one row at x = 6 + (i − 2) × 99, that is at x 6,
    // 105, 204 and 303, each 95 wide. special[i − 2] labels index 2 "Blank Screen".
    for (int i = 2; i < 6; ++i) {
        cmdButton[size_t(i)] = named(new ThemedButton(special[i - 2], this), u"cmdButton"_s + QString::number(i));
        cmdButton[size_t(i)]->setGeometry(6 + (i - 2) * 99, 6, 95, 24);
    }
    cmdTab[0] = named(new ThemedButton(u"Active"_s, this), u"cmdActiveTab"_s);
    cmdTab[1] = named(new ThemedButton(u"Inactive"_s, this), u"cmdInactiveTab"_s);
    // The tabs sit at x 6 and 204, directly above the panels that buildPanel() places at the same
    // x.
    for (int side = 0; side < 2; ++side) {
        cmdTab[size_t(side)]->setGeometry(6 + side * 198, 38, 90, 22);
        buildPanel(side);
    }

    // Each sample opens the chooser of the colour it shows; the blank and black samples their text colour.
    const std::pair<QWidget*, int> samples[]
        = {{cmdTab[0], ActiveColor}, {cmdTab[1], InactiveColor}, {cmdCurrent[0], ActiveButton},
            {cmdPlayed[0], InactiveButton}, {lblHeading[0], ActiveColorText}, {lblHeading[1], InactiveColorText},
            {txtSample[0], TextColor}, {txtSample[1], TextBackgroundColor}, {cmdButton[0], ButtonBackgroundColor},
            {cmdButton[2], BlankButtonForegroundColor}, {cmdButton[3], BlackButtonForegroundColor},
            {cmdButton[4], CrossReferenceButtonBackgroundColor}, {cmdButton[5], InfoButtonsBackgroundColor}};
    // The samples list reads the panel members, so it must follow the loop that builds them. Only
    // these thirteen widgets get a colour number; the search and typing boxes and the inactive
    // side's Current, Played and push buttons get none.
    for (const auto& [sample, n] : samples)
        clicks(sample, n);
}

void InterfacePreview::buildPanel(int side)
{
    const bool active = side == 0;
    const QString n = QString::number(side);
    auto* panel = named(new QFrame(this), active ? u"picActive"_s : u"picInActive"_s);
    // Side 0 is placed at x 6 and side 1 at x 204, both at y 60 under their tabs.
    panel->setGeometry(6 + side * 198, 60, 194, 112);
    picPanel[size_t(side)] = panel;
    lblHeading[size_t(side)] = named(new QLabel(u"Headings"_s, panel), active ? u"lblActive"_s : u"lblInactive"_s);
    lblHeading[size_t(side)]->setGeometry(8, 4, 120, 18);
    cmdCurrent[size_t(side)] = named(new ThemedButton(u"Current"_s, panel), u"cmdCurrent"_s + n);
    cmdCurrent[size_t(side)]->setGeometry(8, 24, 86, 22);
    cmdPlayed[size_t(side)] = named(new ThemedButton(u"Played"_s, panel), u"cmdPlayed"_s + n);
    cmdPlayed[size_t(side)]->setGeometry(100, 24, 86, 22);
    cmdButton[size_t(side)]
        = named(new ThemedButton(active ? u"Active Button"_s : u"Inactive Button"_s, panel), u"cmdButton"_s + n);
    cmdButton[size_t(side)]->setGeometry(8, 52, 178, 22);
    // The sample push buttons are never pressed for real.
    cmdButton[size_t(side)]->setEnabled(false);
    txtSample[size_t(side)] = sampleBox(u"txtSample"_s + n, u"Text"_s, panel);
    txtSample[size_t(side)]->setGeometry(8, 82, 56, 22);
    txtSearch[size_t(side)] = sampleBox(u"txtSearch"_s + n, u"Search"_s, panel);
    txtSearch[size_t(side)]->setGeometry(69, 82, 56, 22);
    txtType[size_t(side)] = sampleBox(u"txtType"_s + n, u"Typing"_s, panel);
    txtType[size_t(side)]->setGeometry(130, 82, 56, 22);
    // On the inactive side, the Current and Played buttons are disabled as well.
    if (!active) {
        cmdCurrent[size_t(side)]->setEnabled(false);
        cmdPlayed[size_t(side)]->setEnabled(false);
    }
}

void InterfacePreview::clicks(QWidget* sample, int n)
{
    // The event filter finds a sample's number through this property.
    sample->setProperty("colorNumber", n);
    if (auto* button = qobject_cast<ThemedButton*>(sample))
        connect(button, &ThemedButton::clicked, this, [this, n] { emit colorClicked(n); });
    else
        sample->installEventFilter(this);
}

bool InterfacePreview::eventFilter(QObject* watched, QEvent* event)
{
    // A press on a tagged widget is consumed so the widget does not act on it; presses on untagged
    // widgets and other events pass on.
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant n = watched->property("colorNumber");
        if (n.isValid()) {
            emit colorClicked(n.toInt());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void InterfacePreview::mousePressEvent(QMouseEvent* event)
{
    // The bare form between the samples shows the form colour.
    if (event->button() == Qt::LeftButton)
        emit colorClicked(FormColor);
}

void InterfacePreview::paint(const InterfaceColors& c)
{
    // The frame itself shows the active heading text colour on the form colour.
    paintSample(this, c[ActiveColorText], c[FormColor]);
    for (int side = 0; side < 2; ++side) {
        const size_t s = size_t(side);
        const int back = side == 0 ? c[ActiveColor] : c[InactiveColor];
        const int text = side == 0 ? c[ActiveColorText] : c[InactiveColorText];
        paintSample(picPanel[s], text, back);
        paintSample(lblHeading[s], text, back);
        // After paintSample, the heading draws no background of its own, so the panel shows
        // through behind its text.
        lblHeading[s]->setAutoFillBackground(false);
        cmdTab[s]->setColors(back, text);
        // The Current and Played samples use the active-button and inactive-button colours on both
        // sides alike.
        cmdCurrent[s]->setColors(c[ActiveButton], c[ActiveButtonText]);
        cmdPlayed[s]->setColors(c[InactiveButton], c[InactiveButtonText]);
        cmdButton[s]->setColors(c[ButtonBackgroundColor], c[ButtonTextColor]);
        paintSample(txtSample[s], c[TextColor], c[TextBackgroundColor]);
        paintSample(txtSearch[s], c[SearchForegroundColor], c[SearchBackgroundColor]);
        paintSample(txtType[s], c[TypingColor], c[TypingBackgroundColor]);
    }
    // The four special buttons are painted once, outside the loop over the sides.
    cmdButton[2]->setColors(c[BlankButtonBackgroundColor], c[BlankButtonForegroundColor]);
    cmdButton[3]->setColors(c[BlackButtonBackgroundColor], c[BlackButtonForegroundColor]);
    cmdButton[4]->setColors(c[CrossReferenceButtonBackgroundColor], c[CrossReferenceButtonText]);
    cmdButton[5]->setColors(c[InfoButtonsBackgroundColor], c[InfoButtonsText]);
}
