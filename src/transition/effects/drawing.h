// The drawing helpers the effect families share: one frame's bitmaps and extents with the rectangle copy
// its pieces are drawn with, and the mirrored copy of the unroll effects.
#pragma once

#include <cstdint>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "transition/effect_extents.h"

namespace imagesaver::effects {

using platform::TBitmap;
using platform::TRect;

// One call of an effect procedure: W, H, X and Y as the effect tables name them, and the copies that put
// pieces of the new picture on the screen.
class TFrame {
 public:
  TFrame(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step, int32_t Progress);

  // Stretches the rectangle `from` of the new picture onto the rectangle `to` of the screen (a plain copy
  // when the sizes agree); whatever falls outside the screen is cut away.
  void Copy(const TRect& to, const TRect& from) const;
  // An unscaled piece: the new picture's own pixels in `area`.
  void Reveal(const TRect& area) const { Copy(area, area); }
  // MirrorCopy onto the screen from the new picture.
  void Mirrored(const TRect& to, const TRect& from, bool flipVertical, bool flipHorizontal) const;

  const TRect& Whole() const { return whole_; }

  const int32_t W;
  const int32_t H;
  const int32_t X;
  const int32_t Y;

 private:
  TFrame(TBitmap& Screen, const TBitmap& Picture, const TRect& R, const transition::TEffectExtents& extents);

  TBitmap& screen_;
  const TBitmap& picture_;
  TRect whole_;
};

// A stretching copy that can mirror the source. `Sr` is first cut to the source's bounds. A flip exchanges
// the destination's edges along that axis and moves each one pixel outward (left edge D.Right + 1, right
// edge D.Left - 1), so the copy has a negative extent there, which mirrors it. The mirrored copy thus covers
// the columns D.Left - 1 to D.Right: one column more than D on each side (likewise rows).
void MirrorCopy(TBitmap& target, const TRect& D, const TBitmap& source, bool FlipVertical,
                bool FlipHorizontal, TRect Sr);

}  // namespace imagesaver::effects
