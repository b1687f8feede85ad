// Effects 65 to 68, 76 to 79 and 100 to 109: the new picture comes in behind a torn front. The picture is
// cut into narrow overlapping bands, and each band ends at the front plus or minus a random amount that is
// drawn afresh in every frame.
#pragma once

#include <cstdint>

#include "raster/region.h"
#include "transition/effect_proc.h"

namespace imagesaver::effects {

using transition::TEffectFunction;

// The union of the band pieces of both fronts over a W x H picture. A is the horizontal extent of the front
// (0 to W), B the vertical one (0 to H). HKind and VKind: 0 none; 1 from the right (bottom); 2 from the left
// (top); 3 out from the middle line to both sides; 4 in from both sides to the middle line. Every band
// draws two (kinds 3 and 4: four) numbers from the program's random generator, bands in order, the
// horizontal front first. Empty when both kinds are 0.
raster::TRegion BuildShredRegion(int32_t A, int32_t B, int32_t W, int32_t H, int32_t HKind, int32_t VKind);

// Each name declares one effect procedure.
TEffectFunction UnevenShredFromRight;                // 65
TEffectFunction UnevenShredFromLeft;                 // 66
TEffectFunction UnevenShredOutFromMiddleHoriz;       // 67
TEffectFunction UnevenShredInToMiddleHoriz;          // 68
TEffectFunction UnevenShredFromBottom;               // 76
TEffectFunction UnevenShredFromTop;                  // 77
TEffectFunction UnevenShredFromHorizon;              // 78
TEffectFunction UnevenShredInToHorizon;              // 79
TEffectFunction UnevenShredFromBottomAndRight;       // 100
TEffectFunction UnevenShredFromTopAndRight;          // 101
TEffectFunction UnevenShredFromBottomAndLeft;        // 102
TEffectFunction UnevenShredFromTopAndLeft;           // 103
TEffectFunction UnevenShredFromHorizAndRight;        // 104
TEffectFunction UnevenShredFromHorizAndLeft;         // 105
TEffectFunction UnevenShredFromBottomAndVertMiddle;  // 106
TEffectFunction UnevenShredFromTopAndVertMiddle;     // 107
TEffectFunction UnevenShredFromCentre;               // 108
TEffectFunction UnevenShredToCentre;                 // 109

}  // namespace imagesaver::effects
