// The frame description every effect receives.
#include "transition/effect_proc.h"

#include "platform/random.h"
#include "raster/blit.h"

namespace imagesaver::transition {

TEffectFrame::TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r,
                           uint16_t step, int32_t progress)
    : TEffectFrame(screen, picture, r, step, progress, CalcEffectExtents(r, step, progress)) {}

TEffectFrame::TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r,
                           uint16_t step, int32_t progress, const TEffectExtents& extents)
    : Screen(screen),
      Picture(picture),
      R(r),
      W(extents.Width),
      H(extents.Height),
      X(extents.ExtentX),
      Y(extents.ExtentY),
      StepExtent(extents.StepExtent),
      Step(step),
      Progress(progress) {}

void TEffectFrame::Copy(const raster::TRect& to, const raster::TRect& from) const {
  raster::StretchCopy(Screen, to, Picture, from);
}

int32_t TEffectFrame::Random(int32_t range) {
  return platform::Random(range);
}

void TEffectFrame::Draw(const raster::TRegion& region) const {
  raster::DrawThroughRegion(Screen, Picture, region, R);
}

}  // namespace imagesaver::transition
