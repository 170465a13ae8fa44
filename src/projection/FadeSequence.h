#pragma once

#include <vector>

// The cross-fade of the cover window.
namespace FadeSequence {

// Whether a change fades: every change with "Use Transition", changes to blank or black (how 1) also with
// "Use Transition To Blank".
bool FadeWanted(int how, bool useTransition, bool useTransitionToBlank);

// The cover's opacities (0..255): P = 100, 100 − steps, ... while P ≥ 0, each as P × 255 / 100 rounded
// half to even. A step below 1 counts as 1, so the fade always ends.
std::vector<int> FadeOpacities(int fadeSteps);

// The pause after each step, in milliseconds.
constexpr int FadePause(int fadeInterval)
{
    return fadeInterval * 25;
}

} // namespace FadeSequence
