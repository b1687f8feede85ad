// The rotated copy written out one pixel at a time, straight from its definition: the reference that the
// fast rotated copy and the pivot effects are compared with, whole frame against whole frame.
#pragma once

#include <cmath>

#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace imagesaver::test {

// `screen` with every pixel (m, r) replaced by the picture pixel (px + rint(dx·cos − dy·sin),
// py + rint(dx·sin + dy·cos)), dx = m − px, dy = r − py, where that lies inside the picture.
inline raster::TBitmap DirectRotation(raster::TBitmap screen, const raster::TBitmap& picture,
                                      const raster::TPoint& pivot, double cosine, double sine) {
  for (int32_t r = 0; r < screen.Height(); ++r) {
    for (int32_t m = 0; m < screen.Width(); ++m) {
      const double dx = m - pivot.X, dy = r - pivot.Y;
      const double sx = pivot.X + std::rint(dx * cosine - dy * sine);
      const double sy = pivot.Y + std::rint(dx * sine + dy * cosine);
      if (sx >= 0 && sx < picture.Width() && sy >= 0 && sy < picture.Height()) {
        screen.SetPixel(m, r, picture.Pixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy)));
      }
    }
  }
  return screen;
}

}  // namespace imagesaver::test
