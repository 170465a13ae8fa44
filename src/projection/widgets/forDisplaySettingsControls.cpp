// The projector settings dialog's controls and their places.
#include "projection/widgets/forDisplaySettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace DisplaySettingsRules;

namespace {
// Sets the object name and hands back the same pointer, so a control is created, named and stored
// in one expression; indexed controls carry their index in the name, such as "txtInput4".
template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A label in the parent's font, made bold, used for the column and group titles.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A word-wrapped italic label for the explanatory lines under a group.
QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setItalic(true);
    label->setFont(font);
    return label;
}

QListWidget* shortList(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* list = named(new QListWidget(parent), name);
    list->addItems(items);
    // The height is three times the first row's hint plus the top and bottom frame: with 20-pixel
    // rows and a 1-pixel frame that is 62 pixels. Rows past the third are reached by scrolling.
    list->setFixedHeight(list->sizeHintForRow(0) * 3 + 2 * list->frameWidth()); // three whole rows, none cut
    return list;
}
} // namespace

// Creates the field for one index of txtInput, names it "txtInput<index>" and stores it at that
// index, so index must lie in 0..FieldCount-1. A MaxLength of zero or less leaves the line edit's
// own length limit. The dialog filters every field's events in eventFilter.
QLineEdit* forDisplaySettings::numberField(int index, QWidget* parent)
{
    auto* field = named(new QLineEdit(parent), u"txtInput%1"_s.arg(index));
    if (MaxLength(index) > 0)
        field->setMaxLength(MaxLength(index));
    field->setFixedWidth(70);
    field->installEventFilter(this);
    txtInput[std::size_t(index)] = field;
    return field;
}

// The menu bar goes in through setMenuBar so it sits above everything else. fraMain holds the
// three equal-stretch columns, and the position panel is added below it in the same layout but
// starts hidden.
void forDisplaySettings::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 4, 8, 8);
    auto* bar = new QMenuBar(this);
    outer->setMenuBar(bar);
    buildMenu(bar);
    // fraMain must exist before the column builders run, because each builder creates its column
    // with fraMain as parent.
    fraMain = named(new QWidget(this), u"fraMain"_s);
    auto* columns = new QHBoxLayout(fraMain);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(12);
    columns->addWidget(buildScreenColumn(), 1);
    columns->addWidget(buildTextColumn(), 1);
    columns->addWidget(buildWindowColumn(), 1);
    columns->addStretch(0); // room beyond the columns' classic width stays to their right
    outer->addWidget(fraMain);
    // The position panel takes the dialog's place while the position test runs.
    buildPositionPanel();
    outer->addWidget(picControl);
}

void forDisplaySettings::buildMenu(QWidget* bar)
{
    // The caller must pass a QMenuBar; the static_cast does not check it.
    mnuFile = named(static_cast<QMenuBar*>(bar)->addMenu(u"&File"_s), u"mnuFile"_s);
    // Every item has its own access key.
    mnuSave[0] = named(mnuFile->addAction(u"&Save And Close"_s), u"mnuSave0"_s);
    mnuSave[1] = named(mnuFile->addAction(u"A&pply"_s), u"mnuSave1"_s);
    // "Apply" is built like the other items but starts hidden.
    mnuSave[1]->setVisible(false);
    mnuReset = named(mnuFile->addAction(u"&Reset"_s), u"mnuReset"_s);
    mnuAll = named(mnuFile->addAction(u"Reset &All"_s), u"mnuAll"_s);
    mnuCancel = named(mnuFile->addAction(u"&Cancel And Close"_s), u"mnuCancel"_s);
    mnuFile->addSeparator();
    mnuParam = named(mnuFile->addAction(u"Re&fresh Parameters"_s), u"mnuParam"_s);
}

