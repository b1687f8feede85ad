// Copying a picture turned about a pivot point: every target pixel takes the source pixel that the rotation
// brings onto it, with nearest-pixel rounding.
#pragma once

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/pixel_path.h"

namespace imagesaver::raster {

// For every pixel (m, r) of `target` inside the sizes of both bitmaps, with dx = m − pivot.X and
// dy = r − pivot.Y: the source pixel (pivot.X + rint(dx·cosine − dy·sine), pivot.Y + rint(dx·sine +
// dy·cosine)), each product, difference and sum rounded to a double and rint rounding halves to the even
// neighbour. A pixel whose source lies outside `source` keeps its content. Rows run from the top, pixels from
// the left.
void CopyRotated(TBitmap& target, const TBitmap& source, const TPoint& pivot, double cosine, double sine,
                 TPixelPath path = TPixelPath::Fastest);
// The same rotated copy over the pixels all three bitmaps have, where a pixel without a source takes the
// pixel of `old` instead of keeping its own: in one pass, the result of a copy of `old` and then CopyRotated.
// `target` may be `old`.
void CopyRotated(TBitmap& target, const TBitmap& old, const TBitmap& source, const TPoint& pivot,
                 double cosine, double sine, TPixelPath path = TPixelPath::Fastest);

}  // namespace imagesaver::raster
