// The rotated copy. Each row first finds the run of its pixels whose sources lie inside the picture (nothing
// else changes); the runs are then drawn in strips of columns. Where the processor has vector double
// arithmetic and gathers (four lanes with AVX2, eight with AVX-512), the sources are computed with the same
// operations in the same order as one pixel at a time, so every pixel lands on the same source pixel either
// way; the rest of a run goes one pixel at a time.
#include "raster/rotate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IMAGESAVER_VECTOR_ROTATE 1
#endif

namespace imagesaver::raster {
namespace {

constexpr int32_t kBpp = TBitmap::kBytesPerPixel;
// Columns drawn per pass over the rows; a multiple of the eight pixels a vector step draws.
constexpr int32_t kStripWidth = 128;
// How many rows ahead the vector path asks for its sources.
constexpr int32_t kPrefetchRows = 6;
// Sources of at least this many bytes are asked for ahead (the size of a 3840x1080 picture, beyond most
// processors' second-level and shared caches together).
constexpr int64_t kPrefetchBytes = 12 * 1024 * 1024;
static_assert(TBitmap::kTailSlack >= 1, "a pixel is moved as a 4-byte word");

// The row being drawn: its distance from the pivot and the products of that distance that the row shares.
struct TRotatedRow {
  double Dx0;        // dx of the first pixel drawn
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

// Pixel i's source column and row as whole numbers in doubles (NaN when the rotation is not finite).
double SourceX(const TRotation& t, const TRotatedRow& row, int32_t i) {
  return t.Pivot.X + std::rint((row.Dx0 + i) * t.Cosine - row.RowSine);
}
double SourceY(const TRotation& t, const TRotatedRow& row, int32_t i) {
  return t.Pivot.Y + std::rint((row.Dx0 + i) * t.Sine + row.RowCosine);
}

// The offset of pixel i's source, or −1.
int64_t SourceOffset(const TRotation& t, const TRotatedRow& row, int32_t i) {
  const double sx = SourceX(t, row, i), sy = SourceY(t, row, i);
  if (!(sx >= 0 && sx < t.SourceWidth && sy >= 0 && sy < t.SourceHeight)) return -1;
  return static_cast<int64_t>(sy) * t.SourceStride + static_cast<int64_t>(sx) * kBpp;
}

// The first i in [0, count] where `holds` is true (count when it never is); `holds` must be false and then
// true. The search starts at `guess` and widens by doubling steps before it bisects, so a good
// guess costs a few calls of `holds`, and any guess (even a wild one) still gives the exact answer.
template <typename Holds>
int32_t FirstWhere(int32_t count, double guess, Holds holds) {
  const int32_t g =
      std::isfinite(guess) ? static_cast<int32_t>(std::clamp(guess, 0.0, static_cast<double>(count))) : 0;
  int64_t low = 0, high = count;  // the answer lies in [low, high]
  int64_t step = 1;
  if (g < count && holds(g)) {
    high = g;
    while (high - step >= 0 && holds(static_cast<int32_t>(high - step))) {
      high -= step;
      step *= 2;
    }
    low = std::max<int64_t>(0, high - step + 1);
  } else {
    low = g + 1;
    if (low > count) return count;
    while (low + step - 1 < count && !holds(static_cast<int32_t>(low + step - 1))) {
      low += step;
      step *= 2;
    }
    high = std::min<int64_t>(count, low + step - 1);
  }
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (holds(static_cast<int32_t>(middle))) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return static_cast<int32_t>(low);
}

// The pixels [first, last) of a row whose sources lie inside the picture. Along a row each source coordinate
// is monotonic in i (every step of its formula is: a product by a fixed factor, a difference with a fixed
// term, rounding), rising when its factor is positive and falling when negative, so the pixels with a source
// column in [0, width) are one run, and so are those with a source row in [0, height); both are found with
// the very formulas the pixels use, starting from where the unrounded line crosses each edge. A non-finite
// rotation matches nothing.
std::pair<int32_t, int32_t> InsideRun(const TRotation& t, const TRotatedRow& row, int32_t count) {
  // `coordinate(i)` is about start + i·factor before rounding; `edge(e)` is where that reaches e − 0.5, the
  // guess for the first pixel whose coordinate is e or more (or less, when falling).
  const auto run = [count](auto coordinate, double factor, double start,
                           int32_t limit) -> std::pair<int32_t, int32_t> {
    const auto edge = [&](int32_t e) { return (e - 0.5 - start) / factor; };
    if (factor < 0) {
      return {FirstWhere(count, edge(limit), [&](int32_t i) { return coordinate(i) < limit; }),
              FirstWhere(count, edge(0), [&](int32_t i) { return coordinate(i) < 0; })};
    }
    return {FirstWhere(count, edge(0), [&](int32_t i) { return coordinate(i) >= 0; }),
            FirstWhere(count, edge(limit), [&](int32_t i) { return coordinate(i) >= limit; })};
  };
  const auto columns = run([&](int32_t i) { return SourceX(t, row, i); }, t.Cosine,
                           t.Pivot.X + row.Dx0 * t.Cosine - row.RowSine, t.SourceWidth);
  const auto rows = run([&](int32_t i) { return SourceY(t, row, i); }, t.Sine,
                        t.Pivot.Y + row.Dx0 * t.Sine + row.RowCosine, t.SourceHeight);
  const int32_t first = std::max(columns.first, rows.first);
  return {first, std::max(first, std::min(columns.second, rows.second))};
}

// Moves one pixel as a 4-byte word whose fourth byte keeps the target's own byte, which belongs to the next
// pixel (or the row's padding, or the bitmap's slack) and is written later if at all.
void MovePixel(uint8_t* at, const uint8_t* from) {
  uint32_t pixel, kept;
  std::memcpy(&pixel, from, 4);
  std::memcpy(&kept, at, 4);
  if constexpr (std::endian::native == std::endian::little) {
    pixel = (pixel & 0x00FFFFFFu) | (kept & 0xFF000000u);
  } else {
    pixel = (pixel & 0xFFFFFF00u) | (kept & 0x000000FFu);
  }
  std::memcpy(at, &pixel, 4);
}

void RotateRowPortable(uint8_t* out, const uint8_t* in, int32_t from, int32_t count, const TRotation& t,
                       const TRotatedRow& row) {
  for (int32_t i = from; i < count; ++i) {
    const int64_t offset = SourceOffset(t, row, i);
    if (offset >= 0) MovePixel(out + static_cast<std::ptrdiff_t>(i) * kBpp, in + offset);
  }
}

#ifdef IMAGESAVER_VECTOR_ROTATE
// The sources of four pixels, dx to dx + 3, as column and row.
__attribute__((target("avx2"))) inline void FourSources(__m256d dx, const TRotation& t,
                                                        const TRotatedRow& row, __m128i& sx, __m128i& sy) {
  const __m256d u = _mm256_sub_pd(_mm256_mul_pd(dx, _mm256_set1_pd(t.Cosine)), _mm256_set1_pd(row.RowSine));
  const __m256d v = _mm256_add_pd(_mm256_mul_pd(dx, _mm256_set1_pd(t.Sine)), _mm256_set1_pd(row.RowCosine));
  sx = _mm256_cvtpd_epi32(u);
  sy = _mm256_cvtpd_epi32(v);
}

// Eight pixels per step, all of whose sources lie inside the picture: their source offsets (the conversion to
// integers rounds in the processor's current mode, as rint does: halves to even unless a program changed it),
// one gather, and the eight pixels' 24 bytes stored as a 16-byte and an 8-byte part. Returns how many pixels
// it drew.
//
// The sources lie along a slant through the picture, one or two pixels per source row, which the processor
// cannot foresee: for a picture too large for the caches (`Prefetch`), each step also asks for the source
// bytes of the same columns kPrefetchRows rows further down (their offset differs from these by about a fixed
// amount), so they are in the cache when that row is drawn. A prefetch never faults, so an estimate outside
// the picture is harmless. A picture that stays in the caches is drawn faster without the extra work.
template <bool Prefetch>
__attribute__((target("avx2"))) int32_t RotateRunAvx2(uint8_t* out, const uint8_t* in, int32_t count,
                                                      const TRotation& t, const TRotatedRow& row) {
  const __m256i ahead =
      _mm256_set1_epi32(static_cast<int32_t>(std::lrint(-kPrefetchRows * t.Sine)) * kBpp +
                        static_cast<int32_t>(std::lrint(kPrefetchRows * t.Cosine)) * t.SourceStride);
  const __m256i pivotX = _mm256_set1_epi32(t.Pivot.X), pivotY = _mm256_set1_epi32(t.Pivot.Y);
  const __m256i stride = _mm256_set1_epi32(t.SourceStride);
  // Within each 128-bit half, four 4-byte lanes to twelve bytes; then the upper half's twelve bytes right
  // after the lower half's.
  const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5,
                                        6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  const __m256d four = _mm256_set1_pd(4.0);
  __m256d dx = _mm256_setr_pd(row.Dx0, row.Dx0 + 1, row.Dx0 + 2, row.Dx0 + 3);
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    __m128i sxLow, syLow, sxHigh, syHigh;
    FourSources(dx, t, row, sxLow, syLow);
    dx = _mm256_add_pd(dx, four);
    FourSources(dx, t, row, sxHigh, syHigh);
    dx = _mm256_add_pd(dx, four);
    const __m256i sx = _mm256_add_epi32(_mm256_set_m128i(sxHigh, sxLow), pivotX);
    const __m256i sy = _mm256_add_epi32(_mm256_set_m128i(syHigh, syLow), pivotY);
    const __m256i offset =
        _mm256_add_epi32(_mm256_mullo_epi32(sy, stride), _mm256_add_epi32(sx, _mm256_add_epi32(sx, sx)));
    if constexpr (Prefetch) {
      alignas(32) int32_t next[8];
      _mm256_store_si256(reinterpret_cast<__m256i*>(next), _mm256_add_epi32(offset, ahead));
      for (const int32_t at : next) {
        _mm_prefetch(
            reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(in) + static_cast<uintptr_t>(at)),
            _MM_HINT_T0);
      }
    }
    const __m256i pixels = _mm256_i32gather_epi32(reinterpret_cast<const int*>(in), offset, 1);
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(pixels, pack), join);
    uint8_t* at = out + static_cast<std::ptrdiff_t>(i) * kBpp;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm256_castsi256_si128(packed));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at + 16), _mm256_extracti128_si256(packed, 1));
  }
  return i;
}

