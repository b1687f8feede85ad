// The drawing helpers the effect families share.
#include "transition/effects/drawing.h"

#include <algorithm>

#include "raster/blit.h"

namespace imagesaver::effects {

void MirrorCopy(TBitmap& target, const TRect& D, const TBitmap& source, bool FlipVertical,
                bool FlipHorizontal, TRect Sr) {
  Sr = Sr.Intersected(source.Bounds());
  TRect to = D;
  if (FlipHorizontal) {
    to.Left = D.Right + 1;
    to.Right = D.Left - 1;
  }
  if (FlipVertical) {
    to.Top = D.Bottom + 1;
    to.Bottom = D.Top - 1;
  }
  raster::StretchCopy(target, to, source, Sr);
}

void Mirrored(const TEffectFrame& f, const TRect& to, const TRect& from, bool flipVertical,
              bool flipHorizontal) {
  MirrorCopy(f.Screen, to, f.Picture, flipVertical, flipHorizontal, from);
  // A flipped axis covers one more row or column on each side of `to`.
  const int32_t dx = flipHorizontal ? 1 : 0;
  const int32_t dy = flipVertical ? 1 : 0;
  f.Touch({std::min(to.Left, to.Right) - dx, std::min(to.Top, to.Bottom) - dy,
           std::max(to.Left, to.Right) + dx, std::max(to.Top, to.Bottom) + dy});
}

}  // namespace imagesaver::effects
