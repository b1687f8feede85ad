// The 24-bit bitmap.
#include "raster/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace imagesaver::raster {

namespace {

// The staggered starts: 17 cache lines apart, so that four bitmaps in a row begin at four different places
// within a page and within the cache's sets.
constexpr std::size_t kStartStep = 17 * 64;
constexpr std::size_t kStarts = 4;

// Hands out staggered starts in turn: with kStarts of 4 and a step of 1088 bytes, successive calls
// give 0, 1088, 2176, 3264, then 0 again. Relaxed order suffices, as only distinct counter values
// matter, not their ordering with other memory.
std::size_t NextStart() {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed) % kStarts * kStartStep;
}

}  // namespace

TBitmap::TBitmap(int32_t width, int32_t height) {
  SetSize(width, height);
}

// An empty source leaves the copy without storage and with start 0. Otherwise the copy gets its
// own staggered start, which may differ from the source's, and the memcpy also copies the slack.
TBitmap::TBitmap(const TBitmap& other)
    : width_(other.width_), height_(other.height_), stride_(other.stride_) {
  if (other.storage_.empty()) return;
  Allocate(other.Used());
  std::memcpy(Bits(), other.Bits(), other.Used());
}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this == &other) return *this;
  if (other.storage_.empty()) {
    *this = TBitmap();
    return *this;
  }
  // Storage of the right size is kept; other storage is made anew.
  if (storage_.empty() || Used() != other.Used()) Allocate(other.Used());
  // The dimensions are set only after the size test, because Used() on the line above must see
  // this bitmap's old size.
  width_ = other.width_;
  height_ = other.height_;
  stride_ = other.stride_;
  std::memcpy(Bits(), other.Bits(), other.Used());
  return *this;
}

std::size_t TBitmap::Used() const {
  // For example, width 10 and height 2 give a stride of 32 and 64 + 32 = 96 bytes.
  return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_) + kTailSlack;
}

void TBitmap::Allocate(std::size_t bytes) {
  // An empty bitmap's slack needs no staggering.
  start_ = bytes > static_cast<std::size_t>(kTailSlack) ? NextStart() : 0;
  // Swapping with an empty vector frees the old buffer before the new one is made, so the two
  // never exist at once.
  std::vector<uint8_t>().swap(storage_);
  storage_.assign(start_ + bytes, 0);
}

std::size_t TBitmap::SetDimensions(int32_t width, int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // If either side is 0, both become 0, so an empty bitmap is always 0 x 0.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  // Rounds up to a multiple of 4: width 5 gives 15 bytes, and (15 + 3) & ~3 = 16.
  stride_ = (width_ * kBytesPerPixel + 3) & ~3;
  return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_) + kTailSlack;
}

void TBitmap::SetSize(int32_t width, int32_t height) {
  const std::size_t bytes = SetDimensions(width, height);
  // Storage is reused only when its size matches exactly at the current start; the memset blackens
  // the pixels, the padding and the slack.
  if (storage_.size() == start_ + bytes) {
    std::memset(Bits(), 0, bytes);
  } else {
    Allocate(bytes);
  }
}

void TBitmap::SetSize(int32_t width, int32_t height, TColor fill) {
  const std::size_t total = SetDimensions(width, height);
  // Padding bytes past the last pixel stay 0 in every row.
  std::vector<uint8_t> row(static_cast<std::size_t>(stride_), 0);
  for (std::size_t x = 0; x + kBytesPerPixel <= static_cast<std::size_t>(width_) * kBytesPerPixel;
       x += kBytesPerPixel) {
    row[x] = BlueOf(fill);
    row[x + 1] = GreenOf(fill);
    row[x + 2] = RedOf(fill);
  }
  // Rows appended one by one, so each pixel is written once.
  std::vector<uint8_t>().swap(storage_);
  start_ = total > static_cast<std::size_t>(kTailSlack) ? NextStart() : 0;
  storage_.reserve(start_ + total);
  // Zeroes the bytes before the staggered start; the reserve above means no reallocation during
  // the inserts.
  storage_.resize(start_, 0);
  for (int32_t y = 0; y < height_; ++y) storage_.insert(storage_.end(), row.begin(), row.end());
  // Appends the tail slack as zeros.
  storage_.resize(start_ + total, 0);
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

// Only the width·3 pixel bytes of each row are compared; padding, slack and start offset are
// ignored.
bool operator==(const TBitmap& a, const TBitmap& b) {
  if (a.width_ != b.width_ || a.height_ != b.height_) return false;
  const auto rowBytes = static_cast<std::size_t>(a.width_) * TBitmap::kBytesPerPixel;
  for (int32_t y = 0; y < a.height_; ++y) {
    if (std::memcmp(a.Row(y), b.Row(y), rowBytes) != 0) return false;
  }
  return true;
}

}  // namespace imagesaver::raster
