#pragma once

#include "projection/ProjectionContent.h"

#include <QString>
#include <functional>

class ProjectionPort;
class SettingsStore;
class UserMessages;

// What the two text tools (Display Text, Display File) need from the rest of the program while open.
struct TextToolHost {
    std::function<void(bool open)> setTextWindowOpen; // the console's TextWindowOpen
    std::function<bool()> pictureVisible; // the projection window's background picture
    std::function<void(bool visible)> setPictureVisible;
    std::function<void()> showConsole;
};

// The opening and closing both tools share: TextWindowOpen set while open, the background picture hidden
// and put back as it was, the window's place written on closing.
class TextToolSession {
public:
    explicit TextToolSession(TextToolHost host);

    void open();
    // leftTw, topTw: the window's place in twips, kept as "X" and "Y" of "Text Settings".
    void close(SettingsStore& store, int leftTw, int topTw);
    bool isOpen() const { return m_open; }

private:
    TextToolHost m_host;
    bool m_open = false;
    bool m_pictureWasVisible = false;
};

// The Display Text tool: a free title and body projected as kind 7 like any other content.
class DisplayTextTool : public ContentSource {
public:
    // cmdText(0..7), with their classic indexes.
    enum Button {
        ShowText = 0,
        PasteIntoBody = 1,
        EraseAll = 2,
        Close = 3,
        PasteIntoTitle = 4,
        EraseTitle = 5,
        EraseBody = 6,
        BlankScreen = 7,
    };
    // What the window does after a click.
    enum class After { FocusShowText, CloseWindow };

    // takeClipboard: the clipboard's text ("" when empty or unreadable), leaving the clipboard empty.
    DisplayTextTool(ProjectionPort& projection, UserMessages& messages, std::function<QString()> takeClipboard);

    QString title; // txtTitle
    QString body; // txtDisplay

    // Every button first takes the clipboard's text, emptying the clipboard, then does its own work.
    After cmdText_Click(int index);

    // Kind 7: the title and the body, left aligned.
    std::optional<ProjectedText> projectedText(int part, ContentKind kind) const override;

private:
    ProjectionPort& m_projection;
    UserMessages& m_messages;
    std::function<QString()> m_takeClipboard;
};
