// The frame geometry of the effects.
#include "transition/effect_extents.h"

#include <limits>

namespace imagesaver::transition {

// Computes a*b/c through a 64-bit product, rounding halves away from zero: MulDiv(7, 1, 2) gives 4
// and MulDiv(-7, 1, 2) gives -4. A zero divisor or a result outside int32 returns -1, which
// callers cannot tell apart from a true -1.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const int64_t product = int64_t{a} * b;
  const bool negative = (product < 0) != (c < 0);
  const uint64_t magnitude =
      product < 0 ? 0 - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
  const uint64_t divisor = c < 0 ? 0 - static_cast<uint64_t>(int64_t{c}) : static_cast<uint64_t>(c);
  const uint64_t rounded = (magnitude + divisor / 2) / divisor;
  // Overflow gives the same answer as a zero divisor.
  if (rounded > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0)) return -1;
  return negative ? static_cast<int32_t>(0 - static_cast<int64_t>(rounded)) : static_cast<int32_t>(rounded);
}

// Scales along the longer side by Progress percent and derives the other extent by aspect ratio. A
// 200x100 rect at Progress 50 gives ExtentX 100 and ExtentY 50, and Step 9 gives StepExtent 20. An
// empty rect yields ExtentY -1.
TEffectExtents CalcEffectExtents(const raster::TRect& R, uint16_t Step, int32_t Progress) {
  TEffectExtents e;
  e.Width = R.Right - R.Left;
  e.Height = R.Bottom - R.Top;
  if (e.Width < e.Height) {
    e.ExtentY = MulDiv(e.Height, Progress, 100);
    e.ExtentX = MulDiv(e.ExtentY, e.Width, e.Height);
    e.StepExtent = MulDiv(e.Height, Step, 90);
  } else {
    e.ExtentX = MulDiv(e.Width, Progress, 100);
    e.ExtentY = MulDiv(e.ExtentX, e.Height, e.Width);
    e.StepExtent = MulDiv(e.Width, Step, 90);
  }
  return e;
}

}  // namespace imagesaver::transition