// Eight doubles to whole numbers in the current rounding mode. (Here and below the zeroing or fully masked
// forms stand for the plain intrinsics, which some compilers' headers build on an undefined vector that the
// compiler then warns about.)
__attribute__((target("avx512f"))) inline __m256i Convert(__m512d values) {
  return _mm512_maskz_cvtpd_epi32(0xFF, values);
}

// Two halves as one vector.
__attribute__((target("avx512f"))) inline __m512i Join(__m256i low, __m256i high) {
  const __m512i zero = _mm512_setzero_si512();
  return _mm512_mask_inserti64x4(zero, 0xFF, _mm512_mask_inserti64x4(zero, 0xFF, zero, low, 0), high, 1);
}

// Sixteen pixels per step as RotateRunAvx2 draws eight, for pictures that stay in the caches: two times eight
// sources, one gather, and the sixteen pixels' 48 bytes picked out of the gathered 64 by one byte permute and
// stored under a mask.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int32_t RotateRunAvx512(
    uint8_t* out, const uint8_t* in, int32_t count, const TRotation& t, const TRotatedRow& row) {
  const __m512d cosine = _mm512_set1_pd(t.Cosine), sine = _mm512_set1_pd(t.Sine);
  const __m512d rowSine = _mm512_set1_pd(row.RowSine), rowCosine = _mm512_set1_pd(row.RowCosine);
  const __m512i pivotX = _mm512_set1_epi32(t.Pivot.X), pivotY = _mm512_set1_epi32(t.Pivot.Y);
  const __m512i stride = _mm512_set1_epi32(t.SourceStride);
  // Byte k of the 48 comes from byte k mod 3 of 4-byte lane k div 3.
  alignas(64) uint8_t pick[64] = {};
  for (int k = 0; k < 48; ++k) pick[k] = static_cast<uint8_t>(k / 3 * 4 + k % 3);
  const __m512i pack = _mm512_load_si512(pick);
  constexpr __mmask64 kStored = (__mmask64{1} << 48) - 1;
  const __m512d eight = _mm512_set1_pd(8.0);
  __m512d dx = _mm512_add_pd(_mm512_set1_pd(row.Dx0), _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7));
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i sxLow = Convert(_mm512_sub_pd(_mm512_mul_pd(dx, cosine), rowSine));
    const __m256i syLow = Convert(_mm512_add_pd(_mm512_mul_pd(dx, sine), rowCosine));
    dx = _mm512_add_pd(dx, eight);
    const __m256i sxHigh = Convert(_mm512_sub_pd(_mm512_mul_pd(dx, cosine), rowSine));
    const __m256i syHigh = Convert(_mm512_add_pd(_mm512_mul_pd(dx, sine), rowCosine));
    dx = _mm512_add_pd(dx, eight);
    const __m512i sx = _mm512_add_epi32(Join(sxLow, sxHigh), pivotX);
    const __m512i sy = _mm512_add_epi32(Join(syLow, syHigh), pivotY);
    const __m512i offset =
        _mm512_add_epi32(_mm512_mullo_epi32(sy, stride), _mm512_add_epi32(sx, _mm512_add_epi32(sx, sx)));
    const __m512i pixels = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, offset, in, 1);
    _mm512_mask_storeu_epi8(out + static_cast<std::ptrdiff_t>(i) * kBpp, kStored,
                            _mm512_maskz_permutexvar_epi8(~__mmask64{0}, pack, pixels));
  }
  return i;
}
#endif

