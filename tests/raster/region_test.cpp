// Regions: combining, building in bulk, and drawing a picture through a region.
#include "raster/region.h"

#include <gtest/gtest.h>

#include <vector>

#include "raster/blit.h"

namespace imagesaver::raster {
namespace {

TEST(RegionTest, CombinesLikeSetsOfPixels) {
  const TRegion a(TRect{0, 0, 10, 10});
  const TRegion b(TRect{5, 5, 15, 15});
  EXPECT_EQ((a | b).Extents(), (TRect{0, 0, 15, 15}));
  EXPECT_EQ((a & b).Rects(), (std::vector<TRect>{{5, 5, 10, 10}}));
  // XOR keeps the pixels that lie in exactly one of the two rectangles: (7,7) lies in both and
  // (12,2) lies in neither.
  const TRegion x = a ^ b;
  EXPECT_TRUE(x.Contains({0, 0}));
  EXPECT_TRUE(x.Contains({14, 14}));
  EXPECT_FALSE(x.Contains({7, 7}));
  EXPECT_FALSE(x.Contains({12, 2}));
  EXPECT_TRUE((a & TRegion(TRect{20, 20, 30, 30})).IsEmpty());
  EXPECT_TRUE(TRegion(TRect{5, 5, 5, 9}).IsEmpty());
  // Zero-width and reversed rectangles both give empty regions.
  EXPECT_TRUE(TRegion(TRect{9, 0, 5, 9}).IsEmpty());
}

TEST(RegionTest, BulkBuildEqualsUnitingOneByOne) {
  std::vector<TRect> pieces;
  for (int32_t i = 0; i < 200; ++i)
    pieces.push_back(TRect::FromSize((i * 37) % 300, (i * 53) % 200, 8 + i % 5, 6));
  pieces.push_back({10, 10, 10, 20});  // empty: adds nothing
  TRegion oneByOne;
  for (const TRect& r : pieces) oneByOne |= TRegion(r);
  // Bulk building must give a region equal to the one made by repeated union, overlaps included.
  EXPECT_EQ(TRegion::FromRects(pieces), oneByOne);
  EXPECT_TRUE(TRegion::FromRects({}).IsEmpty());
}

TEST(RegionTest, ColumnsRegionEqualsUnitingItsPiecesOneByOne) {
  // Pitch and width: apart, touching, overlapping, and wider than two pitches (spans of one band overlap).
  const std::pair<int32_t, int32_t> combs[] = {{5, 3}, {5, 5}, {5, 9}, {3, 8}};
  for (const auto& [pitch, width] : combs) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch << ", width " << width);
    std::vector<TColumnPiece> pieces;
    // 150 columns, so runs cross the 64-column words; ragged ends, two pieces in some columns (overlapping
    // or apart), and empty and reversed pieces.
    for (int32_t column = 0; column < 150; ++column) {
      // Skipping the columns where column % 11 == 7 leaves gaps, so runs of columns break.
      if (column % 11 == 7) continue;
      // Tops range from -5 to 17, so some pieces start above row 0.
      const int32_t top = (column * 37) % 23 - 5;
      pieces.push_back({column, top, top + 10 + (column * 53) % 31});
      if (column % 3 == 0) pieces.push_back({column, top + 5 + column % 20, 60 + column % 7});
      // The bottom 40 - column % 4 is never below 40, so these pieces are empty when column % 4 is
      // 0 and reversed otherwise.
      if (column % 13 == 0) pieces.push_back({column, 40, 40 - column % 4});
    }
    // Pieces at columns 63 and 64 meet across the boundary of the 64-column words.
    pieces.push_back({63, 0, 70});
    pieces.push_back({64, 0, 70});
    TRegion oneByOne;
    for (const TColumnPiece& p : pieces)
      oneByOne |= TRegion(TRect{p.Column * pitch, p.Top, p.Column * pitch + width, p.Bottom});
    EXPECT_EQ(ColumnsRegion(pieces, pitch, width), oneByOne);
  }
  EXPECT_TRUE(ColumnsRegion({}, 5, 5).IsEmpty());
  const TColumnPiece one[] = {{2, 4, 9}};
  EXPECT_EQ(ColumnsRegion(one, 5, 6), TRegion(TRect{10, 4, 16, 9}));
  // A pitch of 0 gives an empty region.
  EXPECT_TRUE(ColumnsRegion(one, 0, 6).IsEmpty());
}

TEST(RegionTest, DrawThroughRegionCopiesOnlyItsPixelsInsideTheClip) {
  TBitmap screen(20, 10);
  TBitmap picture(20, 10);
  FillRect(picture, picture.Bounds(), 0x00ffffff);
  // The first rectangle reaches past the top-left corner. The second reaches past the right edge
  // and is cut by the clip at x = 18 to columns 15 to 17.
  const TRegion region = TRegion(TRect{-5, -5, 4, 4}) | TRegion(TRect{15, 2, 40, 3});
  DrawThroughRegion(screen, picture, region, {0, 0, 18, 10});
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      const bool inside = (x < 4 && y < 4) || (y == 2 && x >= 15 && x < 18);
      // Pixels outside the region or the clip must keep the zero that this test expects from a
      // freshly made TBitmap.
      EXPECT_EQ(screen.Pixel(x, y), inside ? 0x00ffffff : 0) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace imagesaver::raster
