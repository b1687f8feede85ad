// The rotated copy, one row at a time: first the byte offset of every pixel's source (or −1 when it lies
// outside the source), then the pixels. Where the processor has four-lane double arithmetic the offsets are
// computed four at a time with the same operations in the same order as one at a time, so every pixel lands
// on the same source pixel either way.
#include "raster/rotate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IMAGESAVER_VECTOR_ROTATE 1
#endif

namespace imagesaver::raster {
namespace {

constexpr int32_t kBpp = TBitmap::kBytesPerPixel;
static_assert(TBitmap::kTailSlack >= 1, "a pixel is moved as a 4-byte word");

// The row being drawn: its distance from the pivot and the products of that distance that the row shares.
struct TRotatedRow {
  double Dx0;        // dx of the row's first pixel
  double RowSine;    // dy·sine
  double RowCosine;  // dy·cosine
};

struct TRotation {
  TPoint Pivot;
  double Cosine;
  double Sine;
  int32_t SourceWidth;
  int32_t SourceHeight;
  int32_t SourceStride;
};

// The offset of pixel i's source, or −1.
int64_t SourceOffset(const TRotation& t, const TRotatedRow& row, int32_t i) {
  const double dx = row.Dx0 + i;
  const double sx = t.Pivot.X + std::rint(dx * t.Cosine - row.RowSine);
  const double sy = t.Pivot.Y + std::rint(dx * t.Sine + row.RowCosine);
  if (!(sx >= 0 && sx < t.SourceWidth && sy >= 0 && sy < t.SourceHeight)) return -1;
  return static_cast<int64_t>(sy) * t.SourceStride + static_cast<int64_t>(sx) * kBpp;
}

template <typename TOffset>
void OffsetsPortable(TOffset* offsets, int32_t from, int32_t count, const TRotation& t,
                     const TRotatedRow& row) {
  for (int32_t i = from; i < count; ++i) offsets[i] = static_cast<TOffset>(SourceOffset(t, row, i));
}

#ifdef IMAGESAVER_VECTOR_ROTATE
// Four pixels per step. The conversion to integers rounds in the processor's current mode, as rint does
// (halves to even unless a program changed it). Returns how many offsets it wrote.
__attribute__((target("avx2"))) int32_t OffsetsAvx2(int32_t* offsets, int32_t count, const TRotation& t,
                                                    const TRotatedRow& row) {
  const __m256d cosine = _mm256_set1_pd(t.Cosine), sine = _mm256_set1_pd(t.Sine);
  const __m256d rowSine = _mm256_set1_pd(row.RowSine), rowCosine = _mm256_set1_pd(row.RowCosine);
  const __m256d four = _mm256_set1_pd(4.0);
  const __m128i pivotX = _mm_set1_epi32(t.Pivot.X), pivotY = _mm_set1_epi32(t.Pivot.Y);
  const __m128i minusOne = _mm_set1_epi32(-1);
  const __m128i width = _mm_set1_epi32(t.SourceWidth), height = _mm_set1_epi32(t.SourceHeight);
  const __m128i stride = _mm_set1_epi32(t.SourceStride);
  __m256d dx = _mm256_setr_pd(row.Dx0, row.Dx0 + 1, row.Dx0 + 2, row.Dx0 + 3);
  int32_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m256d u = _mm256_sub_pd(_mm256_mul_pd(dx, cosine), rowSine);
    const __m256d v = _mm256_add_pd(_mm256_mul_pd(dx, sine), rowCosine);
    const __m128i sx = _mm_add_epi32(_mm256_cvtpd_epi32(u), pivotX);
    const __m128i sy = _mm_add_epi32(_mm256_cvtpd_epi32(v), pivotY);
    const __m128i inside =
        _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(sx, minusOne), _mm_cmplt_epi32(sx, width)),
                      _mm_and_si128(_mm_cmpgt_epi32(sy, minusOne), _mm_cmplt_epi32(sy, height)));
    const __m128i offset =
        _mm_add_epi32(_mm_mullo_epi32(sy, stride), _mm_add_epi32(sx, _mm_add_epi32(sx, sx)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(offsets + i),
                     _mm_or_si128(offset, _mm_xor_si128(inside, minusOne)));
    dx = _mm256_add_pd(dx, four);
  }
  return i;
}
#endif

// Moves each pixel with a source as one 4-byte word whose fourth byte keeps the target's own byte, which
// belongs to the next pixel (or the row's padding or the bitmap's slack) and is written later if at all.
template <typename TOffset>
void MovePixels(uint8_t* out, const uint8_t* in, const TOffset* offsets, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (offsets[i] < 0) continue;
    uint32_t pixel, kept;
    std::memcpy(&pixel, in + offsets[i], 4);
    uint8_t* at = out + static_cast<std::ptrdiff_t>(i) * kBpp;
    std::memcpy(&kept, at, 4);
    if constexpr (std::endian::native == std::endian::little) {
      pixel = (pixel & 0x00FFFFFFu) | (kept & 0xFF000000u);
    } else {
      pixel = (pixel & 0xFFFFFF00u) | (kept & 0x000000FFu);
    }
    std::memcpy(at, &pixel, 4);
  }
}

// Offsets fit 32 bits, and the pivot products fit the four-lane conversion, for any bitmap below 2 GB.
bool FitsNarrowOffsets(const TBitmap& target, const TBitmap& source, const TPoint& pivot) {
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max() / 4;
  const auto far = [](int64_t v) { return v > kLimit || v < -kLimit; };
  return static_cast<int64_t>(source.Stride()) * source.Height() < std::numeric_limits<int32_t>::max() &&
         !far(target.Width()) && !far(target.Height()) && !far(source.Width()) && !far(source.Height()) &&
         !far(pivot.X) && !far(pivot.Y);
}

template <typename TOffset>
void CopyRows(TBitmap& target, const TBitmap& source, const TRotation& t, int32_t width, int32_t height,
              bool vector) {
  std::vector<TOffset> offsets(static_cast<std::size_t>(width));
  for (int32_t r = 0; r < height; ++r) {
    const double dy = static_cast<double>(r) - t.Pivot.Y;
    const TRotatedRow row{0.0 - t.Pivot.X, dy * t.Sine, dy * t.Cosine};
    int32_t done = 0;
#ifdef IMAGESAVER_VECTOR_ROTATE
    if constexpr (std::is_same_v<TOffset, int32_t>) {
      if (vector) done = OffsetsAvx2(offsets.data(), width, t, row);
    }
#endif
    OffsetsPortable(offsets.data(), done, width, t, row);
    MovePixels(target.Row(r), source.Bits(), offsets.data(), width);
  }
  (void)vector;
}

}  // namespace

void CopyRotated(TBitmap& target, const TBitmap& source, const TPoint& pivot, double cosine, double sine,
                 TPixelPath path) {
  const int32_t width = std::min(target.Width(), source.Width());
  const int32_t height = std::min(target.Height(), source.Height());
  if (width <= 0 || height <= 0) return;
  const TRotation t{pivot, cosine, sine, source.Width(), source.Height(), source.Stride()};
  if (!FitsNarrowOffsets(target, source, pivot)) {
    CopyRows<int64_t>(target, source, t, width, height, false);
    return;
  }
  CopyRows<int32_t>(target, source, t, width, height, ResolvePixelPath(path) == TPixelPath::Avx2);
}

}  // namespace imagesaver::raster
