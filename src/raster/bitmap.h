// A 24-bit bitmap: three bytes per pixel in the order blue, green, red; rows top to bottom, each reachable
// by pointer. Copying a bitmap copies its pixels (one block copy); moving it is free.
//
// Bitmaps start at one of a few staggered distances from the start of their storage. Large blocks come from
// the system at the same distance from a 4 KiB page boundary, so without it the same pixel of two bitmaps
// would lie at the same address within a page, and a routine that reads two bitmaps and writes a third
// (a blend, a select) would stall the processor on addresses that look alike in their low bits.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/colour.h"
#include "raster/geometry.h"

namespace imagesaver::raster {

class TBitmap {
 public:
  static constexpr int32_t kBytesPerPixel = 3;

  TBitmap() = default;
  // A black bitmap; a negative size counts as 0.
  TBitmap(int32_t width, int32_t height);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  TBitmap(TBitmap&& other) noexcept = default;
  TBitmap& operator=(TBitmap&& other) noexcept = default;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  TSize Size() const { return {width_, height_}; }
  TRect Bounds() const { return {0, 0, width_, height_}; }
  bool IsEmpty() const { return width_ == 0 || height_ == 0; }
  // Bytes from the start of one row to the start of the next (rows are padded to 4 bytes).
  int32_t Stride() const { return stride_; }
  // The pixel storage is followed by this many spare bytes, so that a pixel routine may load a 4-byte word
  // or two 16-byte blocks starting at any pixel, even the last pixel of the last row.
  static constexpr int32_t kTailSlack = 32;

  uint8_t* Row(int32_t y) { return Bits() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_); }
  const uint8_t* Row(int32_t y) const {
    return Bits() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_);
  }
  uint8_t* Bits() { return storage_.data() + start_; }
  const uint8_t* Bits() const { return storage_.data() + start_; }

  // Resizes to width x height; the content becomes black.
  void SetSize(int32_t width, int32_t height);
  // Resizes to width x height with every pixel of the colour, each written once (the old pixels are
  // let go first, so a large bitmap never lives twice).
  void SetSize(int32_t width, int32_t height, TColor fill);

  TColor Pixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, TColor colour);

  friend bool operator==(const TBitmap& a, const TBitmap& b);

 private:
  // Sets the dimensions and stride; answers the byte count of the pixel storage including the slack.
  std::size_t SetDimensions(int32_t width, int32_t height);
  // The byte count of the pixels and the slack.
  std::size_t Used() const;
  // Makes storage for `bytes` bytes of pixels and slack at a new staggered start, all zero.
  void Allocate(std::size_t bytes);

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
  std::size_t start_ = 0;  // where the pixels begin in the storage
  std::vector<uint8_t> storage_;
};

}  // namespace imagesaver::raster
