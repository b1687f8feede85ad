// The drawing helpers the effect families share.
#include "transition/effects/drawing.h"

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
}

}  // namespace imagesaver::effects
