// The block copies and the fill: nearest-pixel stretching, mirroring, clipping that keeps the scale, sources
// reaching outside their bitmap, copies of a bitmap onto itself, and fills.
#include "raster/blit.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "raster/region.h"
#include "support/coded_picture.h"

namespace imagesaver::raster {
namespace {

using test::CodedPicture;
using test::DecodePixel;
using test::kOldColour;
using test::PlainPicture;

// The source x of each pixel of row y, -1 where the row still shows the old colour.
std::vector<int> SourceColumns(const TBitmap& frame, int32_t y) {
  std::vector<int> columns;
  for (int32_t x = 0; x < frame.Width(); ++x) {
    const auto source = DecodePixel(frame.Pixel(x, y));
    columns.push_back(source ? source->X : -1);
  }
  return columns;
}

std::vector<int> SourceRows(const TBitmap& frame, int32_t x) {
  std::vector<int> rows;
  for (int32_t y = 0; y < frame.Height(); ++y) {
    const auto source = DecodePixel(frame.Pixel(x, y));
    rows.push_back(source ? source->Y : -1);
  }
  return rows;
}

TEST(StretchCopyTest, CopiesUnscaledPiecesToTheirPlace) {
  TBitmap target = PlainPicture(6, 4);
  StretchCopy(target, {2, 1, 5, 3}, CodedPicture(10, 10), {4, 5, 7, 7});
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 6; ++x) {
      const auto source = DecodePixel(target.Pixel(x, y));
      if (x >= 2 && x < 5 && y >= 1 && y < 3) {
        ASSERT_TRUE(source) << x << "," << y;
        EXPECT_EQ(*source, (TPoint{x + 2, y + 4}));
      } else {
        EXPECT_EQ(target.Pixel(x, y), kOldColour) << x << "," << y;
      }
    }
  }
}

TEST(StretchCopyTest, TakesTheSourcePixelUnderEachDestinationCentre) {
  struct Case {
    TRect to;
    TRect from;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {{0, 0, 6, 1}, {0, 0, 3, 1}, {0, 0, 1, 1, 2, 2}},      // magnified twice
      {{0, 0, 2, 1}, {0, 0, 6, 1}, {1, 4, -1, -1, -1, -1}},  // squeezed to a third
      {{1, 0, 4, 1}, {2, 0, 4, 1}, {-1, 2, 3, 3, -1, -1}},   // 2 onto 3: a centre on a border takes the right
      {{4, 0, 0, 1}, {0, 0, 4, 1}, {3, 2, 1, 0, -1, -1}},    // negative destination width mirrors
      {{0, 0, 4, 1}, {4, 0, 0, 1}, {3, 2, 1, 0, -1, -1}},    // so does a reversed source
      {{6, 0, 0, 1}, {0, 0, 3, 1}, {2, 2, 1, 1, 0, 0}},      // mirrored and magnified
      {{0, 0, 6, 1}, {-2, 0, 4, 1}, {-1, -1, 0, 1, 2, 3}},   // source partly left of its bitmap
      {{0, 0, 6, 1}, {8, 0, 14, 1}, {8, 9, -1, -1, -1, -1}},   // source partly right of its bitmap
      {{0, 0, 0, 1}, {0, 0, 3, 1}, {-1, -1, -1, -1, -1, -1}},  // empty destination
      {{0, 0, 3, 1}, {2, 0, 2, 1}, {-1, -1, -1, -1, -1, -1}},  // empty source
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.Left << ".." << c.to.Right << " from " << c.from.Left
                                    << ".." << c.from.Right);
    TBitmap target = PlainPicture(6, 1);
    StretchCopy(target, c.to, CodedPicture(10, 1), c.from);
    EXPECT_EQ(SourceColumns(target, 0), c.columns);
  }
}

TEST(StretchCopyTest, StretchesAndMirrorsRowsLikeColumns) {
  TBitmap target = PlainPicture(1, 5);
  StretchCopy(target, {0, 4, 1, 0}, CodedPicture(1, 8), {0, 0, 1, 8});
  EXPECT_EQ(SourceRows(target, 0), (std::vector<int>{7, 5, 3, 1, -1}));
}

TEST(StretchCopyTest, MagnifiesUpToTheLastPixelOfAnUnpaddedSource) {
  // 4 pixels are 12 bytes: the source rows have no padding, and the last pixel ends the pixel storage.
  TBitmap target = PlainPicture(8, 4);
  StretchCopy(target, target.Bounds(), CodedPicture(4, 2), {0, 0, 4, 2});
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(DecodePixel(target.Pixel(x, y)), (TPoint{x / 2, y / 2}));
  }
}

