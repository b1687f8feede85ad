// The cross-fade mix on every path the processor offers: every byte pair at every percentage, and whole
// bitmaps of awkward sizes whose row padding must stay untouched.
#include "raster/blend.h"

#include <gtest/gtest.h>

#include <vector>

namespace imagesaver::raster {
namespace {

// The list includes Fastest next to the named paths, and each test skips any path for which
// IsPixelPathAvailable is false, so a run exercises only the paths the machine supports.
constexpr TPixelPath kPaths[] = {TPixelPath::Portable, TPixelPath::Sse2, TPixelPath::Avx2, TPixelPath::Avx512,
                                 TPixelPath::Fastest};

// Both terms are divided by 100 and truncated separately, so the sum can fall one below a single
// rounded mix. For example, 255 and 255 at 50% give 127 + 127 = 254.
int Formula(int d, int n, int percent) {
  return d * (100 - percent) / 100 + n * percent / 100;
}

// Traced through Formula: 255*50/100 = 127 plus 0; 127 + 127 = 254; 0 + 255/100 = 2; and 255*1/100
// = 2 plus 25245/100 = 252, which gives 254.
TEST(BlendTest, DesignExamplesAtHalfway) {
  EXPECT_EQ(BlendByte(255, 0, 50), 127);
  EXPECT_EQ(BlendByte(255, 255, 50), 254);
  EXPECT_EQ(BlendByte(0, 255, 1), 2);
  EXPECT_EQ(BlendByte(255, 255, 99), 254);
}

TEST(BlendTest, EveryPathGivesTheFormulaForEveryBytePairAndPercentage) {
  // The source holds i >> 8 and the target holds the low byte of i, so the first 65536 bytes cover
  // every (target, source) pair once. The 5 extra bytes make the length odd, so every path ends in
  // a leftover tail; for them i >> 8 is 256, which wraps to 0.
  std::vector<uint8_t> source(256 * 256 + 5);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i >> 8);
  for (const TPixelPath path : kPaths) {
    if (!IsPixelPathAvailable(path)) continue;
    for (int percent = 0; percent <= 100; ++percent) {
      // The target is rebuilt for each percentage because BlendBytes overwrites it in place.
      std::vector<uint8_t> target(source.size());
      for (std::size_t i = 0; i < target.size(); ++i) target[i] = static_cast<uint8_t>(i);
      BlendBytes(target.data(), source.data(), static_cast<int32_t>(target.size()), percent, path);
      for (std::size_t i = 0; i < target.size(); ++i) {
        // The expected value recomputes the old target byte from i, because the buffer now holds
        // the blended result.
        ASSERT_EQ(target[i], Formula(static_cast<uint8_t>(i), source[i], percent))
            << "path " << static_cast<int>(path) << ", " << percent << "%, byte " << i;
      }
    }
  }
}

TEST(BlendTest, EveryPathSelectsTheMaskedBytes) {
  // Odd lengths, so every path ends in its byte-wise tail; in place and into a third buffer.
  for (const TPixelPath path : kPaths) {
    if (!IsPixelPathAvailable(path)) continue;
    for (const int32_t count : {1, 15, 16, 33, 100}) {
      std::vector<uint8_t> source(100), background(100), mask(100);
      for (std::size_t i = 0; i < 100; ++i) {
        source[i] = static_cast<uint8_t>(i * 7 + 1);
        background[i] = static_cast<uint8_t>(200 - i);
        // The condition (i*5) % 3 == 0 holds exactly when i % 3 == 0, so every third byte is
        // selected.
        mask[i] = (i * 5) % 3 == 0 ? 0xFF : 0;
      }
      // The target is prefilled with 0xAB so any write past count shows up as a changed byte.
      std::vector<uint8_t> target(100, 0xAB);
      SelectBytes(target.data(), source.data(), background.data(), mask.data(), count, path);
      std::vector<uint8_t> inPlace = background;
      SelectBytes(inPlace.data(), source.data(), inPlace.data(), mask.data(), count, path);
      for (std::size_t i = 0; i < 100; ++i) {
        // A value of -1 marks bytes at or past count, which both calls must leave as they were.
        const int expected = i >= static_cast<std::size_t>(count) ? -1 : mask[i] ? source[i] : background[i];
        ASSERT_EQ(target[i], expected < 0 ? 0xAB : expected)
            << "path " << static_cast<int>(path) << ", " << i;
        ASSERT_EQ(inPlace[i], expected < 0 ? background[i] : expected) << "path " << static_cast<int>(path);
      }
    }
  }
}

// Bytes from a small generator, so neighbouring bytes differ and every lane sees varied values.
TBitmap Noise(int32_t width, int32_t height, uint32_t seed) {
  TBitmap bitmap(width, height);
  // The loop runs over Stride times height bytes, so the row padding gets noise too and any stray
  // write into it is visible.
  const std::size_t bytes = static_cast<std::size_t>(bitmap.Stride()) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < bytes; ++i) {
    // This is a linear congruential step. Only the top byte is kept, since the low bits of such a
    // generator repeat with short periods.
    seed = seed * 1664525u + 1013904223u;
    bitmap.Bits()[i] = static_cast<uint8_t>(seed >> 24);
  }
  return bitmap;
}

