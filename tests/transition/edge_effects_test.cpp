// Effects 1 to 34: every frame case against the pieces of each effect's row; the vertical effects against
// the transposed pieces of the horizontal effect they transpose; the roll width and the smear strip.
#include "transition/effects/edge_effects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/coded_picture.h"
#include "transition/effect_extents.h"
#include "transition/effect_test_support.h"

namespace imagesaver::test {
namespace {

using effects::RollWidth;

// Models the roll width the effects should use: half the extent near either edge, and a tenth of
// the width in the middle fifth-to-four-fifths span. For W = 1000: X = 199 gives 99, X = 200 gives
// 100, X = 801 gives 99, X = 999 gives 0.
int32_t Roll(int32_t x, int32_t w) {
  if (x < w / 5) return x / 2;
  if (w - x < w / 5) return (w - x) / 2;
  return w / 10;
}

// The horizontal effects 1 to 17, written from their rows.
const std::vector<TEffectPieces>& HorizontalEffects() {
  // Function-local static, built on the first call and shared by both tests, including the
  // transposed vertical check. In each piece the first rectangle is where it lands on screen and
  // the second is the part of the picture drawn there, scaled when their sizes differ.
  static const std::vector<TEffectPieces> effects = {
      {1,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.W - g.X, 0, g.W, g.H}, g.Whole()}};
       }},
      {2,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{0, 0, g.X, g.H}, g.Whole()}};
       }},
      {3,
       [](const TFrameGeometry& g) -> TPieceList {
         // The whole picture slides in from the right with its left edge at W - X, so only its
         // first X columns fall on screen.
         return {{{g.W - g.X, 0, 2 * g.W - g.X, g.H}, g.Whole()}};
       }},
      {4,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.X - g.W, 0, g.X, g.H}, g.Whole()}};
       }},
      {5,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{0, 0, g.X, g.H}, {0, 0, g.X, g.H}}};
       }},
      {6,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.W - g.X, 0, g.W, g.H}, {g.W - g.X, 0, g.W, g.H}}};
       }},
      {7,
       [](const TFrameGeometry& g) -> TPieceList {
         // Magnifies the first X columns onto 2W - X columns, so the screen shows just under the
         // left half of them.
         return {{{0, 0, 2 * g.W - g.X, g.H}, {0, 0, g.X, g.H}}};
       }},
      {8,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.X - g.W, 0, g.W, g.H}, {g.W - g.X, 0, g.W, g.H}}};
       }},
      {9,
       [](const TFrameGeometry& g) -> TPieceList {
         // The centre strip of width X is magnified outward to both sides; at X = W it becomes the
         // plain picture.
         return {{{g.X - g.W, 0, 2 * g.W - g.X, g.H}, {(g.W - g.X) / 2, 0, (g.W + g.X) / 2, g.H}}};
       }},
      {10,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{(g.W - g.X) / 2, 0, (g.W + g.X) / 2, g.H}, g.Whole()}};
       }},
      {11,
       [](const TFrameGeometry& g) -> TPieceList {
         const raster::TRect strip{(g.W - g.X) / 2, 0, (g.W + g.X) / 2, g.H};
         return {{strip, strip}};
       }},
      {12,
       [](const TFrameGeometry& g) -> TPieceList {
         // The +1 keeps each edge strip at least one column wide: for W = 100 and X = 0 they are
         // columns 0 and 99.
         const raster::TRect left{0, 0, g.X / 2 + 1, g.H}, right{g.W - g.X / 2 - 1, 0, g.W, g.H};
         return {{left, left}, {right, right}};
       }},
      {13,
       [](const TFrameGeometry& g) -> TPieceList {
         // Each half of the picture is squeezed into its edge strip, so the whole picture is
         // already visible in the two strips.
         return {{{0, 0, g.X / 2 + 1, g.H}, {0, 0, g.W / 2 + 1, g.H}},
                 {{g.W - g.X / 2 - 1, 0, g.W, g.H}, {g.W / 2, 0, g.W, g.H}}};
       }},
      {14,
       [](const TFrameGeometry& g) -> TPieceList {
         const int32_t r = Roll(g.X, g.W);
         // The roll band of width r sits just right of the revealed part and is drawn from the
         // next r columns. For W = 1000 and X = 500, r = 100, so 500 to 600 shows source 600 to
         // 700.
         return {{{g.X, 0, g.X + r, g.H}, {g.X + r, 0, g.X + 2 * r, g.H}, false, true},
                 {{0, 0, g.X, g.H}, {0, 0, g.X, g.H}}};
       }},
      {15,
       [](const TFrameGeometry& g) -> TPieceList {
         const int32_t r = Roll(g.X, g.W);
         return {
             {{g.W - g.X - r, 0, g.W - g.X, g.H}, {g.W - g.X - 2 * r, 0, g.W - g.X - r, g.H}, false, true},
             {{g.W - g.X, 0, g.W, g.H}, {g.W - g.X, 0, g.W, g.H}}};
       }},
      {16,
       [](const TFrameGeometry& g) -> TPieceList {
         // The rest of the screen is stretched from a strip of W/20 columns after X, clipped at W
         // so the source never leaves the picture.
         return {{{0, 0, g.X, g.H}, {0, 0, g.X, g.H}},
                 {{g.X, 0, g.W, g.H}, {g.X, 0, std::min(g.X + g.W / 20, g.W), g.H}}};
       }},
      {17,
       [](const TFrameGeometry& g) -> TPieceList {
         return {{{g.W - g.X, 0, g.W, g.H}, {g.W - g.X, 0, g.W, g.H}},
                 {{0, 0, g.W - g.X, g.H}, {std::max(g.W - g.X - g.W / 20, 0), 0, g.W - g.X, g.H}}};
       }},
  };
  return effects;
}

