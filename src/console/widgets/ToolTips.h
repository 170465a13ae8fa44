#pragma once

#include <QString>
#include <utility>
#include <vector>

class QWidget;

// The console's tool tips by control name; the array controls carry their index in the name ("cmdV3").
std::vector<std::pair<QString, QString>> consoleToolTips();

// Sets every tool tip of the table on the console's controls, or clears them all (and the second
// screen button's) when tool tips are off. Controls not built yet are passed over.
void SetTTT(QWidget* console, bool toolTipsOn);
