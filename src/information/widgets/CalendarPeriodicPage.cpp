/*
 * Builds the calendar editor's page for periodic events. The operator picks a predefined text,
 * then either a monthly rule (the nth weekday of the month) or a weekly interval, each with a
 * start and an end date. Create has CalendarRules::createPeriodicEvents build the lines, shows
 * them and enables Save. Save passes the held lines to modCalendar::appendPeriodicEvents and emits
 * saved. Reset also runs at the start of Create and after Save, so Save only ever writes lines
 * that were just created; start loads the texts and sets all four pickers to today.
 */
#include "information/widgets/CalendarPeriodicPage.h"

#include "information/CalendarRules.h"
#include "information/modCalendar.h"
#include "ui/AnchorLayout.h"
#include "ui/WidgetHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {
QDateEdit* datePicker(const QString& name, QWidget* parent)
{
    auto* picker = named(new QDateEdit(parent), name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"MM/dd/yyyy"_s);
    // A typed date is taken when the typing ends: the pair's rules applied at each keystroke rewrote the
    // half-typed box.
    picker->setKeyboardTracking(false);
    return picker;
}

// Positions are in twips, with a fixed height of 300.
QLabel* label(const QString& text, QWidget* parent, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    placeTw(l, left, top, width, 300);
    return l;
}

// "starting on" and "and ending on" with their pickers, named name0 and name1, on one row.
std::array<QDateEdit*, 2> datePickers(const QString& name, QWidget* parent, int top)
{
    // The labels sit 45 twips below the row's top, level with the pickers.
    label(u"starting on"_s, parent, 480, top + 45, 1080);
    label(u"and ending on"_s, parent, 3480, top + 45, 1380);
    std::array<QDateEdit*, 2> pair {datePicker(name + u'0', parent), datePicker(name + u'1', parent)};
    placeTw(pair[0], 1560, top, 1800, 375);
    placeTw(pair[1], 4860, top, 1800, 375);
    return pair;
}
} // namespace

CalendarPeriodicPage::CalendarPeriodicPage(
    modCalendar& calendar, UserMessages& messages, TodayFunction today, QWidget* parent)
    : QWidget(parent)
    , m_calendar(calendar)
    , m_messages(messages)
    , m_today(std::move(today))
{
    setObjectName(u"fraPeriodic"_s);
    label(u"Event:"_s, this, 120, 165, 700);
    lstPerRegular = named(new QComboBox(this), u"lstPerRegular"_s);
    placeTw(lstPerRegular, 840, 120, 9525, 375);

    optPeriod[0] = named(new QRadioButton(u"Specific day of the month: the"_s, this), u"optPeriod0"_s);
    placeTw(optPeriod[0], 120, 660, 3000, 330);
    lstNum = named(new QComboBox(this), u"lstNum"_s);
    // The index from 0 to 3 is handed to the rule as the week of the month.
    lstNum->addItems({u"1st"_s, u"2nd"_s, u"3rd"_s, u"4th"_s});
    placeTw(lstNum, 3180, 630, 900, 375);
    lstDay = named(new QComboBox(this), u"lstDay"_s);
    // The index is passed plus 1, so Sunday is 1 and Saturday 7.
    lstDay->addItems(
        {u"Sunday"_s, u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s, u"Saturday"_s});
    placeTw(lstDay, 4140, 630, 1650, 375);
    dtPickDay = datePickers(u"dtPickDay"_s, this, 1080);

    optPeriod[1] = named(new QRadioButton(u"Regular weekly periods: every"_s, this), u"optPeriod1"_s);
    placeTw(optPeriod[1], 120, 1665, 3000, 330);
    lstWeek = named(new QComboBox(this), u"lstWeek"_s);
    // The index from 0 to 3 is handed to the rule when the weekly option is chosen.
    lstWeek->addItems({u"Week"_s, u"Two Weeks"_s, u"Three Weeks"_s, u"Four Weeks"_s});
    placeTw(lstWeek, 3180, 1635, 1650, 375);
    dtPickWeek = datePickers(u"dtPickWeek"_s, this, 2085);

    label(u"New Events:"_s, this, 120, 2610, 2000);
    txtResults = named(new QPlainTextEdit(this), u"txtResults"_s);
    // Read-only: results change only by running Create again.
    txtResults->setReadOnly(true);
    txtResults->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeTw(txtResults, 120, 2910, 4900, 2100);
    QLabel* currentLabel = label(u"Current Events:"_s, this, 5160, 2610, 2000);
    lstCurrent = named(new QListWidget(this), u"lstCurrent"_s);
    lstCurrent->setSortingEnabled(true);
    placeTw(lstCurrent, 5160, 2910, 5205, 2100);

    cmdPeriodCreate = named(new QPushButton(u"&Create"_s, this), u"cmdPeriodCreate"_s);
    cmdPeriodReset = named(new QPushButton(u"&Reset"_s, this), u"cmdPeriodReset"_s);
    cmdPeriodSave = named(new QPushButton(u"&Save"_s, this), u"cmdPeriodSave"_s);
    cmdPeriodDone = named(new QPushButton(u"D&one"_s, this), u"cmdPeriodDone"_s);
    placeTw(cmdPeriodCreate, 120, 5130, 1200, 390);
    placeTw(cmdPeriodReset, 1440, 5130, 1200, 390);
    placeTw(cmdPeriodSave, 2760, 5130, 1200, 390);
    placeTw(cmdPeriodDone, 9165, 5130, 1200, 390);
    // Save starts disabled because nothing has been created yet.
    cmdPeriodSave->setEnabled(false);

    // The two lists share the extra width and take the extra height; the buttons stay at the bottom.
    auto* anchors = new AnchorLayout(this, this);
    // The size in twips that the placements above were laid out for.
    anchors->setClassicSize({Twips::toPixels(10485), Twips::toPixels(5640)});
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w))
            anchors->addLine(w, w == lstPerRegular ? AnchorLayout::Wide : AnchorLayout::Fixed);
        else if (w == txtResults)
            anchors->add(w, {0, 0, 0.5, 1});
        else if (w == lstCurrent)
            anchors->add(w, {0.5, 0, 0.5, 1});
        else if (w == currentLabel)
            anchors->add(w, {0.5, 0, 0, 0});
        else if (w == cmdPeriodDone)
            anchors->add(w, AnchorLayout::Corner);
        else if (qobject_cast<QPushButton*>(w))
            anchors->add(w, AnchorLayout::Below);
        else
            anchors->add(w, AnchorLayout::Fixed);
    }

    // A switch toggles both buttons, so optPeriod_Click runs twice; it only reads which one is
    // checked, so both calls agree.
    for (QRadioButton* option : optPeriod)
        connect(option, &QRadioButton::toggled, this, &CalendarPeriodicPage::optPeriod_Click);
    // The lambdas capture pointers to the member arrays, which live as long as the page.
    for (auto* pair : {&dtPickDay, &dtPickWeek}) {
        connect((*pair)[0], &QDateEdit::dateChanged, this, [this, pair] { pairChanged(*pair, true); });
        connect((*pair)[1], &QDateEdit::dateChanged, this, [this, pair] { pairChanged(*pair, false); });
    }
    connect(cmdPeriodCreate, &QPushButton::clicked, this, &CalendarPeriodicPage::cmdPeriodCreate_Click);
    connect(cmdPeriodReset, &QPushButton::clicked, this, &CalendarPeriodicPage::cmdPeriodReset_Click);
    connect(cmdPeriodSave, &QPushButton::clicked, this, &CalendarPeriodicPage::cmdPeriodSave_Click);
    connect(cmdPeriodDone, &QPushButton::clicked, this, &CalendarPeriodicPage::done);

    // The explicit call sets the enabled states whatever the toggle signal did.
    optPeriod[0]->setChecked(true);
    optPeriod_Click();
}

