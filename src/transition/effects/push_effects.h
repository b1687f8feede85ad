// Effects 128 to 141: the old picture pushed out (whole or squeezed) while the new one follows it in, and the
// blinds that open the new picture through parallel strips.
#pragma once

#include <cstdint>

#include "raster/region.h"
#include "transition/effect_proc.h"

namespace imagesaver::effects {

using transition::TEffectFunction;

// Each name declares one effect procedure.
TEffectFunction PushRight;              // 128
TEffectFunction PushLeft;               // 129
TEffectFunction PushAndSqueezeRight;    // 130
TEffectFunction PushAndSqueezeLeft;     // 131
TEffectFunction PushDown;               // 132
TEffectFunction PushUp;                 // 133
TEffectFunction PushAndSqueezeDown;     // 134
TEffectFunction PushAndSqueezeUp;       // 135
TEffectFunction BlindVertically;        // 136
TEffectFunction BlindHorizontally;      // 137
TEffectFunction UnevenBlindFromLeft;    // 138
TEffectFunction UnevenBlindFromRight;   // 139
TEffectFunction UnevenBlindFromTop;     // 140
TEffectFunction UnevenBlindFromBottom;  // 141

// The edge a blind counts its strips from.
enum class TBlindEdge { Left, Right, Top, Bottom };

// The strips k = 0, 1, 2, ... of a blind on a W x H frame, `pitch` apart from `edge`, each showing P percent
// of its pitch (v = pitch·P div 100); from the left the strips are (k·pitch, 0, k·pitch + v, H) while
// k·pitch < W, from the right (W − k·pitch − v, 0, W − k·pitch, H) while W − k·pitch ≥ 0, and likewise down
// and up. A pitch below 1 gives no strips.
raster::TRegion BlindRegion(int32_t W, int32_t H, int32_t P, int32_t pitch, TBlindEdge edge);

}  // namespace imagesaver::effects