// In place, and written into a third bitmap (whose padding stays its own) from the same two inputs.
TEST(BlendTest, WholeBitmapsOfAwkwardSizesBlendRowByRowAndKeepThePadding) {
  const TSize sizes[] = {{1, 1}, {2, 1000}, {1000, 2}, {37, 5}, {641, 3}};
  for (const TPixelPath path : kPaths) {
    if (!IsPixelPathAvailable(path)) continue;
    for (const TSize size : sizes) {
      for (const int percent : {0, 1, 50, 99, 100}) {
        TBitmap target = Noise(size.Width, size.Height, 1);
        // A copy is kept because the in-place blend destroys the target's old bytes, and the
        // expected values need them.
        const TBitmap before = target;
        const TBitmap source = Noise(size.Width, size.Height, 2);
        BlendBitmaps(target, source, percent, path);
        TBitmap apart = Noise(size.Width, size.Height, 3);
        const TBitmap apartBefore = apart;
        // The separate-output form blends before and source into apart. Its pixel bytes must match
        // the in-place result while its own padding stays as apartBefore.
        BlendBitmaps(apart, before, source, percent, path);
        for (int32_t y = 0; y < size.Height; ++y) {
          for (int32_t i = 0; i < target.Stride(); ++i) {
            // Each pixel takes 3 bytes, so bytes from Width*3 to Stride are row padding.
            const bool pixel = i < size.Width * 3;
            const int expected =
                pixel ? Formula(before.Row(y)[i], source.Row(y)[i], percent) : before.Row(y)[i];
            ASSERT_EQ(target.Row(y)[i], expected)
                << size.Width << "x" << size.Height << " at " << percent << "%, row " << y << ", byte " << i;
            ASSERT_EQ(apart.Row(y)[i], pixel ? expected : apartBefore.Row(y)[i])
                << "apart, " << size.Width << "x" << size.Height << " at " << percent << "%, row " << y
                << ", byte " << i;
          }
        }
      }
    }
  }
}

// 250 is brought down to 100, so the result is the source. -7 is brought up to 0, so the target is
// unchanged, which a fresh Noise with the same seed reproduces.
TEST(BlendTest, PercentOutsideTheRangeIsBroughtToTheNearerEnd) {
  TBitmap target = Noise(5, 2, 3);
  const TBitmap source = Noise(5, 2, 4);
  TBitmap beyond = target;
  BlendBitmaps(beyond, source, 250);
  EXPECT_EQ(beyond, source);
  BlendBitmaps(target, source, -7);
  EXPECT_EQ(target, Noise(5, 2, 3));
}

}  // namespace
}  // namespace imagesaver::raster