TEST(StretchCopyTest, ClippingKeepsTheScale) {
  // Each copy into a small target must match the same window of the copy into a target so large that
  // nothing is cut.
  struct Case {
    TRect to;
    TRect from;
  };
  const Case cases[] = {
      {{-3, -2, 5, 4}, {0, 0, 8, 6}},   {{-5, 1, 12, 3}, {1, 0, 4, 2}}, {{3, -7, 11, 9}, {2, 2, 7, 5}},
      {{12, 0, -4, 6}, {0, 0, 9, 6}},   {{0, 9, 8, -3}, {0, 0, 8, 4}},  {{-9, -9, 15, 15}, {3, 3, 5, 5}},
      {{2, 2, 20, 20}, {0, 0, 30, 30}}, {{-30, 0, 5, 6}, {0, 0, 7, 6}},
  };
  constexpr int32_t kMargin = 40;
  const TBitmap source = CodedPicture(30, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.Left << "," << c.to.Top << "," << c.to.Right << ","
                                    << c.to.Bottom);
    TBitmap small = PlainPicture(8, 6);
    StretchCopy(small, c.to, source, c.from);
    TBitmap large = PlainPicture(8 + 2 * kMargin, 6 + 2 * kMargin);
    StretchCopy(large, c.to.Translated(kMargin, kMargin), source, c.from);
    for (int32_t y = 0; y < 6; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        ASSERT_EQ(small.Pixel(x, y), large.Pixel(x + kMargin, y + kMargin)) << x << "," << y;
      }
    }
  }
}

TEST(StretchCopyTest, DrawsOnlyInsideTheClipRectangle) {
  TBitmap target = PlainPicture(6, 1);
  StretchCopy(target, {0, 0, 6, 1}, CodedPicture(3, 1), {0, 0, 3, 1}, {1, 0, 3, 5});
  EXPECT_EQ(SourceColumns(target, 0), (std::vector<int>{-1, 0, 1, -1, -1, -1}));
  DrawBitmap(target, {-1, 0}, CodedPicture(10, 1), {4, 0, 5, 1});
  EXPECT_EQ(SourceColumns(target, 0), (std::vector<int>{-1, 0, 1, -1, 5, -1}));
}

TEST(StretchCopyTest, LeavesEmptyBitmapsAlone) {
  TBitmap empty;
  StretchCopy(empty, {0, 0, 5, 5}, CodedPicture(3, 3), {0, 0, 3, 3});
  TBitmap target = PlainPicture(3, 3);
  StretchCopy(target, {0, 0, 3, 3}, empty, {0, 0, 3, 3});
  EXPECT_EQ(target, PlainPicture(3, 3));
  EXPECT_TRUE(empty.IsEmpty());
}

// What a copy reports: every pixel it wrote, and (when asked) a rectangle holding every pixel whose value
// changed; a one-to-one copy over equal content changes nothing.
TEST(StretchCopyTest, ReportsTheWrittenRectangleAndThePixelsThatChanged) {
  struct Case {
    const char* what;
    TRect to;
    TRect from;
    TPoint differing;  // a target pixel set apart from the source before the copy; (-1, -1) for none
    TRect written;
    TRect changed;
  };
  const Case cases[] = {
      {"equal content", {0, 0, 300, 20}, {0, 0, 300, 20}, {-1, -1}, {0, 0, 300, 20}, {}},
      {"one differing pixel", {0, 0, 300, 20}, {0, 0, 300, 20}, {200, 7}, {0, 0, 300, 20}, {200, 7, 201, 8}},
      {"cut to the target",
       {-10, 15, 290, 35},
       {0, 15, 300, 35},
       {-1, -1},
       {0, 15, 290, 20},
       {0, 15, 290, 20}},
      {"reversed", {300, 20, 0, 0}, {300, 20, 0, 0}, {5, 5}, {0, 0, 300, 20}, {5, 5, 6, 6}},
      {"stretched: all written counts",
       {0, 0, 150, 10},
       {0, 0, 300, 20},
       {-1, -1},
       {0, 0, 150, 10},
       {0, 0, 150, 10}},
      {"mirrored", {300, 0, 0, 20}, {0, 0, 300, 20}, {-1, -1}, {0, 0, 300, 20}, {0, 0, 300, 20}},
  };
  const TBitmap source = CodedPicture(300, 20);
  for (const Case& c : cases) {
    TBitmap target = source;
    if (c.differing.X >= 0) target.SetPixel(c.differing.X, c.differing.Y, kOldColour);
    TRect changed{1, 2, 3, 4};
    EXPECT_EQ(StretchCopy(target, c.to, source, c.from, target.Bounds(), changed), c.written) << c.what;
    EXPECT_EQ(changed, c.changed) << c.what;
    TBitmap expected = source;
    if (c.differing.X >= 0) expected.SetPixel(c.differing.X, c.differing.Y, kOldColour);
    StretchCopy(expected, c.to, source, c.from);
    EXPECT_EQ(target, expected) << c.what << ": the copy itself";
  }
}

