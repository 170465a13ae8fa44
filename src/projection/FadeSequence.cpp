/*
 * Decides whether a screen change fades, and lists the cover's opacity steps.
 */
#include "projection/FadeSequence.h"

#include "base/VbConvert.h"

#include <algorithm>

namespace FadeSequence {

bool FadeWanted(int how, bool useTransition, bool useTransitionToBlank)
{
    return useTransition || (how == 1 && useTransitionToBlank);
}

std::vector<int> FadeOpacities(int fadeSteps)
{
    const int step = std::max(1, fadeSteps);
    std::vector<int> opacities;
    // For example, 30 steps gives 255, 178, 102, 26; 0 is reached only when the step divides 100.
    for (int percent = 100; percent >= 0; percent -= step)
        opacities.push_back(int(VbConvert::roundHalfEven(percent * 255.0 / 100.0)));
    return opacities;
}

} // namespace FadeSequence
