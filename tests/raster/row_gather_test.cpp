// The row gather: every offset pattern the stretching copy produces (magnified, squeezed, mirrored, uneven)
// gives exactly the pixels of the table, and nothing outside the row is written.
#include "raster/row_gather.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/bitmap.h"

namespace imagesaver::raster {
namespace {

TEST(RowGatherTest, GathersExactlyThePixelsOfTheTable) {
  constexpr int32_t kSourcePixels = 97;
  // A fixed seed makes the source bytes and the uneven patterns the same on every run.
  std::mt19937 random(7);
  TBitmap source(kSourcePixels, 1);
  for (int32_t i = 0; i < kSourcePixels * 3; ++i) source.Row(0)[i] = static_cast<uint8_t>(random());

  struct Case {
    const char* what;
    std::vector<int32_t> pixels;
  };
  std::vector<Case> cases;
  for (int32_t count : {1, 5, 6, 7, 20, 40, 60, 150, 400}) {
    std::vector<int32_t> magnified, squeezed, mirrored, squeezedMirrored, uneven;
    for (int32_t i = 0; i < count; ++i) {
      // Magnified: the 97 source pixels are spread over 400 steps, so neighbouring outputs repeat
      // a source pixel, e.g. i = 5 gives 5 * 97 / 400 = 1. Only the first count steps are taken.
      magnified.push_back(static_cast<int32_t>(int64_t{i} * kSourcePixels / 400));
      // Squeezed: count steps cover the whole row, e.g. count 5 gives pixels 0, 19, 38, 58, 77.
      // The modulo keeps every index below 97.
      squeezed.push_back(static_cast<int32_t>(int64_t{i} * kSourcePixels / std::max(count, 1)) %
                         kSourcePixels);
      squeezedMirrored.push_back(kSourcePixels - 1 - squeezed.back());
      mirrored.push_back(kSourcePixels - 1 - static_cast<int32_t>(int64_t{i} * kSourcePixels / 400));
      uneven.push_back(static_cast<int32_t>(random() % kSourcePixels));
    }
    cases.push_back({"magnified", magnified});
    cases.push_back({"squeezed", squeezed});
    cases.push_back({"mirrored", mirrored});
    cases.push_back({"squeezed and mirrored", squeezedMirrored});
    cases.push_back({"uneven", uneven});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ", " << c.pixels.size() << " pixels");
    std::vector<int32_t> offsets;
    // The gather takes byte offsets, three bytes per pixel, not pixel indices.
    for (int32_t pixel : c.pixels) offsets.push_back(pixel * 3);
    const TRowGather gather(offsets);
    // Guard bytes either side of the row must survive.
    std::vector<uint8_t> out(c.pixels.size() * 3 + 32, 0xA5);
    // Writing starts 16 bytes in, so the 16 guard bytes on each side catch any write before the
    // row or past its end.
    gather.Run(out.data() + 16, source.Row(0));
    for (std::size_t i = 0; i < 16; ++i) ASSERT_EQ(out[i], 0xA5);
    for (std::size_t i = out.size() - 16; i < out.size(); ++i) ASSERT_EQ(out[i], 0xA5);
    for (std::size_t p = 0; p < c.pixels.size(); ++p) {
      for (int b = 0; b < 3; ++b) {
        ASSERT_EQ(out[16 + p * 3 + static_cast<std::size_t>(b)], source.Row(0)[c.pixels[p] * 3 + b])
            << "pixel " << p;
      }
    }
  }
}

}  // namespace
}  // namespace imagesaver::raster