TEST(StretchCopyWithinTest, GivesTheResultOfCopyingFromAnUnchangedDuplicate) {
  struct Case {
    const char* what;
    TRect to;
    TRect from;
  };
  const Case cases[] = {
      {"push right", {3, 0, 12, 7}, {0, 0, 9, 7}},
      {"push left", {0, 0, 9, 7}, {3, 0, 12, 7}},
      {"push down", {0, 2, 12, 7}, {0, 0, 12, 5}},
      {"push up", {0, 0, 12, 5}, {0, 2, 12, 7}},
      {"diagonal", {2, 1, 12, 7}, {0, 0, 10, 6}},
      {"squeeze right", {4, 0, 12, 7}, {0, 0, 12, 7}},
      {"squeeze down", {0, 3, 12, 7}, {0, 0, 12, 7}},
      {"squeeze up and left", {0, 0, 8, 4}, {0, 0, 12, 7}},
      {"stretch rows down", {0, 1, 12, 7}, {0, 2, 12, 5}},
      {"mirror rows", {0, 7, 12, 0}, {0, 0, 12, 7}},
      {"magnify", {0, 0, 12, 7}, {3, 2, 8, 5}},
      {"mirror in place", {12, 0, 0, 7}, {0, 0, 12, 7}},
      {"reaching outside", {-3, -1, 10, 9}, {0, 0, 13, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TBitmap original = CodedPicture(12, 7);
    TBitmap expected = original;
    StretchCopy(expected, c.to, original, c.from);
    TBitmap moved = original;
    StretchCopyWithin(moved, c.to, c.from);
    EXPECT_EQ(moved, expected);
    TBitmap same = original;
    StretchCopy(same, c.to, same, c.from);
    EXPECT_EQ(same, expected);
  }
}

TEST(FillRectTest, FillsTheRectangleCutToTheBitmapAndClip) {
  const TColor red = MakeColor(255, 0, 0);
  TBitmap target = PlainPicture(5, 3);
  FillRect(target, {-2, 1, 2, 9}, red);
  FillRect(target, {4, 0, 3, 3}, red);  // reversed: nothing
  FillRect(target, {0, 0, 5, 1}, red, {3, 0, 4, 3});
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 5; ++x) {
      const bool filled = (x < 2 && y >= 1) || (x == 3 && y == 0);
      EXPECT_EQ(target.Pixel(x, y), filled ? red : kOldColour) << x << "," << y;
    }
  }
}

TEST(DrawThroughRegionTest, SpansOfEveryShortWidthCopyExactlyTheirPixels) {
  // Lattices of spans 1 to 7 pixels wide (the short copies) and 20 wide, with gaps of 1 to 3 pixels and
  // bands of unequal height, so every span leaves its neighbours' old pixels as they were. Most lattices have
  // many spans a row, drawn through a mask: a tall band, a one-row band with the same spans (its mask
  // already made), a one-row band with other spans, and a tall band with others again (a new mask).
  constexpr int32_t kWide = 221;
  for (int32_t width : {1, 2, 3, 4, 5, 6, 7, 20}) {
    SCOPED_TRACE(testing::Message() << "spans " << width << " wide");
    std::vector<TRect> rects;
    for (int32_t x = 0, gap = 1; x < kWide - 1 - width; x += width + gap, gap = gap % 3 + 1) {
      rects.push_back({x, 0, x + width, 4});
      rects.push_back({x, 5, x + width, 6});
      rects.push_back({x + 1, 6, x + 1 + width, 7});
      rects.push_back({x + 2, 8, x + 2 + width, 11});
    }
    const TRegion region = TRegion::FromRects(rects);
    TBitmap screen = PlainPicture(kWide, 12);
    DrawThroughRegion(screen, CodedPicture(kWide, 12), region, screen.Bounds());
    for (int32_t y = 0; y < 12; ++y) {
      for (int32_t x = 0; x < kWide; ++x) {
        if (region.Contains({x, y})) {
          EXPECT_EQ(DecodePixel(screen.Pixel(x, y)), (TPoint{x, y}));
        } else {
          EXPECT_EQ(screen.Pixel(x, y), kOldColour) << x << "," << y;
        }
      }
    }
    // Drawn over a background in one pass: the same as the background copied first, for a lattice and for
    // a region of few spans per row, whole and clipped.
    const TRegion few = TRegion::FromRects(std::span(rects).first(4));
    for (const TRegion* shape : {&region, &few}) {
      for (const TRect clip : {screen.Bounds(), TRect{2, 1, 150, 10}}) {
        TBitmap expected = PlainPicture(kWide, 12);
        DrawThroughRegion(expected, CodedPicture(kWide, 12), *shape, clip);
        TBitmap over(kWide, 12);
        DrawThroughRegionOver(over, CodedPicture(kWide, 12), PlainPicture(kWide, 12), *shape, clip);
        EXPECT_EQ(over, expected) << (shape == &few ? "few spans" : "lattice") << ", clip " << clip.Left;
      }
    }
  }
}

}  // namespace
}  // namespace imagesaver::raster
