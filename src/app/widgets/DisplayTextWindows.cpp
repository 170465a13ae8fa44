/*
 * Opens the Display Text and Display File windows from the console's menu, creating each window
 * once and keeping it in a guarded pointer until it closes. Both windows get a TextToolHost whose
 * callbacks set the console's text-window state, hide or restore the projection's background
 * picture, and bring the console back. The text window's tool is registered with the dispatcher as
 * a content source and removed when the window is destroyed. showText fills that window without
 * showing it and projects it through the nested Projection. The file window's output follows the
 * projector screen.
 */
#include "app/widgets/DisplayTextWindows.h"

#include "console/widgets/MainMenu.h"
#include "console/widgets/forControl.h"
#include "projection/ProjectionDispatcher.h"
#include "projection/widgets/ProjectionScreens.h"
#include "projection/widgets/forCover.h"
#include "projection/widgets/forDisplayFile.h"
#include "projection/widgets/forFileInput.h"
#include "projection/widgets/forProjection.h"
#include "projection/widgets/forTextInput.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

DisplayTextWindows::DisplayTextWindows(forControl& console, Services services)
    : QObject(&console)
    , m_console(console)
    , m_s(std::move(services))
{
    MainMenuActions& actions = console.mainMenu()->actions();
    actions.displayText = [this] { openDisplayText(); };
    actions.displayFile = [this] { openDisplayFile(); };
    // refreshEnabled runs after both callbacks are assigned, so the menu reflects them.
    console.mainMenu()->refreshEnabled();
}

DisplayTextWindows::~DisplayTextWindows()
{
    // Windows still open are deleted here. A window that has already closed has nulled its
    // QPointer, and deleting null does nothing.
    delete m_text;
    delete m_file;
}

void DisplayTextWindows::Projection::HideAllText()
{
    DispatcherProjection::HideAllText();
    // After the dispatcher's own HideAllText, the projection window, when there is one, is
    // repainted so the emptied labels disappear at once.
    if (forProjection* window = m_owner.m_s.projection().projection())
        window->update();
}

TextToolHost DisplayTextWindows::host()
{
    TextToolHost host;
    host.setTextWindowOpen = [this](bool open) { m_console.setTextWindowOpen(open); };
    host.pictureVisible = [this] {
        forProjection* window = m_s.projection().projection();
        // With no projection window, the picture counts as not visible.
        return window && window->layout().picture.imageVisible;
    };
    host.setPictureVisible = [this](bool visible) {
        ProjectionScreens& screens = m_s.projection();
        forProjection* window = screens.projection();
        if (!window)
            return;
        window->layout().picture.imageVisible = visible;
        window->update();
        // The cover keeps the picture the next fade starts from.
        if (screens.cover())
            screens.cover()->SaveCurrentScreen();
    };
    host.showConsole = [this] {
        m_console.show();
        m_console.raise();
        m_console.activateWindow();
    };
    return host;
}

void DisplayTextWindows::place(QWidget* window)
{
    // Each window is deleted when closed, so its QPointer turns null and the next open creates a
    // fresh one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->move(m_console.pos());
    window->show();
    window->raise();
    window->activateWindow();
}

forTextInput& DisplayTextWindows::ensureTextWindow()
{
    if (!m_text) {
        m_text = new forTextInput(m_projection, m_s.settings, m_s.messages, host());
        m_text->setAttribute(Qt::WA_DeleteOnClose);
        // The source pointer is captured by value because the tool dies with the window. The
        // destroyed handler removes it from the dispatcher, so the dispatcher does not keep a
        // source past its window.
        const ContentSource* source = &m_text->tool();
        m_s.dispatcher.addSource(source);
        connect(m_text, &QObject::destroyed, this, [this, source] { m_s.dispatcher.removeSource(source); });
    }
    return *m_text;
}

void DisplayTextWindows::openDisplayText()
{
    // Form_Load runs only for a new or hidden window; a window already on screen is only brought
    // forward.
    const bool opening = !m_text || !m_text->isVisible();
    forTextInput& window = ensureTextWindow();
    if (opening)
        window.Form_Load();
    place(&window);
}

void DisplayTextWindows::showText(const QString& title, const QString& body)
{
    forTextInput& window = ensureTextWindow();
    window.setText(title, body);
    // The text goes to the projection at once through the nested Projection, whether or not the
    // window is visible.
    m_projection.ProjectionChange(0, ContentKind::DisplayText);
}

void DisplayTextWindows::openDisplayFile()
{
    // The window is created and loaded once per lifetime. The projector callback refits the output
    // and reports whether a file is loaded.
    if (!m_file) {
        m_file = new forFileInput(m_s.screens, m_s.settings, host());
        forDisplayFile* output = m_file->output();
        m_s.projection().followProjector(output, [output] {
            output->fitToProjector();
            return output->IsLoaded();
        });
        m_file->Form_Load();
    }
    place(m_file);
}