void CalendarPeriodicPage::start(const QStringList& predefinedTexts)
{
    lstPerRegular->clear();
    lstPerRegular->addItems(predefinedTexts);
    // With no texts nothing is selected, and Create gets an empty event text.
    lstPerRegular->setCurrentIndex(predefinedTexts.isEmpty() ? -1 : 0);
    lstDay->setCurrentIndex(0);
    lstWeek->setCurrentIndex(0);
    lstNum->setCurrentIndex(0);
    // Clears results left from an earlier visit.
    cmdPeriodReset_Click();
    const QDate today = m_today();
    for (QDateEdit* picker : {dtPickDay[0], dtPickDay[1], dtPickWeek[0], dtPickWeek[1]}) {
        // Blocked so that setting each picker does not run pairChanged on a half-updated pair.
        const QSignalBlocker block(picker);
        picker->setDate(today);
    }
}

void CalendarPeriodicPage::optPeriod_Click()
{
    // The monthly controls are enabled only with the first option, the weekly ones only with the
    // second.
    const bool monthly = optPeriod[0]->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> {dtPickDay[0], dtPickDay[1], lstNum, lstDay})
        w->setEnabled(monthly);
    for (QWidget* w : std::initializer_list<QWidget*> {dtPickWeek[0], dtPickWeek[1], lstWeek})
        w->setEnabled(!monthly);
}

void CalendarPeriodicPage::pairChanged(std::array<QDateEdit*, 2>& pair, bool startChanged)
{
    // startChanged tells the rule which date the operator moved, so the other one is the one
    // corrected.
    const auto [start, end] = CalendarRules::adjustDatePair(pair[0]->date(), pair[1]->date(), startChanged, m_today());
    // Blocked so the corrections do not re-enter pairChanged.
    const QSignalBlocker blockStart(pair[0]);
    const QSignalBlocker blockEnd(pair[1]);
    // Only a changed date is written back.
    if (pair[0]->date() != start)
        pair[0]->setDate(start);
    if (pair[1]->date() != end)
        pair[1]->setDate(end);
}

void CalendarPeriodicPage::cmdPeriodCreate_Click()
{
    // Earlier results go first, so a refused rule leaves the page empty with Save disabled.
    cmdPeriodReset_Click();
    const bool monthly = optPeriod[0]->isChecked();
    const auto& pair = monthly ? dtPickDay : dtPickWeek;
    // Monthly uses the week of the month; weekly uses the interval. The weekday is passed either
    // way.
    const int index = monthly ? lstNum->currentIndex() : lstWeek->currentIndex();
    const auto lines = CalendarRules::createPeriodicEvents(monthly, pair[0]->date(), pair[1]->date(), index,
        lstDay->currentIndex() + 1, lstPerRegular->currentText(), m_messages);
    // No list means the rule was refused; focus goes back to the start date.
    if (!lines) {
        pair[0]->setFocus();
        return;
    }
    m_lines = *lines;
    // An empty list shows nothing and leaves Save disabled.
    if (m_lines.isEmpty())
        return;
    txtResults->setPlainText(m_lines.join(u'\n'));
    cmdPeriodSave->setEnabled(true);
}

void CalendarPeriodicPage::cmdPeriodReset_Click()
{
    m_lines.clear();
    txtResults->clear();
    cmdPeriodSave->setEnabled(false);
}

void CalendarPeriodicPage::cmdPeriodSave_Click()
{
    // The lines held since Create are saved, not the text box's contents.
    m_calendar.appendPeriodicEvents(m_lines);
    emit saved();
    // Reset afterwards, so the same lines cannot be saved twice.
    cmdPeriodReset_Click();
}
