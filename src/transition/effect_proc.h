// The effect procedure: the contract between the transition control and every effect. An effect receives
// one frame description and draws the new picture's share of that frame.
#pragma once

#include <cstdint>

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/region.h"
#include "transition/effect_extents.h"

namespace imagesaver::transition {

// One call of an effect. `Screen` holds the old content on entry (the control restores its snapshot before
// every call) and receives the frame; `Picture` is the new picture, never changed, of the same size; R is
// (0, 0, its width, its height). W, H, X, Y and StepExtent are the frame geometry of CalcEffectExtents
// (Width, Height, ExtentX, ExtentY); Step (1..100) is the progress gained per frame and Progress (1..99)
// the percentage done. An effect keeps nothing between calls.
struct TEffectFrame {
  TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r, uint16_t step,
               int32_t progress);

  // Stretches the rectangle `from` of the new picture onto the rectangle `to` of the screen (a plain copy
  // when the sizes agree); whatever falls outside the screen is cut away.
  void Copy(const raster::TRect& to, const raster::TRect& from) const;
  // An unscaled piece: the new picture's own pixels in `area`.
  void Reveal(const raster::TRect& area) const { Copy(area, area); }
  // The clip-region draw: the whole new picture, unscaled at (0, 0), through `region`; parts of the region
  // outside R have no effect, and an empty region draws nothing.
  void Draw(const raster::TRegion& region) const;
  // A uniform integer in [0, range) from the program's single random generator (0 when range is not
  // positive); the random effects draw all their numbers through this.
  static int32_t Random(int32_t range);

  raster::TBitmap& Screen;
  const raster::TBitmap& Picture;
  const raster::TRect R;
  const int32_t W;
  const int32_t H;
  const int32_t X;
  const int32_t Y;
  const int32_t StepExtent;
  const uint16_t Step;
  const int32_t Progress;

 private:
  TEffectFrame(raster::TBitmap& screen, const raster::TBitmap& picture, const raster::TRect& r, uint16_t step,
               int32_t progress, const TEffectExtents& extents);
};

using TEffectFunction = void(const TEffectFrame& f);
using TEffectProc = TEffectFunction*;

}  // namespace imagesaver::transition
