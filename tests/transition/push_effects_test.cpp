// Effects 128 to 141: every push against its two copies made from an unchanged old picture, the pushes at the
// design's examples, and the blinds' strips with their pitch edge cases.
#include "transition/effects/push_effects.h"

#include <gtest/gtest.h>

#include <optional>

#include "raster/blit.h"
#include "support/coded_picture.h"
#include "transition/effect_catalogue.h"
#include "transition/effect_extents.h"
#include "transition/effect_test_support.h"

namespace imagesaver::test {
namespace {

using effects::TBlindEdge;
using raster::TBitmap;
using raster::TPoint;
using raster::TRect;
using raster::TRegion;

// Old pixels encode their coordinates 2048 rows lower than the new picture's, so a frame tells which picture
// and which pixel each of its pixels came from.
constexpr int32_t kOldRows = 2048;

TBitmap OldCoded(int32_t width, int32_t height) {
  TBitmap old(width, height);
  raster::StretchCopy(old, old.Bounds(), CodedPicture(width, height + kOldRows),
                      {0, kOldRows, width, kOldRows + height});
  return old;
}

TBitmap DrawPush(int index, int32_t width, int32_t height, int32_t progress) {
  TBitmap screen = OldCoded(width, height);
  const TBitmap picture = CodedPicture(width, height);
  transition::FindEffect(index)->Proc(
      transition::TEffectFrame(screen, picture, picture.Bounds(), 4, progress));
  return screen;
}

struct TPush {
  int Index;
  // The old picture's move and the new picture's copy, in the frame's geometry.
  std::array<TRect, 4> (*Copies)(const TFrameGeometry& g);
};

TEST(PushTest, TheOldPictureMovesAsIfCopiedFromAnUnchangedDuplicate) {
  const TPush pushes[] = {
      {128,
       [](const TFrameGeometry& g) {
         return std::array<TRect, 4>{
             {{g.X, 0, g.W, g.H}, {0, 0, g.W - g.X, g.H}, {0, 0, g.X, g.H}, {g.W - g.X, 0, g.W, g.H}}};
       }},
      {129,
       [](const TFrameGeometry& g) {
         return std::array<TRect, 4>{
             {{0, 0, g.W - g.X, g.H}, {g.X, 0, g.W, g.H}, {g.W - g.X, 0, g.W, g.H}, {0, 0, g.X, g.H}}};
       }},
      {130,
       [](const TFrameGeometry& g) {
         return std::array<TRect, 4>{
             {{g.X, 0, g.W, g.H}, g.Whole(), {0, 0, g.X, g.H}, {g.W - g.X, 0, g.W, g.H}}};
       }},
      {131,
       [](const TFrameGeometry& g) {
         return std::array<TRect, 4>{
             {{0, 0, g.W - g.X, g.H}, g.Whole(), {g.W - g.X, 0, g.W, g.H}, {0, 0, g.X, g.H}}};
       }},
      {132,
       [](const TFrameGeometry& g) {
         return std::array<TRect, 4>{
             {{0, g.Y, g.W, g.H}, {0, 0, g.W, g.H - g.Y}, {0, 0, g.W, g.Y}, {0, g.H - g.Y, g.W, g.H}}};
       }},
      {133,
       [](const TFrameGeometry& g) {
         return std::array<TRect, 4>{
             {{0, 0, g.W, g.H - g.Y}, {0, g.Y, g.W, g.H}, {0, g.H - g.Y, g.W, g.H}, {0, 0, g.W, g.Y}}};
       }},
      {134,
       [](const TFrameGeometry& g) {
         return std::array<TRect, 4>{
             {{0, g.Y, g.W, g.H}, g.Whole(), {0, 0, g.W, g.Y}, {0, g.H - g.Y, g.W, g.H}}};
       }},
      {135,
       [](const TFrameGeometry& g) {
         return std::array<TRect, 4>{
             {{0, 0, g.W, g.H - g.Y}, g.Whole(), {0, g.H - g.Y, g.W, g.H}, {0, 0, g.W, g.Y}}};
       }},
  };
  for (const TFrameCase& c : FrameCases()) {
    const auto e = transition::CalcEffectExtents({0, 0, c.Width, c.Height}, 4, c.Progress);
    const TFrameGeometry g{e.Width, e.Height, e.ExtentX, e.ExtentY};
    const TBitmap old = OldCoded(c.Width, c.Height), picture = CodedPicture(c.Width, c.Height);
    for (const TPush& push : pushes) {
      SCOPED_TRACE(testing::Message() << "effect " << push.Index << " on " << c.Width << "x" << c.Height
                                      << " at " << c.Progress << "%");
      const auto copies = push.Copies(g);
      TBitmap expected = old;
      raster::StretchCopy(expected, copies[0], old, copies[1]);
      raster::StretchCopy(expected, copies[2], picture, copies[3]);
      EXPECT_EQ(DrawPush(push.Index, c.Width, c.Height, c.Progress), expected);
    }
  }
}

TEST(PushTest, DesignExamplesAtAQuarter) {
  // 1000 x 10 (X = 250) and 10 x 1000 (Y = 250) at 25%. A source of nothing means the old picture's pixel.
  struct Case {
    int Index;
    TPoint At;
    bool New;
    TPoint Source;
  };
  const Case cases[] = {
      {128, {0, 0}, true, {750, 0}},    {128, {249, 0}, true, {999, 0}},  {128, {250, 0}, false, {0, 0}},
      {128, {999, 0}, false, {749, 0}}, {129, {0, 0}, false, {250, 0}},   {129, {749, 0}, false, {999, 0}},
      {129, {750, 0}, true, {0, 0}},    {129, {999, 0}, true, {249, 0}},  {130, {249, 0}, true, {999, 0}},
      {130, {250, 0}, false, {0, 0}},   {130, {624, 0}, false, {499, 0}}, {130, {999, 0}, false, {999, 0}},
      {131, {0, 0}, false, {0, 0}},     {131, {749, 0}, false, {999, 0}}, {131, {750, 0}, true, {0, 0}},
      {132, {0, 0}, true, {0, 750}},    {132, {0, 250}, false, {0, 0}},   {132, {0, 999}, false, {0, 749}},
      {133, {0, 0}, false, {0, 250}},   {133, {0, 750}, true, {0, 0}},    {134, {0, 250}, false, {0, 0}},
      {134, {0, 999}, false, {0, 999}}, {135, {0, 749}, false, {0, 999}}, {135, {0, 750}, true, {0, 0}},
  };
  for (const Case& c : cases) {
    const bool horizontal = c.Index <= 131;
    const TBitmap frame = DrawPush(c.Index, horizontal ? 1000 : 10, horizontal ? 10 : 1000, 25);
    const TPoint expected = c.New ? c.Source : TPoint{c.Source.X, c.Source.Y + kOldRows};
    EXPECT_EQ(DecodePixel(frame.Pixel(c.At.X, c.At.Y)), expected)
        << "effect " << c.Index << " at (" << c.At.X << ", " << c.At.Y << ")";
  }
}

TEST(BlindTest, StripsByEdgeAndPitch) {
  struct Case {
    int32_t W, H, P, Pitch;
    TBlindEdge Edge;
    std::vector<TRect> Strips;
  };
  const Case cases[] = {
      // W not a multiple of the pitch: the last strip starts before W and reaches beyond it.
      {100,
       10,
       50,
       30,
       TBlindEdge::Left,
       {{0, 0, 15, 10}, {30, 0, 45, 10}, {60, 0, 75, 10}, {90, 0, 105, 10}}},
      // Counted from the right: the last strip starts left of 0.
      {100,
       10,
       50,
       30,
       TBlindEdge::Right,
       {{85, 0, 100, 10}, {55, 0, 70, 10}, {25, 0, 40, 10}, {-5, 0, 10, 10}}},
      {10,
       100,
       50,
       30,
       TBlindEdge::Top,
       {{0, 0, 10, 15}, {0, 30, 10, 45}, {0, 60, 10, 75}, {0, 90, 10, 105}}},
      // H a multiple of the pitch: the loop still runs at H − k·p = 0, a strip wholly above the picture.
      {10,
       90,
       50,
       30,
       TBlindEdge::Bottom,
       {{0, 75, 10, 90}, {0, 45, 10, 60}, {0, 15, 10, 30}, {0, -15, 10, 0}}},
      // 138 at 99% on 1000 wide: the pitch is X = 990, two strips, the second cut off at W.
      {1000, 10, 99, 990, TBlindEdge::Left, {{0, 0, 980, 10}, {990, 0, 1970, 10}}},
      // A pitch of 1 shows nothing until the strips are a whole pixel wide.
      {5, 5, 99, 1, TBlindEdge::Left, {}},
      {5, 5, 50, 0, TBlindEdge::Left, {}},
      {5, 5, 50, -3, TBlindEdge::Right, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(effects::BlindRegion(c.W, c.H, c.P, c.Pitch, c.Edge), TRegion::FromRects(c.Strips))
        << c.W << "x" << c.H << " at " << c.P << "%, pitch " << c.Pitch;
  }
}

// The columns of row 0 that show the new picture.
std::vector<int32_t> NewColumns(const TBitmap& frame) {
  std::vector<int32_t> columns;
  for (int32_t x = 0; x < frame.Width(); ++x) {
    if (frame.Pixel(x, 0) != kOldColour) columns.push_back(x);
  }
  return columns;
}

TEST(BlindTest, FramesThroughTheStrips) {
  // 1024 x 768, Step 4: S = 46, pitch 22; at 50% each strip shows 11 columns, the last (1012 to 1022).
  const TBitmap vertical = DrawCodedFrame(136, 1024, 768, 50, 4);
  const std::vector<int32_t> columns = NewColumns(vertical);
  ASSERT_EQ(columns.size(), 47u * 11u);
  for (const int32_t x : columns) EXPECT_LT(x % 22, 11) << x;
  EXPECT_EQ(DecodePixel(vertical.Pixel(1022, 767)), (TPoint{1022, 767}));
  // 138 at 99% on 1000 wide: columns 980 to 989 still show the old picture.
  const std::vector<int32_t> uneven = NewColumns(DrawCodedFrame(138, 1000, 10, 99));
  EXPECT_EQ(uneven.size(), 990u);
  EXPECT_EQ(uneven[979], 979);
  EXPECT_EQ(uneven[980], 990);
  // No pitch: a Step of 0 (S = 0) or one that makes S wider than the picture draws nothing.
  for (const uint16_t step : {uint16_t{0}, uint16_t{255}}) {
    EXPECT_TRUE(NewColumns(DrawCodedFrame(136, 100, 50, 50, step)).empty()) << "Step " << step;
    EXPECT_TRUE(NewColumns(DrawCodedFrame(137, 100, 50, 50, step)).empty()) << "Step " << step;
  }
}

}  // namespace
}  // namespace imagesaver::test
