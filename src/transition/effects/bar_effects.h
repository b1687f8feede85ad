// Effects 60 to 64, 71 to 75 and 86 to 99: the new picture shows through bars 5 pixels thick that grow
// from the edges, horizontally, vertically or both at once (criss-cross), built by one region builder.
#pragma once

#include <cstdint>

#include "raster/region.h"
#include "transition/effect_proc.h"

namespace imagesaver::effects {

using transition::TEffectFunction;

// The union of the bar pieces of both directions over a W x H picture. A is the length of the horizontal
// bars and B that of the vertical ones; beyond W (H) the excess is the length of the second-set bars in
// the second phase. Snap: first-phase bars within this distance of full length are drawn at full length.
// HKind and VKind: 0 none; 1 from the right (bottom); 2 from the left (top); 3 both sides at once, one
// phase; 4 left then right (top then bottom); 5 right then left (bottom then top). Empty when neither kind
// makes a piece.
raster::TRegion BuildBarRegion(int32_t A, int32_t B, int32_t W, int32_t H, int32_t Snap, int32_t HKind,
                               int32_t VKind);

// Each name declares one effect procedure.
TEffectFunction BarsInFromRight;                            // 60
TEffectFunction BarsInFromLeft;                             // 61
TEffectFunction BarsLeftThenRight;                          // 62
TEffectFunction BarsRightThenLeft;                          // 63
TEffectFunction BarsFromBothSides;                          // 64
TEffectFunction BarsFromBottom;                             // 71
TEffectFunction BarsFromTop;                                // 72
TEffectFunction BarsTopThenBottom;                          // 73
TEffectFunction BarsBottomThenTop;                          // 74
TEffectFunction BarsFromTopAndBottom;                       // 75
TEffectFunction CrissCrossRevealFromBottomRight;            // 86
TEffectFunction CrissCrossRevealFromTopRight;               // 87
TEffectFunction CrissCrossRevealFromBottomLeft;             // 88
TEffectFunction CrissCrossRevealFromTopLeft;                // 89
TEffectFunction CrissCrossRevealBounceFromTopLeft;          // 90
TEffectFunction CrissCrossRevealBounceFromBottomLeft;       // 91
TEffectFunction CrissCrossRevealBounceFromTopRight;         // 92
TEffectFunction CrissCrossRevealBounceFromBottomRight;      // 93
TEffectFunction CrissCrossRevealFromRightTopAndBottom;      // 94
TEffectFunction CrissCrossRevealFromLeftTopAndBottom;       // 95
TEffectFunction CrissCrossRevealFromLeftRightAndBottom;     // 96
TEffectFunction CrissCrossRevealFromLeftRightAndTop;        // 97
TEffectFunction CrissCrossRevealFromTopLeftRightAndBottom;  // 98
TEffectFunction CrissCrossRevealFromBottomLeftTopRight;     // 99

}  // namespace imagesaver::effects
