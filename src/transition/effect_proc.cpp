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
    : Screen(screen, writes_),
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
  raster::StretchCopy(Screen.bitmap_, to, Picture, from);
  // The copy writes nothing outside its destination rectangle or the screen.
  writes_.Declared.Add(to);
}

void TEffectFrame::Draw(const raster::TRegion& region) const {
  raster::DrawThroughRegion(Screen.bitmap_, Picture, region, R);
  // Parts of the region outside the screen are cut away when the area is used.
  writes_.Declared.Add(region);
}

void TEffectFrame::Touch(const raster::TRect& area) const {
  writes_.Touched = true;
  writes_.Declared.Add(area);
}

raster::TWrittenArea TEffectFrame::Writes() const {
  if (writes_.DirectAccess && !writes_.Touched) return raster::TWrittenArea::Everything();
  return writes_.Declared;
}

int32_t TEffectFrame::Random(int32_t range) {
  return platform::Random(range);
}

}  // namespace imagesaver::transition