// Offsets fit 32 bits, and the pivot products fit the four-lane conversion, for any bitmap below 2 GB.
bool FitsNarrowOffsets(const TBitmap& target, const TBitmap& source, const TPoint& pivot) {
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max() / 4;
  const auto far = [](int64_t v) { return v > kLimit || v < -kLimit; };
  return static_cast<int64_t>(source.Stride()) * source.Height() < std::numeric_limits<int32_t>::max() &&
         !far(target.Width()) && !far(target.Height()) && !far(source.Width()) && !far(source.Height()) &&
         !far(pivot.X) && !far(pivot.Y);
}

}  // namespace

void CopyRotated(TBitmap& target, const TBitmap& source, const TPoint& pivot, double cosine, double sine,
                 TPixelPath path) {
  CopyRotated(target, target, source, pivot, cosine, sine, path);
}

void CopyRotated(TBitmap& target, const TBitmap& old, const TBitmap& source, const TPoint& pivot,
                 double cosine, double sine, TPixelPath path) {
  const int32_t width = std::min({target.Width(), old.Width(), source.Width()});
  const int32_t height = std::min({target.Height(), old.Height(), source.Height()});
  if (width <= 0 || height <= 0) return;
  const TRotation t{pivot, cosine, sine, source.Width(), source.Height(), source.Stride()};
  const TPixelPath resolved = ResolvePixelPath(path);
  const bool vector = UsesAvx2(resolved) && FitsNarrowOffsets(target, source, pivot);
  const bool prefetch = static_cast<int64_t>(source.Stride()) * source.Height() >= kPrefetchBytes;
  // A picture beyond the caches is drawn fastest by the AVX2 steps that ask for their sources ahead.
  const bool wide = vector && resolved == TPixelPath::Avx512 && !prefetch;
  const auto rowAt = [&](int32_t r, int32_t first) {
    const double dy = static_cast<double>(r) - pivot.Y;
    return TRotatedRow{static_cast<double>(first) - pivot.X, dy * sine, dy * cosine};
  };
  std::vector<std::pair<int32_t, int32_t>> runs(static_cast<std::size_t>(height));
  for (int32_t r = 0; r < height; ++r) runs[static_cast<std::size_t>(r)] = InsideRun(t, rowAt(r, 0), width);
  // The pixels without a source keep the old content: taken from `old` first, so that a rotated pixel's
  // 4-byte store keeps a neighbour that already holds its final value.
  if (&old != &target) {
    for (int32_t r = 0; r < height; ++r) {
      const auto [runFirst, runEnd] = runs[static_cast<std::size_t>(r)];
      uint8_t* out = target.Row(r);
      const uint8_t* in = old.Row(r);
      std::memcpy(out, in, static_cast<std::size_t>(runFirst) * kBpp);
      std::memcpy(out + static_cast<std::ptrdiff_t>(runEnd) * kBpp,
                  in + static_cast<std::ptrdiff_t>(runEnd) * kBpp,
                  static_cast<std::size_t>(width - runEnd) * kBpp);
    }
  }
  // Strips of columns, top to bottom within each: a strip's sources in neighbouring rows lie close together,
  // so they stay in the processor's nearest cache while a whole row's would not.
  for (int32_t left = 0; left < width; left += kStripWidth) {
    const int32_t right = std::min(left + kStripWidth, width);
    for (int32_t r = 0; r < height; ++r) {
      const auto [runFirst, runEnd] = runs[static_cast<std::size_t>(r)];
      const int32_t first = std::max(left, runFirst), end = std::min(right, runEnd);
      if (first >= end) continue;
      const TRotatedRow row = rowAt(r, first);
      uint8_t* out = target.Row(r) + static_cast<std::ptrdiff_t>(first) * kBpp;
      int32_t done = 0;
#ifdef IMAGESAVER_VECTOR_ROTATE
      if (wide) done = RotateRunAvx512(out, source.Bits(), end - first, t, row);
      if (vector) {
        // The pixels after the wide steps' last, as a row of their own (dx stays a whole number).
        const TRotatedRow rest{row.Dx0 + done, row.RowSine, row.RowCosine};
        uint8_t* restOut = out + static_cast<std::ptrdiff_t>(done) * kBpp;
        done += prefetch ? RotateRunAvx2<true>(restOut, source.Bits(), end - first - done, t, rest)
                         : RotateRunAvx2<false>(restOut, source.Bits(), end - first - done, t, rest);
      }
#endif
      RotateRowPortable(out, source.Bits(), done, end - first, t, row);
    }
  }
  (void)vector;
  (void)prefetch;
  (void)wide;
}

}  // namespace imagesaver::raster
