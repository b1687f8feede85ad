// The 24-bit bitmap.
#include "raster/bitmap.h"

#include <algorithm>
#include <cstring>

namespace imagesaver::raster {

TBitmap::TBitmap(int32_t width, int32_t height) {
  SetSize(width, height);
}

std::size_t TBitmap::SetDimensions(int32_t width, int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  stride_ = (width_ * kBytesPerPixel + 3) & ~3;
  return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_) + kTailSlack;
}

void TBitmap::SetSize(int32_t width, int32_t height) {
  pixels_.assign(SetDimensions(width, height), 0);
}

void TBitmap::SetSize(int32_t width, int32_t height, TColor fill) {
  const std::size_t total = SetDimensions(width, height);
  std::vector<uint8_t> row(static_cast<std::size_t>(stride_), 0);
  for (std::size_t x = 0; x + kBytesPerPixel <= static_cast<std::size_t>(width_) * kBytesPerPixel;
       x += kBytesPerPixel) {
    row[x] = BlueOf(fill);
    row[x + 1] = GreenOf(fill);
    row[x + 2] = RedOf(fill);
  }
  std::vector<uint8_t>().swap(pixels_);
  pixels_.reserve(total);
  for (int32_t y = 0; y < height_; ++y) pixels_.insert(pixels_.end(), row.begin(), row.end());
  pixels_.resize(total, 0);
}

TColor TBitmap::Pixel(int32_t x, int32_t y) const {
  const uint8_t* p = Row(y) + x * kBytesPerPixel;
  return MakeColor(p[2], p[1], p[0]);
}

void TBitmap::SetPixel(int32_t x, int32_t y, TColor colour) {
  uint8_t* p = Row(y) + x * kBytesPerPixel;
  p[0] = BlueOf(colour);
  p[1] = GreenOf(colour);
  p[2] = RedOf(colour);
}

bool operator==(const TBitmap& a, const TBitmap& b) {
  if (a.width_ != b.width_ || a.height_ != b.height_) return false;
  const auto rowBytes = static_cast<std::size_t>(a.width_) * TBitmap::kBytesPerPixel;
  for (int32_t y = 0; y < a.height_; ++y) {
    if (std::memcmp(a.Row(y), b.Row(y), rowBytes) != 0) return false;
  }
  return true;
}

}  // namespace imagesaver::raster
