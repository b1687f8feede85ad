// The frame geometry every effect derives its rectangles from: how far a transition has advanced along
// each side of the picture, and the integer MulDiv it is computed with.
#pragma once

#include <cstdint>

#include "raster/geometry.h"

namespace imagesaver::transition {

// a * b / c with a 64-bit intermediate, rounded to the nearest integer with halves away from zero. A zero
// divisor gives -1, and so does a result that does not fit in 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

struct TEffectExtents {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t ExtentX = 0;
  int32_t ExtentY = 0;
  int32_t StepExtent = 0;
  friend bool operator==(const TEffectExtents&, const TEffectExtents&) = default;
};

// Progress is measured along the longer side of R (the width for a square); the extent along the shorter
// side follows in proportion. StepExtent is the longer side times Step / 90.
TEffectExtents CalcEffectExtents(const raster::TRect& R, uint16_t Step, int32_t Progress);

}  // namespace imagesaver::transition
