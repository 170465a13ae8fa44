#pragma once

#include <QString>
#include <utility>
#include <vector>

// The desktop's top-level windows of other programs as (title, class name), in the window manager's order.
// Under X11 the window manager's client list with each window's name; where the platform offers no such
// list, nothing.
std::vector<std::pair<QString, QString>> topLevelWindows();
