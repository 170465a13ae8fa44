/*
 * Builds two console panels that have no behaviour of their own yet. The scripture panel has book,
 * chapter and verse lists, a reading area and a quick-select row; the information panel has a
 * message area and its buttons. Every child gets an object name and a fixed place through placeTw.
 * Several controls share one rectangle with all but one starting hidden, so the console later
 * switches between them by showing and hiding.
 */
#include "console/widgets/PlaceholderPanels.h"

#include "console/widgets/ConsoleParts.h"
#include "ui/ThemedButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

// Sets the object name and hands the same widget back, so creating, naming and assigning fit in
// one expression.
template <typename T> T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// Every heading gets the same height of 240; only its left, top and width vary.
QLabel* heading(QWidget* parent, const QString& name, const QString& caption, int l, int t, int w)
{
    auto* label = named(new QLabel(caption, parent), name);
    placeTw(label, l, t, w, 240);
    return label;
}

} // namespace

ScripturePlaceholder::ScripturePlaceholder(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"picView1"_s);
    setAutoFillBackground(true);
    shpScripture = new ConsoleShape(u"shpScripture"_s, this);
    placeTw(shpScripture, 60, 60, 4125, 3960);
    heading(this, u"lblBibleBookHead"_s, u"Book"_s, 120, 120, 1900);
    heading(this, u"lblBibleChapterHead"_s, u"Chap."_s, 2100, 120, 950);
    heading(this, u"lblBibleVerseHead"_s, u"Verse"_s, 3130, 120, 1000);
    lstBook = named(new QListWidget(this), u"lstBook"_s);
    placeTw(lstBook, 120, 360, 1900, 3600);
    lstChap = named(new QListWidget(this), u"lstChap"_s);
    placeTw(lstChap, 2100, 360, 950, 3600);
    lstVerse = named(new QListWidget(this), u"lstVerse"_s);
    placeTw(lstVerse, 3130, 360, 1000, 3600);

    heading(this, u"lblBibleScriptureHead"_s, u"Verse"_s, 120, 4110, 2000);
    txtVerse = named(new QPlainTextEdit(this), u"txtVerse"_s);
    // Read-only: verse text is shown here, not edited.
    txtVerse->setReadOnly(true);
    placeTw(txtVerse, 120, 4350, 4010, 1380);
    // lstCross and lstCrossExit lie inside txtVerse's area (same top and height) and start hidden,
    // so the verse text shows until the console swaps them in.
    lstCross = named(new QListWidget(this), u"lstCross"_s);
    placeTw(lstCross, 120, 4350, 2900, 1380);
    lstCross->hide();
    lstCrossExit = named(new QListWidget(this), u"lstCrossExit"_s);
    placeTw(lstCrossExit, 3060, 4350, 1070, 1380);
    lstCrossExit->hide();

    auto* quick = heading(this, u"lblVerseSearchQuick"_s, u"Scripture &Quick Select (B C V):"_s, 120, 5820, 3700);
    txtInput = named(new QLineEdit(this), u"txtInput"_s);
    placeTw(txtInput, 120, 6080, 2280, 360);
    // The & before Q in the heading makes Alt+Q move focus to the input box.
    quick->setBuddy(txtInput);
    cmdSHelp = named(new ThemedButton(u"?"_s, this), u"cmdSHelp"_s);
    placeTw(cmdSHelp, 3830, 5790, 300, 270);
    // The two scroll buttons flank Show on one row: < at 2460, Show at 2920, > at 3710.
    cmdScroll[0] = named(new ThemedButton(u"<"_s, this), u"cmdScroll0"_s);
    placeTw(cmdScroll[0], 2460, 6080, 420, 360);
    cmdUpdate = named(new ThemedButton(u"Show"_s, this), u"cmdUpdate"_s);
    placeTw(cmdUpdate, 2920, 6080, 750, 360);
    cmdScroll[1] = named(new ThemedButton(u">"_s, this), u"cmdScroll1"_s);
    placeTw(cmdScroll[1], 3710, 6080, 420, 360);
}

InformationPlaceholder::InformationPlaceholder(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"picView2"_s);
    setAutoFillBackground(true);
    txtMessage = named(new QPlainTextEdit(this), u"txtMessage"_s);
    placeTw(txtMessage, 120, 100, 4010, 1330);
    txtPrayers = named(new QPlainTextEdit(this), u"txtPrayers"_s);
    // txtPrayers and lstEvents take txtMessage's exact rectangle and start hidden, so only the
    // message box is visible at first.
    placeTw(txtPrayers, 120, 100, 4010, 1330);
    txtPrayers->hide();
    lstEvents = named(new QListWidget(this), u"lstEvents"_s);
    placeTw(lstEvents, 120, 100, 4010, 1330);
    lstEvents->hide();
    cmdShowMessage = named(new ThemedButton(u"Show &Message"_s, this), u"cmdShowMessage"_s);
    cmdShowEvents = named(new ThemedButton(u"Show &Events"_s, this), u"cmdShowEvents"_s);
    cmdShowVerses = named(new ThemedButton(u"Show &Verses"_s, this), u"cmdShowVerses"_s);
    cmdShowPrayers = named(new ThemedButton(u"Show Pra&yers"_s, this), u"cmdShowPrayers"_s);
    // All four Show buttons share one place; only Show Message stays visible, and the console
    // reveals the one it needs.
    for (ThemedButton* b : {cmdShowMessage, cmdShowEvents, cmdShowVerses, cmdShowPrayers})
        placeTw(b, 120, 1530, 1700, 375);
    cmdShowEvents->hide();
    cmdShowVerses->hide();
    cmdShowPrayers->hide();
    cmdHold = named(new ThemedButton(u"Pa&use"_s, this), u"cmdHold"_s);
    placeTw(cmdHold, 1900, 1530, 1080, 375);
    cmdSkip = named(new ThemedButton(u"S&kip"_s, this), u"cmdSkip"_s);
    placeTw(cmdSkip, 3050, 1530, 1080, 375);
}