QWidget* forDisplaySettings::buildScreenColumn()
{
    auto* column = new QWidget(fraMain);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString groupTitles[2] = {u"Computer Display Parameters"_s, u"Projector Display Parameters"_s};
    // g = 0 builds the computer group and g = 1 the projector group. Their width and height fields
    // are g*2 and g*2+1, so the computer gets fields 0 and 1 and the projector fields 2 and 3.
    for (int g = 0; g < 2; ++g) {
        // shp(0), shp(1): the red frames of the first run around the two size groups.
        shp[std::size_t(g)] = named(new QFrame(column), u"shp%1"_s.arg(g));
        auto* frame = new QVBoxLayout(shp[std::size_t(g)]);
        frame->setContentsMargins(4, 4, 4, 4);
        frame->addWidget(heading(groupTitles[g], shp[std::size_t(g)]));
        auto* form = new QFormLayout;
        form->addRow(u"Width in pixels:"_s, numberField(g * 2, shp[std::size_t(g)]));
        form->addRow(u"Height in pixels:"_s, numberField(g * 2 + 1, shp[std::size_t(g)]));
        if (g == 1) {
            const QString pads[4]
                = {u"Top of screen pad:"_s, u"Bottom of screen pad:"_s, u"Left screren pad:"_s, u"Right screen pad:"_s};
            // The four pad rows use TopPad+0..3, so the labels' order (top, bottom, left, right)
            // must match the order of the field constants that follow TopPad.
            for (int i = 0; i < 4; ++i)
                form->addRow(pads[i], numberField(TopPad + i, shp[1]));
        }
        frame->addLayout(form);
        layout->addWidget(shp[std::size_t(g)]);
    }
    // The projector's top has a field but no row: it stays hidden and is read and written only by
    // the position test.
    numberField(ProjectorTop, column)->hide();
    cmdTest = named(new QPushButton(u"Test Projector Position Settings"_s, column), u"cmdTest"_s);
    layout->addWidget(cmdTest);

    layout->addWidget(heading(u"Other Settings"_s, column));
    auto* form = new QFormLayout;
    form->addRow(u"Rotation display time:"_s, numberField(DisplayTimeField, column));
    form->addRow(u"Event time span:"_s, numberField(CalendarLimitField, column));
    // The rows are read by position, so each item's index (0 "Nothing" to 4 "Prayers") is what the
    // field means.
    lstAuto = shortList(u"lstAuto"_s, {u"Nothing"_s, u"Message"_s, u"Events"_s, u"Verses"_s, u"Prayers"_s}, column);
    form->addRow(u"On startup show:"_s, lstAuto);
    // The item index equals the delay in minutes: row 2 is "2 Min.".
    lstDelay = shortList(u"lstDelay"_s, {u"0 Min."_s, u"1 Min."_s, u"2 Min."_s, u"3 Min."_s, u"4 Min."_s}, column);
    form->addRow(u"Startup delay:"_s, lstDelay);
    layout->addLayout(form);
    layout->addStretch();
    return column;
}

QWidget* forDisplaySettings::buildTextColumn()
{
    auto* column = new QWidget(fraMain);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(u"Text Settings"_s, column));

    // The group's object name is "fraFont8", not the member's name.
    fraFont = named(new QGroupBox(u" Screen Font "_s, column), u"fraFont8"_s);
    auto* font = new QGridLayout(fraFont);
    cmdFont = named(new QPushButton(u"Set Font"_s, fraFont), u"cmdFont"_s);
    // The colour buttons and swatches take the slot their index names: 8 for the text, 9 for the
    // shadow and 0 for the background. The other slots of cmdColor and picCur stay null.
    cmdColor[8] = named(new QPushButton(u"Set Color"_s, fraFont), u"cmdColor8"_s);
    picCur[8] = named(new QLabel(fraFont), u"picCur8"_s);
    chkItalTitle = named(new QCheckBox(u"Italicize title"_s, fraFont), u"chkItalTitle"_s);
    lblFontName = named(new QLabel(fraFont), u"lblFontName"_s);
    lblFontName->setWordWrap(true);
    font->addWidget(cmdFont, 0, 0);
    font->addWidget(cmdColor[8], 0, 1);
    font->addWidget(picCur[8], 0, 2);
    font->addWidget(chkItalTitle, 1, 0, 1, 3);
    font->addWidget(lblFontName, 2, 0, 1, 3);
    font->addWidget(note(u"Note: The Screen Font is the font used on the projection screen."_s, fraFont), 3, 0, 1, 3);
    layout->addWidget(fraFont);

    chkDropShadow = named(new QCheckBox(u"Text shadow"_s, column), u"chkDropShadow"_s);
    layout->addWidget(chkDropShadow);
    // The shadow's colour and offset sit in their own group, separate from the "Text shadow" check
    // box above it.
    fraShadow = named(new QGroupBox(column), u"fraShadow"_s);
    auto* shadow = new QGridLayout(fraShadow);
    cmdColor[9] = named(new QPushButton(u"Set Color"_s, fraShadow), u"cmdColor9"_s);
    picCur[9] = named(new QLabel(fraShadow), u"picCur9"_s);
    shadow->addWidget(cmdColor[9], 0, 0);
    shadow->addWidget(picCur[9], 0, 1);
    shadow->addWidget(new QLabel(u"Shadow offset:"_s, fraShadow), 1, 0);
    shadow->addWidget(numberField(ShadowOffsetField, fraShadow), 1, 1);
    layout->addWidget(fraShadow);

    const QString tests[2] = {u"Test Projection Screen Appearance With Normal Verse"_s,
        u"Test Projection Screen Appearance With Long Verse"_s};
    // Index 0 is the normal test verse and 1 the long one, matching cmdTestFont_Click, which picks
    // TestVerse for 0 and LongTestVerse otherwise.
    for (int i = 0; i < 2; ++i) {
        cmdTestFont[std::size_t(i)] = named(new QPushButton(tests[i], column), u"cmdTestFont%1"_s.arg(i));
        layout->addWidget(cmdTestFont[std::size_t(i)]);
    }
    cmdBest = named(new QPushButton(u"Best Fit"_s, column), u"cmdBest"_s);
    layout->addWidget(cmdBest);

    // Where the text stands in its area.
    auto* place = new QFormLayout;
    cboAlign = named(new QComboBox(column), u"cboAlign"_s);
    // The item indices are the alignment choices: 0 is left and 1 is centre. The same holds below
    // for top (0) and middle (1).
    cboAlign->addItems({u"Left"_s, u"Center"_s});
    cboVAlign = named(new QComboBox(column), u"cboVAlign"_s);
    cboVAlign->addItems({u"Top"_s, u"Middle"_s});
    place->addRow(u"Text across the screen:"_s, cboAlign);
    place->addRow(u"Text down the screen:"_s, cboVAlign);
    layout->addLayout(place);
    layout->addStretch();
    return column;
}

