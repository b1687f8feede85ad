// Effects 118 to 127: the new picture blended in (fade), swung in about a corner (pivots), sprayed in ahead
// of a front (speckles), or shown through randomly chosen squares.
#pragma once

#include <cstdint>

#include "raster/bitmap.h"
#include "raster/region.h"
#include "transition/effect_proc.h"

namespace imagesaver::effects {

using transition::TEffectFunction;

// Each name declares one effect procedure.
TEffectFunction Fade;                     // 118
TEffectFunction PivotFromTopLeft;         // 119
TEffectFunction PivotFromBottomLeft;      // 120
TEffectFunction PivotFromTopRight;        // 121
TEffectFunction PivotFromBottomRight;     // 122
TEffectFunction SpeckleAppearFromRight;   // 123
TEffectFunction SpeckleAppearFromLeft;    // 124
TEffectFunction SpeckleAppearFromBottom;  // 125
TEffectFunction SpeckleAppearFromTop;     // 126
TEffectFunction RandomSquaresAppear;      // 127

// Every byte of Screen becomes d·(100 − P) div 100 + n·P div 100, d its own value and n the Picture's.
void BlendPictures(raster::TBitmap& Screen, const raster::TBitmap& Picture, int32_t P);

// The pivots' angle at Progress P: (100 − P)·π/200, just under a right angle at the first frame.
double PivotAngle(int32_t P);
// Every Screen pixel (m, r) whose source (px + round(dx·cos θ − dy·sin θ), py + round(dx·sin θ + dy·cos θ)),
// dx = m − px and dy = r − py, lies inside Picture becomes that Picture pixel; halves round to even.
void PivotPicture(raster::TBitmap& Screen, const raster::TBitmap& Picture, int32_t px, int32_t py,
                  double theta);

// How a speckle front enters along one axis.
enum class TSpeckleKind : int32_t {
  None = 0,
  FromEnd = 1,    // from the right, or from the bottom
  FromStart = 2,  // from the left, or from the top
};

// The solid front A wide (B high) and the random specks ahead of it, in rows (columns) f high that start
// every f div 2 pixels; draws one random number per possible speck, row by row, the farthest speck first.
raster::TRegion BuildSpeckleRegion(int32_t A, int32_t B, int32_t W, int32_t H, TSpeckleKind HKind,
                                   TSpeckleKind VKind);

// Squares 2d wide centred on the points of a grid of pitch d, each chosen with chance P percent (one random
// number per grid point, column by column); d = min(W, H) div 50 + P div 10, at least 1.
raster::TRegion BuildRandomSquareRegion(int32_t W, int32_t H, int32_t P);

}  // namespace imagesaver::effects
