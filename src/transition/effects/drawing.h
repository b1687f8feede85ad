// The drawing helpers the effect families share beyond the frame's own copies: the mirrored copy of the
// unroll effects.
#pragma once

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "transition/effect_proc.h"

namespace imagesaver::effects {

using raster::TBitmap;
using raster::TRect;
using transition::TEffectFrame;

// A stretching copy that can mirror the source. `Sr` is first cut to the source's bounds. A flip exchanges
// the destination's edges along that axis and moves each one pixel outward (left edge D.Right + 1, right
// edge D.Left - 1), so the copy has a negative extent there, which mirrors it. The mirrored copy thus covers
// the columns D.Left - 1 to D.Right: one column more than D on each side (likewise rows).
void MirrorCopy(TBitmap& target, const TRect& D, const TBitmap& source, bool FlipVertical,
                bool FlipHorizontal, TRect Sr);

// MirrorCopy onto the frame's screen from the new picture.
void Mirrored(const TEffectFrame& f, const TRect& to, const TRect& from, bool flipVertical,
              bool flipHorizontal);

}  // namespace imagesaver::effects