QWidget* forDisplaySettings::buildWindowColumn()
{
    auto* column = new QWidget(fraMain);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(u"Window Settings"_s, column));
    fraBack = named(new QGroupBox(u" Background Color And Image "_s, column), u"fraBack"_s);
    auto* back = new QGridLayout(fraBack);
    cmdColor[0] = named(new QPushButton(u"Set Color"_s, fraBack), u"cmdColor0"_s);
    picCur[0] = named(new QLabel(fraBack), u"picCur0"_s);
    cmdImport = named(new QPushButton(u"Import Images"_s, fraBack), u"cmdImport"_s);
    cmdBackground = named(new QPushButton(u"Select Image"_s, fraBack), u"cmdBackground"_s);
    cmdClearImage = named(new QPushButton(u"Clear Image"_s, fraBack), u"cmdClearImage"_s);
    back->addWidget(cmdColor[0], 0, 0);
    back->addWidget(picCur[0], 0, 1);
    back->addWidget(cmdImport, 1, 0);
    back->addWidget(cmdBackground, 1, 1);
    back->addWidget(cmdClearImage, 2, 0);
    cboFit = named(new QComboBox(fraBack), u"cboFit"_s);
    // In the order of BackgroundPictures::PictureFit.
    cboFit->addItems(
        {u"Fill the screen (edges cut off)"_s, u"Show it whole (bands beside it)"_s, u"Stretch to the screen"_s});
    back->addWidget(new QLabel(u"Picture:"_s, fraBack), 3, 0);
    back->addWidget(cboFit, 3, 1);
    layout->addWidget(fraBack);
    chkAuto = named(new QCheckBox(u"Auto load background image"_s, column), u"chkAuto"_s);
    chkScreen = named(new QCheckBox(u"Use single monitor for practice"_s, column), u"chkScreen"_s);
    layout->addWidget(chkAuto);
    layout->addWidget(chkScreen);
    chkSideBySide = named(new QCheckBox(u"Two translations side by side"_s, column), u"chkSideBySide"_s);
    layout->addWidget(chkSideBySide);

    layout->addWidget(heading(u"Transition Settings"_s, column));
    chkFade = named(new QCheckBox(u"Fade all"_s, column), u"chkFade"_s);
    chkFadeBlank = named(new QCheckBox(u"Fade transitions only to blank/black"_s, column), u"chkFadeBlank"_s);
    layout->addWidget(chkFade);
    layout->addWidget(chkFadeBlank);
    auto* fades = new QGridLayout;
    cboDelay = named(new QComboBox(column), u"cboDelay"_s);
    cboSteps = named(new QComboBox(column), u"cboSteps"_s);
    fades->addWidget(new QLabel(u"Fade Delay (ms) Between Steps"_s, column), 0, 0);
    fades->addWidget(cboDelay, 0, 1);
    fades->addWidget(note(u"High numbers gives slower fades."_s, column), 1, 0, 1, 2);
    fades->addWidget(new QLabel(u"Acceleration Of Fade Steps"_s, column), 2, 0);
    fades->addWidget(cboSteps, 2, 1);
    fades->addWidget(note(u"Lower numbers give smoother but slower fades."_s, column), 3, 0, 1, 2);
    layout->addLayout(fades);

    // The preview is a widget of its own so the position test can hide it along with fraMain.
    fraPreview = named(new QWidget(column), u"fraPreview"_s);
    auto* preview = new QVBoxLayout(fraPreview);
    preview->setContentsMargins(0, 0, 0, 0);
    lblBackground = named(new QLabel(u"Current Background"_s, fraPreview), u"lblBackground0"_s);
    shpBackground = named(new QFrame(fraPreview), u"shpBackground"_s);
    // The preview is a fixed 240×135, a 16:9 frame. The image label sits in it without a layout,
    // so it is placed by geometry to cover the whole frame.
    shpBackground->setFixedSize(240, 135);
    shpBackground->setAutoFillBackground(true);
    imgBack = named(new QLabel(shpBackground), u"imgBack"_s);
    imgBack->setGeometry(0, 0, 240, 135);
    preview->addWidget(lblBackground);
    preview->addWidget(shpBackground);
    layout->addWidget(fraPreview);
    layout->addStretch();
    return column;
}

