#pragma once

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Alt chords on a window of access keys: an Alt chord never types its letter into a text box, whether or not a
// button took it, and Shift+Alt+letter presses the button that Alt+letter would (the key form of a Shift-click).
namespace AltChords {

// A control the operator types text into.
bool isTextInput(const QWidget* widget);
// The one visible, enabled button of the window whose access key is Alt+key; null for none or several.
QAbstractButton* accessButton(const QWidget* window, int key);
// A key press that no shortcut took, delivered to target: true when handled here (pressed or swallowed).
bool handleKeyPress(const QWidget* window, const QWidget* target, const QKeyEvent* key,
    const std::function<void(QAbstractButton*)>& pressWithShift);

} // namespace AltChords
