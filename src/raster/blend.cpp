// The cross-fade mix. For a share k of 1 to 99 percent, byte·k div 100 is (byte · M) >> 16 with
// M = ceil(k · 65536 / 100): the multiplier overshoots k/100 by less than 1/65536, so the product overshoots
// by less than 255/65536, too little to carry the quotient's fraction (a whole number of hundredths, at most
// 99/100) past the next integer. So no divide instruction is needed, and a 16-bit vector lane's high product
// gives each quotient in one instruction. Shares of 0 and 100 percent are a plain keep and a plain copy.
#include "raster/blend.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IMAGESAVER_VECTOR_BLEND 1
#endif

namespace imagesaver::raster {
namespace {

// The multiplier for a share of k percent, 1 to 99.
constexpr uint32_t ShareFactor(int32_t k) {
  return (static_cast<uint32_t>(k) * 65536u + 99u) / 100u;
}

// byte·k div 100 for a share of 1 to 99 percent.
constexpr uint32_t Share(uint32_t byte, uint32_t factor) {
  return (byte * factor) >> 16;
}

constexpr bool ShareIsExact() {
  for (int32_t k = 1; k <= 99; ++k) {
    if (ShareFactor(k) > 0xFFFF) return false;
    for (uint32_t byte = 0; byte <= 255; ++byte) {
      if (Share(byte, ShareFactor(k)) != byte * static_cast<uint32_t>(k) / 100) return false;
    }
  }
  return true;
}
static_assert(ShareIsExact(), "the multiply-shift must equal the division for every byte and share");

// `target` may be `old` itself: each byte is read before it is written.
void BlendPortable(uint8_t* target, const uint8_t* old, const uint8_t* source, int32_t count,
                   int32_t percent) {
  const uint32_t keep = ShareFactor(100 - percent), take = ShareFactor(percent);
  for (int32_t i = 0; i < count; ++i) {
    target[i] = static_cast<uint8_t>(Share(old[i], keep) + Share(source[i], take));
  }
}

#ifdef IMAGESAVER_VECTOR_BLEND
// Sixteen bytes as two halves of eight 16-bit lanes.
__attribute__((target("sse2"))) inline __m128i BlendHalf(__m128i d, __m128i n, __m128i keep, __m128i take) {
  return _mm_add_epi16(_mm_mulhi_epu16(d, keep), _mm_mulhi_epu16(n, take));
}

__attribute__((target("sse2"))) int32_t BlendSse2(uint8_t* target, const uint8_t* old, const uint8_t* source,
                                                  int32_t count, int32_t percent) {
  const __m128i keep = _mm_set1_epi16(static_cast<int16_t>(ShareFactor(100 - percent)));
  const __m128i take = _mm_set1_epi16(static_cast<int16_t>(ShareFactor(percent)));
  const __m128i zero = _mm_setzero_si128();
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(old + i));
    const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i low = BlendHalf(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(n, zero), keep, take);
    const __m128i high = BlendHalf(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(n, zero), keep, take);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(low, high));
  }
  return i;
}

__attribute__((target("avx2"))) inline __m256i BlendHalf256(__m256i d, __m256i n, __m256i keep,
                                                            __m256i take) {
  return _mm256_add_epi16(_mm256_mulhi_epu16(d, keep), _mm256_mulhi_epu16(n, take));
}

// The unpacks and the pack work within each 128-bit half alike, so the bytes come back in their order.
__attribute__((target("avx2"))) int32_t BlendAvx2(uint8_t* target, const uint8_t* old, const uint8_t* source,
                                                  int32_t count, int32_t percent) {
  const __m256i keep = _mm256_set1_epi16(static_cast<int16_t>(ShareFactor(100 - percent)));
  const __m256i take = _mm256_set1_epi16(static_cast<int16_t>(ShareFactor(percent)));
  const __m256i zero = _mm256_setzero_si256();
  int32_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(old + i));
    const __m256i n = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const __m256i low =
        BlendHalf256(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(n, zero), keep, take);
    const __m256i high =
        BlendHalf256(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(n, zero), keep, take);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), _mm256_packus_epi16(low, high));
  }
  return i;
}

