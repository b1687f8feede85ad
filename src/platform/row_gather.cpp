// Gathering one row of 24-bit pixels through a table of source offsets.
#include "platform/row_gather.h"

#include <algorithm>
#include <cstring>

#include "platform/bitmap.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IMAGESAVER_SHUFFLE_GATHER 1
#endif

namespace imagesaver::platform {
namespace {

constexpr int32_t kBpp = TBitmap::kBytesPerPixel;
constexpr int32_t kBlockBytes = 16;
constexpr int32_t kMaxBlockPixels = 5;
static_assert(TBitmap::kTailSlack >= kBlockBytes - kBpp, "a block load may reach 13 bytes beyond a pixel");

// Pixel by pixel: all but the last pixel move as one 4-byte word whose fourth byte the next pixel
// overwrites; the last moves as three bytes.
void GatherPixels(uint8_t* out, const uint8_t* in, const int32_t* offsets, int32_t count) {
  if (count <= 0) return;
  for (int32_t i = 0; i + 1 < count; ++i) {
    uint32_t word;
    std::memcpy(&word, in + offsets[i], 4);
    std::memcpy(out + static_cast<std::ptrdiff_t>(i) * kBpp, &word, 4);
  }
  std::memcpy(out + static_cast<std::ptrdiff_t>(count - 1) * kBpp, in + offsets[count - 1], kBpp);
}

#ifdef IMAGESAVER_SHUFFLE_GATHER
bool HasByteShuffle() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

template <typename TBlock>
__attribute__((target("ssse3"))) void GatherBlocks(uint8_t* out, const uint8_t* in,
                                                   const std::vector<TBlock>& blocks) {
  for (const TBlock& block : blocks) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + block.Source));
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.Mask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + block.Out), _mm_shuffle_epi8(pixels, mask));
  }
}
#endif

}  // namespace

TRowGather::TRowGather(std::vector<int32_t> offsets) : offsets_(std::move(offsets)) {
#ifdef IMAGESAVER_SHUFFLE_GATHER
  if (HasByteShuffle()) PlanBlocks();
#endif
}

// Cuts the row into blocks from the left while a whole 16-byte store still fits inside the row. A block
// takes the next pixels as long as all their sources fit in one 16-byte load (any magnification, mirrored
// or not; squeezes get fewer pixels per block). Rows where blocks would hold under two pixels on average
// stay pixel by pixel.
void TRowGather::PlanBlocks() {
  const auto count = static_cast<int32_t>(offsets_.size());
  std::vector<TBlock> blocks;
  int32_t i = 0;
  while ((i * kBpp) + kBlockBytes <= count * kBpp) {
    int32_t low = offsets_[static_cast<std::size_t>(i)], high = low;
    int32_t taken = 1;
    while (taken < kMaxBlockPixels && i + taken < count) {
      const int32_t next = offsets_[static_cast<std::size_t>(i + taken)];
      const int32_t newLow = std::min(low, next), newHigh = std::max(high, next);
      if (newHigh + kBpp - newLow > kBlockBytes) break;
      low = newLow;
      high = newHigh;
      ++taken;
    }
    TBlock block{low, i * kBpp, {}};
    std::fill(std::begin(block.Mask), std::end(block.Mask), uint8_t{0x80});  // 0x80: a zero byte
    for (int32_t p = 0; p < taken; ++p) {
      for (int32_t c = 0; c < kBpp; ++c) {
        block.Mask[p * kBpp + c] = static_cast<uint8_t>(offsets_[static_cast<std::size_t>(i + p)] - low + c);
      }
    }
    blocks.push_back(block);
    i += taken;
  }
  if (i < 2 * static_cast<int32_t>(blocks.size())) return;
  blocks_ = std::move(blocks);
  scalarFrom_ = i;
}

void TRowGather::Run(uint8_t* out, const uint8_t* in) const {
  int32_t from = 0;
#ifdef IMAGESAVER_SHUFFLE_GATHER
  if (!blocks_.empty()) {
    GatherBlocks(out, in, blocks_);
    from = scalarFrom_;
  }
#endif
  GatherPixels(out + static_cast<std::ptrdiff_t>(from) * kBpp, in, offsets_.data() + from,
               static_cast<int32_t>(offsets_.size()) - from);
}

}  // namespace imagesaver::platform
