// The cross-fade mix. A product of a byte and a percentage is at most 255 · 100 = 25500; its quotient by 100
// is the product times 5243 shifted right by 19 bits (exact below 43690), so no divide instruction is needed
// and 16-bit vector lanes hold every intermediate value.
#include "raster/blend.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IMAGESAVER_VECTOR_BLEND 1
#endif

namespace imagesaver::raster {
namespace {

constexpr uint32_t kHundredthFactor = 5243;
constexpr int kHundredthShift = 19;
static_assert(25500u * kHundredthFactor >> kHundredthShift == 255, "the quotient of the largest product");

// product div 100 for a product of at most 25500.
constexpr uint32_t Hundredth(uint32_t product) {
  return (product * kHundredthFactor) >> kHundredthShift;
}

constexpr bool HundredthIsExact() {
  for (uint32_t product = 0; product <= 25500; ++product) {
    if (Hundredth(product) != product / 100) return false;
  }
  return true;
}
static_assert(HundredthIsExact(), "the multiply-shift must equal the division for every product");

void BlendPortable(uint8_t* target, const uint8_t* source, int32_t count, int32_t percent) {
  const auto keep = static_cast<uint32_t>(100 - percent), take = static_cast<uint32_t>(percent);
  for (int32_t i = 0; i < count; ++i) {
    target[i] = static_cast<uint8_t>(Hundredth(target[i] * keep) + Hundredth(source[i] * take));
  }
}

#ifdef IMAGESAVER_VECTOR_BLEND
// Sixteen bytes as two halves of eight 16-bit lanes; mulhi by 5243 is the shift by 16, three more make 19.
__attribute__((target("sse2"))) inline __m128i BlendHalf(__m128i d, __m128i n, __m128i keep, __m128i take) {
  const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(kHundredthFactor));
  const __m128i old = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(d, keep), factor), kHundredthShift - 16);
  const __m128i add = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(n, take), factor), kHundredthShift - 16);
  return _mm_add_epi16(old, add);
}

__attribute__((target("sse2"))) int32_t BlendSse2(uint8_t* target, const uint8_t* source, int32_t count,
                                                  int32_t percent) {
  const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(100 - percent));
  const __m128i take = _mm_set1_epi16(static_cast<int16_t>(percent));
  const __m128i zero = _mm_setzero_si128();
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
    const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i low = BlendHalf(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(n, zero), keep, take);
    const __m128i high = BlendHalf(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(n, zero), keep, take);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(low, high));
  }
  return i;
}

__attribute__((target("avx2"))) inline __m256i BlendHalf256(__m256i d, __m256i n, __m256i keep,
                                                            __m256i take) {
  const __m256i factor = _mm256_set1_epi16(static_cast<int16_t>(kHundredthFactor));
  const __m256i old =
      _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(d, keep), factor), kHundredthShift - 16);
  const __m256i add =
      _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(n, take), factor), kHundredthShift - 16);
  return _mm256_add_epi16(old, add);
}

// The unpacks and the pack work within each 128-bit half alike, so the bytes come back in their order.
__attribute__((target("avx2"))) int32_t BlendAvx2(uint8_t* target, const uint8_t* source, int32_t count,
                                                  int32_t percent) {
  const __m256i keep = _mm256_set1_epi16(static_cast<int16_t>(100 - percent));
  const __m256i take = _mm256_set1_epi16(static_cast<int16_t>(percent));
  const __m256i zero = _mm256_setzero_si256();
  int32_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
    const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const __m256i low =
        BlendHalf256(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(n, zero), keep, take);
    const __m256i high =
        BlendHalf256(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(n, zero), keep, take);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), _mm256_packus_epi16(low, high));
  }
  return i;
}

#endif

}  // namespace

void BlendBytes(uint8_t* target, const uint8_t* source, int32_t count, int32_t percent, TPixelPath path) {
  if (count <= 0) return;
  percent = std::clamp(percent, 0, 100);
  int32_t done = 0;
#ifdef IMAGESAVER_VECTOR_BLEND
  switch (ResolvePixelPath(path)) {
    case TPixelPath::Avx2:
      done = BlendAvx2(target, source, count, percent);
      break;
    case TPixelPath::Sse2:
      done = BlendSse2(target, source, count, percent);
      break;
    default:
      break;
  }
#else
  (void)path;
#endif
  BlendPortable(target + done, source + done, count - done, percent);
}

void BlendBitmaps(TBitmap& target, const TBitmap& source, int32_t percent, TPixelPath path) {
  path = ResolvePixelPath(path);
  const int32_t width = std::min(target.Width(), source.Width());
  const int32_t height = std::min(target.Height(), source.Height());
  for (int32_t y = 0; y < height; ++y) {
    BlendBytes(target.Row(y), source.Row(y), width * TBitmap::kBytesPerPixel, percent, path);
  }
}

}  // namespace imagesaver::raster
