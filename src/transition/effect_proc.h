// The effect procedure: the contract between the transition control and every effect.
#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace imagesaver::transition {

// Draws the new picture's share of one frame. `Screen` holds the old content on entry (the control restores
// its snapshot before every call) and receives the frame; `Picture` is the new picture, never changed, of
// the same size; R is (0, 0, its width, its height); Step (1..100) is the progress gained per frame;
// Progress (1..99) is the percentage done. An effect keeps nothing between calls.
using TEffectFunction = void(platform::TBitmap& Screen, const platform::TBitmap& Picture,
                             const platform::TRect& R, uint16_t Step, int32_t Progress);
using TEffectProc = TEffectFunction*;

}  // namespace imagesaver::transition
