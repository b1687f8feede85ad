// Bringing a stored picture upright: each upright pixel is read from the stored pixel it came from.
#include "raster/orientation.h"

#include <cstring>

namespace imagesaver::raster {
namespace {

// The stored pixel that lands at upright (x, y), for a stored picture of w x h.
struct TSource {
  int32_t X;
  int32_t Y;
};

TSource SourceOf(TOrientation orientation, int32_t x, int32_t y, int32_t w, int32_t h) {
  switch (orientation) {
    case 2:
      return {w - 1 - x, y};
    case 3:
      return {w - 1 - x, h - 1 - y};
    case 4:
      return {x, h - 1 - y};
    case 5:
      return {y, x};
    case 6:
      return {y, h - 1 - x};
    case 7:
      return {w - 1 - y, h - 1 - x};
    case 8:
      return {w - 1 - y, x};
    default:
      return {x, y};
  }
}

}  // namespace

bool SwapsSides(TOrientation orientation) {
  return orientation >= 5 && orientation <= 8;
}

TBitmap Upright(const TBitmap& stored, TOrientation orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const int32_t w = stored.Width(), h = stored.Height();
  TBitmap result = SwapsSides(orientation) ? TBitmap(h, w) : TBitmap(w, h);
  for (int32_t y = 0; y < result.Height(); ++y) {
    uint8_t* out = result.Row(y);
    for (int32_t x = 0; x < result.Width(); ++x, out += TBitmap::kBytesPerPixel) {
      const TSource from = SourceOf(orientation, x, y, w, h);
      std::memcpy(out, stored.Row(from.Y) + from.X * TBitmap::kBytesPerPixel, TBitmap::kBytesPerPixel);
    }
  }
  return result;
}

}  // namespace imagesaver::raster