// The panel has an opening note, seven rows of four step buttons with a value label each, a second
// note ahead of the pad rows, and the Accept, Discard and Change Colors buttons.
void forDisplaySettings::buildPositionPanel()
{
    picControl = named(new QWidget(this), u"picControl"_s);
    auto* layout = new QVBoxLayout(picControl);
    auto* size = note(u" Overall Monitor Screen Size \nClick the buttons until the outer window just fills the "
                      "monitor screen on the right and bottom edges."_s,
        picControl);
    size->setObjectName(u"txtTest0"_s);
    layout->addWidget(size);
    // Each row names its buttons, the key passed to positionStep, the member that receives the
    // row's label, and whether it uses the pad steps.
    struct Row {
        QString name;
        QString which;
        QLabel** label;
        bool pad;
    };
    const Row rows[] = {
        {u"cmdTopEdge"_s, u"Top"_s, &lblTopEdge, false},
        {u"cmdWidth"_s, u"Width"_s, &lblWidth, false},
        {u"cmdHeight"_s, u"Height"_s, &lblHeight, false},
        {u"cmdLeft"_s, u"Left"_s, &lblLeft, true},
        {u"cmdRight"_s, u"Right"_s, &lblRight, true},
        {u"cmdTop"_s, u"TopPad"_s, &lblTop, true},
        {u"cmdBottom"_s, u"BottomPad"_s, &lblBottom, true},
    };
    for (const Row& row : rows) {
        // The second note goes in just before the cmdLeft row, so it heads the four text-area pad
        // rows.
        if (row.name == u"cmdLeft"_s) {
            auto* area = note(u" Text Area Size \nClick the buttons until the inner window evenly fits inside the "
                              "monitor screen."_s,
                picControl);
            area->setObjectName(u"txtTest1"_s);
            layout->addWidget(area);
        }
        auto* line = new QHBoxLayout;
        // The screen-size rows step by 1 and 10 pixels, the pad rows by 10 and 100.
        const std::array<int, 4> steps = row.pad ? std::array {-100, -10, 10, 100} : std::array {-10, -1, 1, 10};
        for (int i = 0; i < 4; ++i) {
            const int step = steps[std::size_t(i)];
            // Positive steps get a "+" and negative numbers keep their own minus: 10 shows "+10"
            // and -100 shows "-100". Each button's name is the row name plus its position, so
            // "cmdWidth2" is the +1 button.
            auto* button = named(new QPushButton(step > 0 ? u"+%1"_s.arg(step) : QString::number(step), picControl),
                row.name + QString::number(i));
            button->setFixedWidth(48);
            connect(
                button, &QPushButton::clicked, this, [this, which = row.which, step] { positionStep(which, step); });
            line->addWidget(button);
        }
        *row.label = named(new QLabel(picControl), u"lbl"_s + row.name.mid(3));
        line->addWidget(*row.label, 1);
        layout->addLayout(line);
    }
    auto* buttons = new QHBoxLayout;
    const QString captions[3] = {u"Accept"_s, u"Discard"_s, u"Change Colors"_s};
    for (int i = 0; i < 3; ++i) {
        cmdSize[std::size_t(i)] = named(new QPushButton(captions[i], picControl), u"cmdSize%1"_s.arg(i));
        // Index 0 is Accept, 1 Discard and 2 Change Colors, the cases of cmdSize_Click.
        connect(cmdSize[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSize_Click(i); });
        buttons->addWidget(cmdSize[std::size_t(i)]);
    }
    layout->addLayout(buttons);
    layout->addStretch();
    // The panel stays hidden until the position test swaps it in for fraMain.
    picControl->hide();
}
