// Frames worked out by hand on tiny pictures, independent of the effect tables and of the copy code: a
// 12 x 2 picture at Progress 25 (X = 3), each column written as the new picture's column it shows ('0' to
// 'b') or '.' for the old picture. Effect n + 17 is effect n turned on its side (a 2 x 12 picture, read
// down its rows).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/coded_picture.h"
#include "transition/effect_test_support.h"

namespace imagesaver::test {
namespace {

struct THandCase {
  int Index;
  const char* Columns;
  const char* Why;
};

const THandCase kCases[] = {
    {1, ".........26a", "the whole picture squeezed into the last 3 columns: every 4th column from 2"},
    {2, "26a.........", "the same squeeze at the left edge"},
    {3, ".........012", "the picture slid in from the right: its first 3 columns show"},
    {4, "9ab.........", "slid in from the left: its last 3 columns show"},
    {5, "012.........", "uncovered in place from the left"},
    {6, ".........9ab", "uncovered in place from the right"},
    {7, "000000011111", "columns 0 to 2 stretched over 21 columns from the left edge: 7 each"},
    {8, "aaaaabbbbbbb", "columns 9 to 11 stretched over 21 columns ending at the right edge"},
    {10, "....26a.....", "the squeeze in the middle, from column (12 - 3) / 2"},
    {11, "....456.....", "uncovered in place in the middle"},
    {12, "01........ab", "uncovered in place at both sides, X / 2 + 1 columns each"},
};

std::string Read(const raster::TBitmap& frame, bool down, int32_t line) {
  std::string columns;
  const int32_t length = down ? frame.Height() : frame.Width();
  for (int32_t i = 0; i < length; ++i) {
    const raster::TPoint at = down ? raster::TPoint{line, i} : raster::TPoint{i, line};
    const auto source = DecodePixel(frame.Pixel(at.X, at.Y));
    if (!source) {
      columns += frame.Pixel(at.X, at.Y) == kOldColour ? '.' : '?';
      continue;
    }
    const int32_t along = down ? source->Y : source->X;
    const int32_t across = down ? source->X : source->Y;
    columns += across == line ? "0123456789ab"[along] : '!';
  }
  return columns;
}

TEST(HandCheckedFramesTest, TinyPicturesShowTheColumnsWorkedOutByHand) {
  for (const THandCase& c : kCases) {
    for (const bool vertical : {false, true}) {
      const int index = vertical ? c.Index + 17 : c.Index;
      SCOPED_TRACE(testing::Message() << "effect " << index << ": " << c.Why);
      const raster::TBitmap frame = DrawCodedFrame(index, vertical ? 2 : 12, vertical ? 12 : 2, 25);
      for (int32_t line = 0; line < 2; ++line) EXPECT_EQ(Read(frame, vertical, line), c.Columns);
    }
  }
}

TEST(HandCheckedFramesTest, CornerAndCentrePiecesOnATwelveByEightPicture) {
  // 12 x 8 at Progress 25: X = 3, Y = MulDiv(3, 8, 12) = 2. Each case lists every pixel that shows the new
  // picture and the pixel it shows; all others keep the old picture.
  struct TCorner {
    int Index;
    std::vector<std::pair<raster::TPoint, raster::TPoint>> Shown;
  };
  const TCorner cases[] = {
      // The whole picture shrunk into the top left 3 x 2: column centres 2, 6, 10 and row centres 2, 6.
      {37,
       {{{0, 0}, {2, 2}},
        {{1, 0}, {6, 2}},
        {{2, 0}, {10, 2}},
        {{0, 1}, {2, 6}},
        {{1, 1}, {6, 6}},
        {{2, 1}, {10, 6}}}},
      // Uncovered in place at the bottom right: columns 9 to 11, rows 6 and 7.
      {45,
       {{{9, 6}, {9, 6}},
        {{10, 6}, {10, 6}},
        {{11, 6}, {11, 6}},
        {{9, 7}, {9, 7}},
        {{10, 7}, {10, 7}},
        {{11, 7}, {11, 7}}}},
      // Uncovered in place in the centre: columns (12 - 3) div 2 = 4 to 6, rows (8 - 2) div 2 = 3 and 4.
      {53,
       {{{4, 3}, {4, 3}},
        {{5, 3}, {5, 3}},
        {{6, 3}, {6, 3}},
        {{4, 4}, {4, 4}},
        {{5, 4}, {5, 4}},
        {{6, 4}, {6, 4}}}},
  };
  for (const TCorner& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.Index);
    const raster::TBitmap frame = DrawCodedFrame(c.Index, 12, 8, 25);
    std::size_t shown = 0;
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 12; ++x) {
        const auto source = DecodePixel(frame.Pixel(x, y));
        if (!source) {
          EXPECT_EQ(frame.Pixel(x, y), kOldColour) << x << "," << y;
          continue;
        }
        ++shown;
        bool listed = false;
        for (const auto& [at, from] : c.Shown)
          listed = listed || (at == raster::TPoint{x, y} && from == *source);
        EXPECT_TRUE(listed) << "(" << x << ", " << y << ") shows (" << source->X << ", " << source->Y << ")";
      }
    }
    EXPECT_EQ(shown, c.Shown.size());
  }
}

}  // namespace
}  // namespace imagesaver::test
