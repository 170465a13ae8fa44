#pragma once

#include "projection/ProjectionContent.h"

#include <QString>

constexpr Panel nextPanel(Panel panel)
{
    return Panel((int(panel) + 1) % PanelCount);
}
constexpr Panel previousPanel(Panel panel)
{
    return Panel((int(panel) + PanelCount - 1) % PanelCount);
}

// What a key pressed anywhere on the console does before the focused control sees it.
struct FormKeyAction {
    // The service order: open it, step through it, add the song or verse of the panel to it.
    enum Kind {
        None,
        NextPanel,
        PreviousPanel,
        ShowVerse,
        ShowChorus,
        ServiceOrder,
        ServiceNext,
        ServicePrevious,
        AddToService
    };
    Kind kind = None;
    int part = 0; // verse or chorus number for ShowVerse / ShowChorus
    bool consumed() const { return kind != None; }
    friend bool operator==(const FormKeyAction&, const FormKeyAction&) = default;
};

struct FormKeyInput {
    int key = 0; // Qt::Key
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool keypad = false; // digits of the number pad carry no verse or chorus
    Panel activePanel = Panel::Song;
    int verseCount = 0; // of the song shown
    int chorusCount = 0;
    bool serviceOpen = false; // the Service Order window is open: Page Down and Page Up step through it
};

// Ctrl+Tab / Ctrl+Shift+Tab switch panels; on the song panel Alt+digit shows a verse and Ctrl+digit a
// chorus when the song has that many. Alt+O opens the service order; while it is open Page Down and Page Up
// step through it; Insert adds the song or verse of the song or scripture panel to it.
FormKeyAction routeFormKey(const FormKeyInput& input);

// The invisible buttons behind Alt+N, Alt+P and Alt+S hand their press on to the active panel.
enum class ExtraRoute { None, Cycle, ScrollNext, ScrollPrevious, Update };
ExtraRoute routeExtraButton(int index, Panel activePanel);

// Which kind of console colour a named control takes. The console's controls are told apart by
// their names, as the colour rules are written in terms of names.
enum class HeadingOwner { None, Song, Scripture };
// A label or shape that belongs to a panel's headings ("lblSearch", "lblSong…", "shpSong…", "linSong…";
// "lblBible…", "lblVerseSearch…", "shpScripture…").
HeadingOwner headingOwner(const QString& objectName);
// True when the heading takes the active text colour with that panel active.
bool headingIsActive(const QString& objectName, Panel activePanel);

// Colour numbers (text, background) of a text, list or combo box.
struct ColorPair {
    int text;
    int background;
    friend bool operator==(const ColorPair&, const ColorPair&) = default;
};
ColorPair textBoxColors(const QString& objectName);
// Colour numbers of a push button other than the tab buttons.
ColorPair pushButtonColors(const QString& objectName);
// True for the tab buttons: they take the tab shape and the panel colours.
bool isTabButton(const QString& objectName);
