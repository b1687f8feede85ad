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
  const TRegion x = a ^ b;
  EXPECT_TRUE(x.Contains({0, 0}));
  EXPECT_TRUE(x.Contains({14, 14}));
  EXPECT_FALSE(x.Contains({7, 7}));
  EXPECT_FALSE(x.Contains({12, 2}));
  EXPECT_TRUE((a & TRegion(TRect{20, 20, 30, 30})).IsEmpty());
  EXPECT_TRUE(TRegion(TRect{5, 5, 5, 9}).IsEmpty());
  EXPECT_TRUE(TRegion(TRect{9, 0, 5, 9}).IsEmpty());
}

TEST(RegionTest, BulkBuildEqualsUnitingOneByOne) {
  std::vector<TRect> pieces;
  for (int32_t i = 0; i < 200; ++i)
    pieces.push_back(TRect::FromSize((i * 37) % 300, (i * 53) % 200, 8 + i % 5, 6));
  pieces.push_back({10, 10, 10, 20});  // empty: adds nothing
  TRegion oneByOne;
  for (const TRect& r : pieces) oneByOne |= TRegion(r);
  EXPECT_EQ(TRegion::FromRects(pieces), oneByOne);
  EXPECT_TRUE(TRegion::FromRects({}).IsEmpty());
}

TEST(RegionTest, DrawThroughRegionCopiesOnlyItsPixelsInsideTheClip) {
  TBitmap screen(20, 10);
  TBitmap picture(20, 10);
  FillRect(picture, picture.Bounds(), 0x00ffffff);
  const TRegion region = TRegion(TRect{-5, -5, 4, 4}) | TRegion(TRect{15, 2, 40, 3});
  DrawThroughRegion(screen, picture, region, {0, 0, 18, 10});
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      const bool inside = (x < 4 && y < 4) || (y == 2 && x >= 15 && x < 18);
      EXPECT_EQ(screen.Pixel(x, y), inside ? 0x00ffffff : 0) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace imagesaver::raster