TEST(EdgeEffectsTest, HorizontalEffectsDrawTheirPieces) {
  ExpectEffectsDrawTheirPieces(HorizontalEffects());
}

TEST(EdgeEffectsTest, VerticalEffectsDrawTheTransposedPieces) {
  // Effect 17 + n is effect n with x and y, W and H, X and Y exchanged.
  std::vector<TEffectPieces> vertical;
  // Vertical effects reuse the horizontal piece functions and differ only by an index 17 higher.
  for (const TEffectPieces& effect : HorizontalEffects())
    vertical.push_back({effect.Index + 17, effect.Pieces});
  for (const TFrameCase& c : FrameCases()) {
    const auto extents = transition::CalcEffectExtents({0, 0, c.Width, c.Height}, 4, c.Progress);
    const TFrameGeometry g{extents.Width, extents.Height, extents.ExtentX, extents.ExtentY};
    for (const TEffectPieces& effect : vertical) {
      SCOPED_TRACE(testing::Message() << "effect " << effect.Index << " on " << c.Width << "x" << c.Height
                                      << " at " << c.Progress << "%");
      const raster::TBitmap frame = DrawCodedFrame(effect.Index, c.Width, c.Height, c.Progress);
      // The geometry is transposed before the pieces are built and the pieces are transposed back,
      // so W/X feed the vertical direction.
      const TPieceList pieces = Transposed(effect.Pieces(Transposed(g)));
      for (const std::string& failure : CheckFramePieces(frame, pieces)) ADD_FAILURE() << failure;
    }
  }
}

TEST(EdgeEffectsTest, RollWidthChangesRuleAtTheThresholds) {
  struct Case {
    int32_t extent;
    int32_t roll;
  };
  // Cases straddle both thresholds, W/5 = 200 from either edge, plus the zero and near-full
  // extents.
  const Case cases[] = {{0, 0}, {1, 0}, {199, 99}, {200, 100}, {500, 100}, {800, 100}, {801, 99}, {999, 0}};
  for (const Case& c : cases) EXPECT_EQ(RollWidth(c.extent, 1000), c.roll) << "X = " << c.extent;
  // The mirrored source, X + r to X + 2r, never reaches outside the picture.
  for (int32_t x = 0; x <= 1000; ++x) EXPECT_LE(x + 2 * RollWidth(x, 1000), 1000) << "X = " << x;
}

TEST(EdgeEffectsTest, BuildUpEndsWithThePlainRestOfThePicture) {
  // 41 wide at 97%: X = 40, W div 20 = 2, so the smear strip is cut at the edge and the frame is the picture.
  for (int index : {16, 17, 33, 34}) {
    const bool vertical = index > 17;
    // Vertical effects get the sizes swapped, so the bars always run along 41 pixels. There X = 40
    // and the smear source is columns 40 to 41, the same as the destination.
    const raster::TBitmap frame = DrawCodedFrame(index, vertical ? 29 : 41, vertical ? 41 : 29, 97);
    EXPECT_EQ(frame, CodedPicture(frame.Width(), frame.Height())) << "effect " << index;
  }
}

TEST(EdgeEffectsTest, DuplicateNamesDrawDifferentPictures) {
  EXPECT_NE(DrawCodedFrame(18, 40, 30, 50), DrawCodedFrame(33, 40, 30, 50));
  EXPECT_NE(DrawCodedFrame(25, 40, 30, 50), DrawCodedFrame(34, 40, 30, 50));
}

TEST(EdgeEffectsTest, SlidesShowOnlyThePartInsideTheScreen) {
  // 800 x 600 at 37%: X = 296. Effect 4's copy starts at -504, so column 0 shows picture column 504.
  const raster::TBitmap frame = DrawCodedFrame(4, 800, 600, 37);
  // The destination ends at X = 296, so screen column 295 shows source column 295 + 504 = 799.
  EXPECT_EQ(DecodePixel(frame.Pixel(0, 0)), (raster::TPoint{504, 0}));
  EXPECT_EQ(DecodePixel(frame.Pixel(295, 599)), (raster::TPoint{799, 599}));
  // Column 296 lies just past the slid copy's right edge.
  EXPECT_EQ(frame.Pixel(296, 0), kOldColour);
}

}  // namespace
}  // namespace imagesaver::test
