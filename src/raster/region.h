// Regions: sets of pixels made of rectangles, combined by union, intersection and exclusive-or. The clip
// regions of the region effects are built from these. The banded representation and its combining rules
// are pixman's; this value type keeps pixman's C interface in region.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "raster/geometry.h"

namespace imagesaver::raster {

class TRegion {
 public:
  // The empty region.
  TRegion();
  // The pixels of the rectangle; empty when the rectangle is empty or reversed.
  explicit TRegion(const TRect& rect);
  // The union of all the rectangles, built in one pass (far cheaper than uniting them one by one); empty
  // and reversed rectangles add nothing.
  static TRegion FromRects(std::span<const TRect> rects);

  TRegion(const TRegion& other);
  TRegion(TRegion&& other) noexcept;
  TRegion& operator=(const TRegion& other);
  TRegion& operator=(TRegion&& other) noexcept;
  ~TRegion();

  TRegion& operator|=(const TRegion& other);
  TRegion& operator&=(const TRegion& other);
  TRegion& operator^=(const TRegion& other);
  friend TRegion operator|(TRegion a, const TRegion& b) { return a |= b; }
  friend TRegion operator&(TRegion a, const TRegion& b) { return a &= b; }
  friend TRegion operator^(TRegion a, const TRegion& b) { return a ^= b; }

  bool IsEmpty() const;
  bool Contains(const TPoint& p) const;
  // The smallest rectangle holding every pixel (all zero when empty).
  TRect Extents() const;
  // The region's rectangles, top to bottom and left to right within a band; they do not overlap.
  std::vector<TRect> Rects() const;
  // Calls visit(rect) for every rectangle in the order of Rects(), without building a list.
  template <typename Visit>
  void ForEachRect(Visit&& visit) const {
    int32_t count = 0;
    const TRect* rects = RawRects(count);
    for (int32_t i = 0; i < count; ++i) visit(rects[i]);
  }

  friend bool operator==(const TRegion& a, const TRegion& b);

 private:
  // pixman_region32_t is 24 bytes on every platform pixman supports (a 16-byte box and a pointer).
  alignas(8) unsigned char storage_[24];
  // pixman's boxes have the same layout as TRect (four int32_t: x1, y1, x2, y2).
  const TRect* RawRects(int32_t& count) const;
};

// The rounded rectangle (x1, y1)-(x2, y2) whose corners are cut by quarter ellipses `w` wide and `h` high, as
// the platform rasterises it; an ellipse larger than the rectangle in one direction is limited to the
// rectangle's size there. Only rows inside `limit` are rasterised, so a shape reaching far beyond the
// bitmap costs no more than its visible part.
TRegion RoundRectRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h,
                        const TRect& limit);
// The polygon through `points`, filled with the nonzero-winding rule as the platform rasterises it; only
// rows inside `limit` are rasterised.
TRegion PolygonRegion(std::span<const TPoint> points, const TRect& limit);

// One piece of a comb of equal columns: rows `Top` to `Bottom` of column `Column`.
struct TColumnPiece {
  int32_t Column;
  int32_t Top;
  int32_t Bottom;
};

// The union of pieces of columns that stand side by side, column k spanning x from k * pitch to
// k * pitch + width (`pitch` and `width` at least 1, `Column` at least 0; empty pieces add nothing). The rows
// are swept from top to bottom: a band ends wherever a piece starts or ends, and holds one span per run of
// neighbouring columns. Hundreds of columns with ragged ends thus come as a band list the region takes in one
// cheap pass, where rectangles of differing heights would cost one union per height.
TRegion ColumnsRegion(std::span<const TColumnPiece> pieces, int32_t pitch, int32_t width);

}  // namespace imagesaver::raster
