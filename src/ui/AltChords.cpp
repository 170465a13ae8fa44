/*
 * Carries out the Alt-chord rules for a key press that no shortcut took. handleKeyPress looks for
 * the button whose access key matches through accessButton. When no button is pressed, it uses
 * isTextInput to decide whether to swallow the chord, so no letter lands in a text box.
 */
#include "ui/AltChords.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace AltChords {

bool isTextInput(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

QAbstractButton* accessButton(const QWidget* window, int key)
{
    const QKeySequence wanted(Qt::ALT | Qt::Key(key));
    QAbstractButton* found = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // QKeySequence::mnemonic reads the ampersand letter of the caption, so "&Save" yields
        // Alt+S. Hidden and disabled buttons never match.
        if (!button->isVisible() || !button->isEnabled() || QKeySequence::mnemonic(button->text()) != wanted)
            continue;
        if (found)
            return nullptr; // shared by two buttons: pressing either would be a guess
        found = button;
    }
    return found;
}

bool handleKeyPress(const QWidget* window, const QWidget* target, const QKeyEvent* key,
    const std::function<void(QAbstractButton*)>& pressWithShift)
{
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Ctrl+Alt is AltGr on some keyboards: that types real characters.
    if (!mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::ControlModifier))
        return false;
    // Only Shift+Alt+A to Z presses a button: with one visible "&Save", Shift+Alt+S calls
    // pressWithShift on it. A plain Alt+S falls through to the swallow test below.
    if (mods.testFlag(Qt::ShiftModifier) && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
        if (QAbstractButton* button = accessButton(window, key->key())) {
            pressWithShift(button);
            return true;
        }
    }
    // The chord is swallowed only when it would type text into a text input; elsewhere it is left
    // to normal handling.
    return isTextInput(target) && !key->text().isEmpty();
}

} // namespace AltChords