// A blend instruction takes a byte from the source where the mask byte's top bit is set, which a mask of
// 0xFF and 0 bytes gives as the bitwise select below.
__attribute__((target("avx2"))) int32_t SelectAvx2(uint8_t* target, const uint8_t* source,
                                                   const uint8_t* background, const uint8_t* mask,
                                                   int32_t count) {
  int32_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(background + i));
    const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i),
                        _mm256_or_si256(_mm256_and_si256(m, s), _mm256_andnot_si256(m, b)));
  }
  return i;
}

__attribute__((target("sse2"))) int32_t SelectSse2(uint8_t* target, const uint8_t* source,
                                                   const uint8_t* background, const uint8_t* mask,
                                                   int32_t count) {
  int32_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(background + i));
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i),
                     _mm_or_si128(_mm_and_si128(m, s), _mm_andnot_si128(m, b)));
  }
  return i;
}

#endif

}  // namespace

void SelectBytes(uint8_t* target, const uint8_t* source, const uint8_t* background, const uint8_t* mask,
                 int32_t count, TPixelPath path) {
  int32_t done = 0;
#ifdef IMAGESAVER_VECTOR_BLEND
  switch (ResolvePixelPath(path)) {
    case TPixelPath::Avx512:
    case TPixelPath::Avx2:
      done = SelectAvx2(target, source, background, mask, count);
      break;
    case TPixelPath::Sse2:
      done = SelectSse2(target, source, background, mask, count);
      break;
    default:
      break;
  }
#else
  (void)path;
#endif
  for (int32_t i = done; i < count; ++i)
    target[i] = static_cast<uint8_t>((source[i] & mask[i]) | (background[i] & ~mask[i]));
}

void BlendBytes(uint8_t* target, const uint8_t* source, int32_t count, int32_t percent, TPixelPath path) {
  BlendBytes(target, target, source, count, percent, path);
}

void BlendBytes(uint8_t* target, const uint8_t* old, const uint8_t* source, int32_t count, int32_t percent,
                TPixelPath path) {
  if (count <= 0) return;
  percent = std::clamp(percent, 0, 100);
  if (percent == 0) {
    if (target != old) std::memcpy(target, old, static_cast<std::size_t>(count));
    return;
  }
  if (percent == 100) {
    std::memcpy(target, source, static_cast<std::size_t>(count));
    return;
  }
  int32_t done = 0;
#ifdef IMAGESAVER_VECTOR_BLEND
  switch (ResolvePixelPath(path)) {
    case TPixelPath::Avx512:
    case TPixelPath::Avx2:
      done = BlendAvx2(target, old, source, count, percent);
      break;
    case TPixelPath::Sse2:
      done = BlendSse2(target, old, source, count, percent);
      break;
    default:
      break;
  }
#else
  (void)path;
#endif
  BlendPortable(target + done, old + done, source + done, count - done, percent);
}

void BlendBitmaps(TBitmap& target, const TBitmap& source, int32_t percent, TPixelPath path) {
  BlendBitmaps(target, target, source, percent, path);
}

void BlendBitmaps(TBitmap& target, const TBitmap& old, const TBitmap& source, int32_t percent,
                  TPixelPath path) {
  path = ResolvePixelPath(path);
  const int32_t width = std::min({target.Width(), old.Width(), source.Width()});
  const int32_t height = std::min({target.Height(), old.Height(), source.Height()});
  for (int32_t y = 0; y < height; ++y) {
    BlendBytes(target.Row(y), old.Row(y), source.Row(y), width * TBitmap::kBytesPerPixel, percent, path);
  }
}

}  // namespace imagesaver::raster
