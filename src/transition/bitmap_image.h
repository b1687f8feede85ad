// Our 24-bit bitmaps seen as Qt images, for Qt's painter (text, scaling, the widget's paint) without
// copying pixels.
#pragma once

#include <QImage>

#include "platform/bitmap.h"

namespace imagesaver::transition {

// A read-only image over the bitmap's pixels; valid while the bitmap lives unchanged in size.
QImage ImageView(const platform::TBitmap& bitmap);
// A writable image over the bitmap's pixels, for painting into the bitmap.
QImage MutableImageView(platform::TBitmap& bitmap);
// A bitmap copy of any image (its alpha channel dropped).
platform::TBitmap BitmapFromImage(const QImage& image);
// The bitmap scaled smoothly to a new size (area averaging when shrinking, interpolation when enlarging).
platform::TBitmap ScaledSmoothly(const platform::TBitmap& bitmap, platform::TSize size);

}  // namespace imagesaver::transition
