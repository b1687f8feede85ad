// Gathering one row of 24-bit pixels through a table of source offsets.
#include "raster/row_gather.h"

#include <algorithm>
#include <cstring>

#include "raster/bitmap.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IMAGESAVER_SHUFFLE_GATHER 1
#endif

namespace imagesaver::raster {
namespace {

constexpr int32_t kBpp = TBitmap::kBytesPerPixel;
constexpr int32_t kBlockBytes = 16;
constexpr int32_t kMaxBlockPixels = 5;
static_assert(TBitmap::kTailSlack >= 2 * kBlockBytes - kBpp,
              "a block load may reach 29 bytes beyond a pixel");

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
__attribute__((target("ssse3"))) void GatherNarrowBlocks(uint8_t* out, const uint8_t* in,
                                                         const std::vector<TBlock>& blocks) {
  for (const TBlock& block : blocks) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + block.Source));
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.Mask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + block.Out), _mm_shuffle_epi8(pixels, mask));
  }
}

template <typename TBlock>
__attribute__((target("ssse3"))) void GatherWideBlocks(uint8_t* out, const uint8_t* in,
                                                       const std::vector<TBlock>& blocks) {
  for (const TBlock& block : blocks) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + block.Source));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + block.Source + kBlockBytes));
    const __m128i lowMask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.Mask));
    const __m128i highMask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block.Mask + kBlockBytes));
    const __m128i pixels = _mm_or_si128(_mm_shuffle_epi8(low, lowMask), _mm_shuffle_epi8(high, highMask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + block.Out), pixels);
  }
}
#endif

}  // namespace

TRowGather::TRowGather(std::vector<int32_t> offsets) : offsets_(std::move(offsets)) {
#ifdef IMAGESAVER_SHUFFLE_GATHER
  if (!HasByteShuffle()) return;
  // Magnified rows fill single-load blocks with five pixels; squeezed rows need two loads for as many.
  // Rows where even those would hold under two pixels on average stay pixel by pixel.
  const int32_t narrowCovered = PlanBlocks(narrowBlocks_);
  if (narrowCovered >= 4 * static_cast<int32_t>(narrowBlocks_.size())) {
    scalarFrom_ = narrowCovered;
    return;
  }
  narrowBlocks_.clear();
  const int32_t wideCovered = PlanBlocks(wideBlocks_);
  if (wideCovered >= 2 * static_cast<int32_t>(wideBlocks_.size())) {
    scalarFrom_ = wideCovered;
    return;
  }
  wideBlocks_.clear();
#endif
}

// Cuts the row into blocks from the left while a whole 16-byte store still fits inside the row. A block
// takes the next pixels (at most five, which fill 15 of the 16 bytes stored) as long as all their sources
// fit in its loads; mirrored rows work alike. Returns the number of pixels the blocks cover.
template <int kLoads>
int32_t TRowGather::PlanBlocks(std::vector<TBlock<kLoads>>& blocks) const {
  const auto count = static_cast<int32_t>(offsets_.size());
  const auto offset = [this](int32_t i) { return offsets_[static_cast<std::size_t>(i)]; };
  int32_t i = 0;
  while ((i * kBpp) + kBlockBytes <= count * kBpp) {
    int32_t low = offset(i), high = low;
    int32_t taken = 1;
    while (taken < kMaxBlockPixels && i + taken < count) {
      const int32_t newLow = std::min(low, offset(i + taken)), newHigh = std::max(high, offset(i + taken));
      if (newHigh + kBpp - newLow > kLoads * kBlockBytes) break;
      low = newLow;
      high = newHigh;
      ++taken;
    }
    TBlock<kLoads> block{low, i * kBpp, {}};
    std::fill(std::begin(block.Mask), std::end(block.Mask), uint8_t{0x80});  // 0x80 shuffles in a zero byte
    for (int32_t p = 0; p < taken; ++p) {
      for (int32_t c = 0; c < kBpp; ++c) {
        // Byte p * 3 + c of the block comes from byte `from` of its loads: from the first load's mask when
        // below 16, else from the second's.
        const int32_t from = offset(i + p) - low + c;
        block.Mask[(from / kBlockBytes) * kBlockBytes + p * kBpp + c] =
            static_cast<uint8_t>(from % kBlockBytes);
      }
    }
    blocks.push_back(block);
    i += taken;
  }
  return i;
}

void TRowGather::Run(uint8_t* out, const uint8_t* in) const {
#ifdef IMAGESAVER_SHUFFLE_GATHER
  if (!narrowBlocks_.empty()) GatherNarrowBlocks(out, in, narrowBlocks_);
  if (!wideBlocks_.empty()) GatherWideBlocks(out, in, wideBlocks_);
#endif
  GatherPixels(out + static_cast<std::ptrdiff_t>(scalarFrom_) * kBpp, in, offsets_.data() + scalarFrom_,
               static_cast<int32_t>(offsets_.size()) - scalarFrom_);
}

}  // namespace imagesaver::raster
