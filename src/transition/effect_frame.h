// One frame of a transition drawn the way the transition control draws it: the old content restored into
// the screen bitmap, then the new picture's share of the frame drawn over it.
#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "transition/effect_catalogue.h"

namespace imagesaver::transition {

// Sizes `screen` like `picture`, copies `snapshot` over it (stretched when its size differs) and draws
// entry `style` at `progress`: at 0 nothing more, at 100 or above the whole picture, otherwise the effect
// procedure with R = (0, 0, picture width, picture height). A style without a procedure (0 or an effect not
// built) draws the whole picture, as the control does for Style 0.
void DrawEffectFrame(platform::TBitmap& screen, const platform::TBitmap& snapshot,
                     const platform::TBitmap& picture, int style, uint16_t step, int32_t progress);

}  // namespace imagesaver::transition
