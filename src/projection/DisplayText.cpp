/*
 * TextToolSession brackets the life of a text tool's window. open marks TextWindowOpen, remembers
 * whether the background picture was visible, and hides it; close writes the window's place and
 * puts both back. DisplayTextTool runs the Display Text buttons against the projection and answers
 * the dispatcher for kind 7 with its title and body.
 */
#include "projection/DisplayText.h"

#include "base/ErrorReport.h"
#include "base/SettingKeys.h"
#include "base/SettingsStore.h"
#include "projection/ProjectionPort.h"

using namespace Qt::StringLiterals;

TextToolSession::TextToolSession(TextToolHost host)
    : m_host(std::move(host))
{
}

void TextToolSession::open()
{
    // Opening twice does nothing, so the remembered picture state is not overwritten by the hidden
    // one.
    if (m_open)
        return;
    m_open = true;
    if (m_host.setTextWindowOpen)
        m_host.setTextWindowOpen(true);
    // A host without pictureVisible counts as having no picture, and close then leaves the picture
    // hidden.
    m_pictureWasVisible = m_host.pictureVisible && m_host.pictureVisible();
    if (m_host.setPictureVisible)
        m_host.setPictureVisible(false);
}

void TextToolSession::close(SettingsStore& store, int leftTw, int topTw)
{
    if (!m_open)
        return;
    m_open = false;
    Settings::TextToolX.write(store, leftTw);
    Settings::TextToolY.write(store, topTw);
    if (m_host.setTextWindowOpen)
        m_host.setTextWindowOpen(false);
    if (m_host.setPictureVisible)
        m_host.setPictureVisible(m_pictureWasVisible);
    if (m_host.showConsole)
        m_host.showConsole();
}

DisplayTextTool::DisplayTextTool(
    ProjectionPort& projection, UserMessages& messages, std::function<QString()> takeClipboard)
    : m_projection(projection)
    , m_messages(messages)
    , m_takeClipboard(std::move(takeClipboard))
{
}

DisplayTextTool::After DisplayTextTool::cmdText_Click(int index)
{
    // line marks the stage reached, for the error report: 10 while taking the clipboard, 20 during
    // the button's own work.
    int line = 10;
    try {
        QString clipboard;
        try {
            if (m_takeClipboard)
                clipboard = m_takeClipboard();
        } catch (const std::exception&) {
            // A clipboard that cannot be read counts as empty; the click goes on.
            clipboard.clear();
        }
        line = 20;
        switch (index) {
        case ShowText: m_projection.ProjectionChange(0, ContentKind::DisplayText); break;
        case PasteIntoBody:
            // An empty clipboard leaves the field as it was.
            if (!clipboard.isEmpty())
                body = clipboard;
            break;
        case PasteIntoTitle:
            if (!clipboard.isEmpty())
                title = clipboard;
            break;
        case EraseAll:
            body.clear();
            title.clear();
            // Erasing everything also reprojects kind 7, so the screen shows the now empty title
            // and body.
            m_projection.ProjectionChange(0, ContentKind::DisplayText);
            break;
        case EraseTitle: title.clear(); break;
        case EraseBody: body.clear(); break;
        case BlankScreen: m_projection.HideAllText(); break;
        case Close: m_projection.HideAllText(); return After::CloseWindow;
        default: break;
        }
    } catch (const std::exception& error) {
        m_messages.report(u"cmdText_Click"_s, u"forDisplayText"_s, error, line);
    }
    return After::FocusShowText;
}

std::optional<ProjectedText> DisplayTextTool::projectedText(int, ContentKind kind) const
{
    if (kind != ContentKind::DisplayText)
        return std::nullopt;
    return ProjectedText {title, body, 0};
}
