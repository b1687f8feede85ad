// Effects 35 to 57: rectangles that grow from a corner, contract toward a corner, grow from or toward the
// centre, or move the four quarters of the new picture separately.
#pragma once

#include "transition/effect_proc.h"

namespace imagesaver::effects {

using transition::TEffectFunction;

// Each name declares one effect procedure.
TEffectFunction ExpandFromBottomRight;           // 35
TEffectFunction ExpandFromTopRight;              // 36
TEffectFunction ExpandFromTopLeft;               // 37
TEffectFunction ExpandFromBottomLeft;            // 38
TEffectFunction SlideInFromBottomRight;          // 39
TEffectFunction SlideInFromTopRight;             // 40
TEffectFunction SlideInFromTopLeft;              // 41
TEffectFunction SlideInFromBottomLeft;           // 42
TEffectFunction RevealFromTopLeft;               // 43
TEffectFunction RevealFromBottomLeft;            // 44
TEffectFunction RevealFromBottomRight;           // 45
TEffectFunction RevealFromTopRight;              // 46
TEffectFunction AppearAndContractToTopLeft;      // 47
TEffectFunction AppearAndContractToBottomLeft;   // 48
TEffectFunction AppearAndContractToBottomRight;  // 49
TEffectFunction AppearAndContractToTopRight;     // 50
TEffectFunction AppearAndContractToMiddle;       // 51
TEffectFunction ExpandOutFromCentre;             // 52
TEffectFunction RevealOutFromCentre;             // 53
TEffectFunction RevealInToCentre;                // 54
TEffectFunction QuartersRevealInToMiddle;        // 55
TEffectFunction QuartersExpandToMiddle;          // 56
TEffectFunction QuartersSlideInToMiddle;         // 57

}  // namespace imagesaver::effects
