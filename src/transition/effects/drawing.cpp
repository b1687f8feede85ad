// The drawing helpers the effect families share.
#include "transition/effects/drawing.h"

#include "platform/blit.h"

namespace imagesaver::effects {

TFrame::TFrame(TBitmap& Screen, const TBitmap& Picture, const TRect& R, uint16_t Step, int32_t Progress)
    : TFrame(Screen, Picture, R, transition::CalcEffectExtents(R, Step, Progress)) {}

TFrame::TFrame(TBitmap& Screen, const TBitmap& Picture, const TRect& R,
               const transition::TEffectExtents& extents)
    : W(extents.Width),
      H(extents.Height),
      X(extents.ExtentX),
      Y(extents.ExtentY),
      screen_(Screen),
      picture_(Picture),
      whole_(R) {}

void TFrame::Copy(const TRect& to, const TRect& from) const {
  platform::StretchCopy(screen_, to, picture_, from);
}

void TFrame::Mirrored(const TRect& to, const TRect& from, bool flipVertical, bool flipHorizontal) const {
  MirrorCopy(screen_, to, picture_, flipVertical, flipHorizontal, from);
}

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
  platform::StretchCopy(target, to, source, Sr);
}

}  // namespace imagesaver::effects
