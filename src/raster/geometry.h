// Integer geometry value types: points, sizes and rectangles (left, top, right, bottom; right and bottom
// exclusive; y grows downward).
#pragma once

#include <algorithm>
#include <cstdint>

namespace imagesaver::raster {

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t Width = 0;
  int32_t Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  static constexpr TRect FromSize(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {left, top, left + width, top + height};
  }
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  constexpr TSize Size() const { return {Width(), Height()}; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(const TPoint& p) const {
    return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
  }
  constexpr TRect Translated(int32_t dx, int32_t dy) const {
    return {Left + dx, Top + dy, Right + dx, Bottom + dy};
  }
  // The common area; empty (all zero) when there is none.
  constexpr TRect Intersected(const TRect& other) const {
    const TRect common{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                       std::min(Bottom, other.Bottom)};
    return common.IsEmpty() ? TRect{} : common;
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace imagesaver::raster
