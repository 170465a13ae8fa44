/*
 * Pure routing helpers for the console: routeFormKey turns one key press plus the console's state
 * into a single action, routeExtraButton maps the hidden Alt buttons to a panel action, and the
 * heading and colour helpers choose a control's role and colour numbers from its object name
 * alone. None of them touches a widget or keeps state, so the caller passes in everything they
 * need and acts on the result.
 */
#include "console/ConsoleKeys.h"

#include "console/InterfaceColors.h"

#include <Qt>

using namespace Qt::StringLiterals;

FormKeyAction routeFormKey(const FormKeyInput& in)
{
    const bool tab = in.key == Qt::Key_Tab || in.key == Qt::Key_Backtab;
    // Qt::Key_1 to Qt::Key_9 are consecutive codes, so only 1 to 9 count and key minus Key_0 gives
    // the digit; number-pad digits never select a part.
    const bool digit = in.key >= Qt::Key_1 && in.key <= Qt::Key_9 && !in.keypad;
    // Example: Alt+3 has key Qt::Key_3, so n = 3; for any other key n stays 0 and is not used.
    const int n = digit ? in.key - Qt::Key_0 : 0;
    const bool plain = !in.ctrl && !in.shift && !in.alt;

    // Page keys are taken only with no modifier and the service order open; otherwise they fall
    // through to the focused control.
    if (plain && in.serviceOpen && (in.key == Qt::Key_PageDown || in.key == Qt::Key_PageUp))
        return {in.key == Qt::Key_PageDown ? FormKeyAction::ServiceNext : FormKeyAction::ServicePrevious, 0};
    // Insert is not taken from the number pad or on the information panel.
    if (plain && in.key == Qt::Key_Insert && !in.keypad && in.activePanel != Panel::Information)
        return {FormKeyAction::AddToService, 0};

    // Each branch needs its exact modifier set, so Ctrl+Alt+digit, for instance, matches none and
    // returns None.
    if (in.ctrl && !in.shift && !in.alt) {
        if (tab)
            return {FormKeyAction::NextPanel, 0};
        // A digit above the chorus count is not consumed: with chorusCount 2, Ctrl+3 returns None
        // and passes on.
        if (in.activePanel == Panel::Song && digit && n <= in.chorusCount)
            return {FormKeyAction::ShowChorus, n};
    } else if (in.ctrl && in.shift && !in.alt) {
        if (tab)
            return {FormKeyAction::PreviousPanel, 0};
    } else if (in.alt && !in.shift && !in.ctrl) {
        if (in.activePanel == Panel::Song && digit && n <= in.verseCount)
            return {FormKeyAction::ShowVerse, n};
        // Alt+O works on every panel; it cannot clash with the verse test above because O is no
        // digit.
        if (in.key == Qt::Key_O)
            return {FormKeyAction::ServiceOrder, 0};
    }
    // Kind None and part 0, so consumed() is false and the key goes on to the focused control.
    return {};
}

ExtraRoute routeExtraButton(int index, Panel activePanel)
{
    // Index 1 acts on the song and scripture panels, 2 and 3 only on scripture; any other index or
    // panel gives None.
    switch (index) {
    case 1:
        if (activePanel == Panel::Song)
            return ExtraRoute::Cycle;
        if (activePanel == Panel::Scripture)
            return ExtraRoute::ScrollNext;
        break;
    case 2:
        if (activePanel == Panel::Scripture)
            return ExtraRoute::ScrollPrevious;
        break;
    case 3:
        if (activePanel == Panel::Scripture)
            return ExtraRoute::Update;
        break;
    }
    return ExtraRoute::None;
}

HeadingOwner headingOwner(const QString& name)
{
    // "lblSearch" must match whole while the others are prefixes; all comparisons are
    // case-sensitive.
    if (name == u"lblSearch"_s || name.startsWith(u"lblSong"_s) || name.startsWith(u"shpSong"_s)
        || name.startsWith(u"linSong"_s))
        return HeadingOwner::Song;
    if (name.startsWith(u"lblBible"_s) || name.startsWith(u"lblVerseSearch"_s) || name.startsWith(u"shpScripture"_s))
        return HeadingOwner::Scripture;
    return HeadingOwner::None;
}

bool headingIsActive(const QString& name, Panel activePanel)
{
    const HeadingOwner owner = headingOwner(name);
    // A name with owner None is never active, whatever panel is active.
    return (owner == HeadingOwner::Song && activePanel == Panel::Song)
        || (owner == HeadingOwner::Scripture && activePanel == Panel::Scripture);
}

ColorPair textBoxColors(const QString& name)
{
    using namespace InterfaceColor;
    // Exact, case-sensitive names; any other name takes the plain text colours.
    if (name == u"txtVerse"_s || name == u"lstSearch"_s)
        return {SearchForegroundColor, SearchBackgroundColor};
    if (name == u"txtSearch"_s || name == u"txtInput"_s || name == u"txtKey"_s || name == u"txtMessage"_s
        || name == u"txtPrayers"_s)
        return {TypingColor, TypingBackgroundColor};
    if (name == u"lstCrossExit"_s)
        return {CrossReferenceButtonText, CrossReferenceButtonBackgroundColor};
    return {TextColor, TextBackgroundColor};
}

ColorPair pushButtonColors(const QString& name)
{
    using namespace InterfaceColor;
    if (name == u"cmdKeyHelp"_s || name == u"cmdMenu"_s || name == u"cmdSHelp"_s)
        return {InfoButtonsText, InfoButtonsBackgroundColor};
    return {ButtonTextColor, ButtonBackgroundColor};
}

bool isTabButton(const QString& name)
{
    // "Tab" may stand anywhere in the name, compared case-sensitively.
    return name.contains(u"Tab"_s);
}
