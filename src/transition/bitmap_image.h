// Our 24-bit bitmaps seen as Qt images, for Qt's painter (text, scaling, the widget's paint) without
// copying pixels.
#pragma once

#include <QColor>
#include <QImage>

#include "raster/bitmap.h"

namespace imagesaver::transition {

// A colour as the settings store it (red in the low byte) for Qt's painter, and a Qt colour back.
QColor ToQColor(raster::TColor colour);
raster::TColor ToTColor(const QColor& colour);

// A read-only image over the bitmap's pixels; valid while the bitmap lives unchanged in size.
QImage ImageView(const raster::TBitmap& bitmap);
// A writable image over the bitmap's pixels, for painting into the bitmap.
QImage MutableImageView(raster::TBitmap& bitmap);
// A bitmap copy of any image (its alpha channel dropped).
raster::TBitmap BitmapFromImage(const QImage& image);
// Copies the bitmap, unscaled with its top-left corner at `origin` of the 32-bit target image, into the
// target's `area` (which the bitmap must cover). One pass per row, for the per-frame paint.
void CopyIntoXrgb(const raster::TBitmap& bitmap, const QPoint& origin, QImage& target, const QRect& area);
// The bitmap scaled smoothly to a new size (area averaging when shrinking, interpolation when enlarging).
raster::TBitmap ScaledSmoothly(const raster::TBitmap& bitmap, raster::TSize size);

}  // namespace imagesaver::transition
