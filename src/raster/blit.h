// Block copies and fills on 24-bit bitmaps: the stretching copy the effects draw with (nearest pixel,
// mirroring, clipping), the same copy from a bitmap onto itself, and rectangle fill.
#pragma once

#include "raster/bitmap.h"
#include "raster/geometry.h"
#include "raster/region.h"

namespace imagesaver::raster {

// Rectangles passed to the copies may be reversed: a rectangle whose Right is less than its Left covers the
// columns Right to Left - 1 (likewise rows for Bottom < Top). When the destination and the source run in
// opposite directions along an axis, the image is mirrored along that axis; so a negative destination width
// mirrors the source left-right.
//
// Every destination pixel takes the source pixel under its centre (nearest pixel, no filtering). Clipping
// never changes the scale: a destination cut by the target's bounds or by the clip rectangle still maps
// onto the same source pixels as uncut. Destination pixels whose source pixel lies outside the source
// bitmap are left unchanged. When the two rectangles have the same size and run the same way the copy is
// one memcpy per row.
//
// The clip rectangle is the drawing area on the target; a clip region is applied by copying once for each
// of its rectangles.
//
// Returns the rectangle of target pixels the copy wrote, every one of them (empty when it wrote none); for
// a copy within one bitmap it may be larger than what was written.
TRect StretchCopy(TBitmap& target, const TRect& to, const TBitmap& source, const TRect& from);
TRect StretchCopy(TBitmap& target, const TRect& to, const TBitmap& source, const TRect& from,
                  const TRect& clip);

// The same copy, writing only what differs from the target's present content where source and
// destination run one to one (the other copies write every pixel). `changed` receives a rectangle holding
// every target pixel whose value changed (empty when none did).
TRect StretchCopy(TBitmap& target, const TRect& to, const TBitmap& source, const TRect& from,
                  const TRect& clip, TRect& changed);

// Draws the whole source unscaled with its top left corner at `at`.
void DrawBitmap(TBitmap& target, const TPoint& at, const TBitmap& source);
void DrawBitmap(TBitmap& target, const TPoint& at, const TBitmap& source, const TRect& clip);

// Draws the source unscaled at (0, 0) through `region`, cut to the target and to `clip`: one row copy per
// span of the region, nothing outside it.
void DrawThroughRegion(TBitmap& target, const TBitmap& source, const TRegion& region, const TRect& clip);
// Writes every pixel of `target` once: through `region` (cut to the target and to `clip`) the source's
// pixel, everywhere else the pixel of `background`, which has the target's size. The result of copying the
// background over the target and then DrawThroughRegion, without writing the region's pixels twice.
void DrawThroughRegionOver(TBitmap& target, const TBitmap& source, const TBitmap& background,
                           const TRegion& region, const TRect& clip);

// A stretching copy from one area of `bitmap` onto another that may overlap it. The result is the one a
// copy from an unchanged duplicate of the bitmap would give.
void StretchCopyWithin(TBitmap& bitmap, const TRect& to, const TRect& from);

// Fills the rectangle, cut to the bitmap (and to the clip rectangle), with one colour.
void FillRect(TBitmap& target, const TRect& rect, TColor colour);
void FillRect(TBitmap& target, const TRect& rect, TColor colour, const TRect& clip);

}  // namespace imagesaver::raster
