// A 24-bit bitmap: three bytes per pixel in the order blue, green, red; rows top to bottom, each reachable
// by pointer. Copying a bitmap copies its pixels (one block copy); moving it is free.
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

  uint8_t* Row(int32_t y) {
    return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_);
  }
  const uint8_t* Row(int32_t y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_);
  }
  uint8_t* Bits() { return pixels_.data(); }
  const uint8_t* Bits() const { return pixels_.data(); }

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

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace imagesaver::raster
