// Effects 1 to 34: the new picture comes in from the left or right edge (1 to 17) or from the top or bottom
// edge (18 to 34) by wipes, slides, squeezed or magnified copies, unrolls and build-ups.
#pragma once

#include "transition/effect_proc.h"

namespace imagesaver::effects {

using transition::TEffectFunction;

// Each name declares one effect procedure.
TEffectFunction ExpandFromRight;           // 1
TEffectFunction ExpandFromLeft;            // 2
TEffectFunction SlideInFromRight;          // 3
TEffectFunction SlideInFromLeft;           // 4
TEffectFunction RevealFromLeft;            // 5
TEffectFunction RevealFromRight;           // 6
TEffectFunction ExpandInFromRight;         // 7
TEffectFunction ExpandInFromLeft;          // 8
TEffectFunction ExpandInToMiddle;          // 9
TEffectFunction ExpandOutFromMiddle;       // 10
TEffectFunction RevealOutFromMiddle;       // 11
TEffectFunction RevealInFromSides;         // 12
TEffectFunction ExpandInFromSides;         // 13
TEffectFunction UnrollFromLeft;            // 14
TEffectFunction UnrollFromRight;           // 15
TEffectFunction BuildUpFromRight;          // 16
TEffectFunction BuildUpFromLeft;           // 17
TEffectFunction ExpandFromBottom;          // 18
TEffectFunction ExpandFromTop;             // 19
TEffectFunction SlideInFromBottom;         // 20
TEffectFunction SlideInFromTop;            // 21
TEffectFunction RevealFromTop;             // 22
TEffectFunction RevealFromBottom;          // 23
TEffectFunction ExpandInFromBottom;        // 24
TEffectFunction ExpandInFromTop;           // 25
TEffectFunction ExpandInToMiddleHoriz;     // 26
TEffectFunction ExpandOutFromMiddleHoriz;  // 27
TEffectFunction RevealFromMiddleHoriz;     // 28
TEffectFunction SlideInFromTopBottom;      // 29
TEffectFunction ExpandInFromTopBottom;     // 30
TEffectFunction UnrollFromTop;             // 31
TEffectFunction UnrollFromBottom;          // 32
TEffectFunction ExpandFromBottomBuildUp;   // 33, the vertical build-up named like 18
TEffectFunction ExpandInFromTopBuildUp;    // 34, the vertical build-up named like 25

// The width of the mirrored roll ahead of an unroll front at `extent` along a side `length` long: half the
// distance to the near edge close to either end, else a tenth of the side.
int32_t RollWidth(int32_t extent, int32_t length);

}  // namespace imagesaver::effects
