// The effect table (count, names, duplicates, which entries have procedures), MulDiv and CalcEffectExtents,
// and one frame drawn the way the control draws it.
#include "transition/effect_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/coded_picture.h"
#include "transition/effect_extents.h"
#include "transition/effect_frame.h"

namespace imagesaver::transition {
namespace {

// The table is indexed from 1: 0, negative numbers and anything past 150 all give null, so
// FindEffect(1) and FindEffect(150) are the two ends of the table.
TEST(EffectCatalogueTest, HasOneHundredFiftyEntriesFromOneOnward) {
  EXPECT_EQ(kEffectTable.size(), 150u);
  EXPECT_EQ(FindEffect(0), nullptr);
  EXPECT_EQ(FindEffect(151), nullptr);
  EXPECT_EQ(FindEffect(-1), nullptr);
  ASSERT_NE(FindEffect(1), nullptr);
  EXPECT_EQ(FindEffect(1)->Name, "Expand from right");
  EXPECT_EQ(FindEffect(150)->Name, "Rotational star");
}

// The map pins these entries to their exact text, so any edit to one of these names in the table
// fails here.
TEST(EffectCatalogueTest, NamesReadExactlyAsListed) {
  const std::map<int, std::string> names = {
      {13, "Expand in from sides"},
      {26, "Expand in to middle (horiz)"},
      {29, "Slide in from top / bottom"},
      {47, "Appear and Contract to top left"},
      {57, "Quarters Slide in to middle"},
      {76, "Unven shred from bottom"},
      {116, "Starburst clockwise from center"},
      {118, "Fade"},
      {134, "Push and sqeeze down"},
      {135, "Push and sqeeze up"},
      {145, "Rectangles apear from left and disapear to right"},
  };
  for (const auto& [index, name] : names) EXPECT_EQ(FindEffect(index)->Name, name) << "effect " << index;
}

// Effect names are grouped in a map from name to the indices that carry it, and only groups with
// more than one index are collected; an empty name also fails.
TEST(EffectCatalogueTest, OnlyTwoNamesAreShared) {
  std::map<std::string_view, std::vector<int>> indicesByName;
  for (int index = 1; index <= kEffectCount; ++index) indicesByName[FindEffect(index)->Name].push_back(index);
  std::vector<std::vector<int>> shared;
  for (const auto& [name, indices] : indicesByName) {
    EXPECT_FALSE(name.empty());
    if (indices.size() > 1) shared.push_back(indices);
  }
  // The groups come out in the map's name order. "Expand from bottom" sorts before "Expand in from
  // top", so 18 and 33 come before 25 and 34.
  EXPECT_EQ(shared, (std::vector<std::vector<int>>{{18, 33}, {25, 34}}));
  EXPECT_EQ(FindEffect(18)->Name, "Expand from bottom");
  EXPECT_EQ(FindEffect(25)->Name, "Expand in from top");
}

// For each index, IsEffectAvailable has to agree with a non-null Proc, and index 0 has to report
// unavailable.
TEST(EffectCatalogueTest, EveryEffectHasAProcedure) {
  for (int index = 1; index <= kEffectCount; ++index) {
    EXPECT_TRUE(IsEffectAvailable(index)) << "effect " << index;
    EXPECT_NE(FindEffect(index)->Proc, nullptr) << "effect " << index;
  }
  EXPECT_FALSE(IsEffectAvailable(0));
}

// The cases expect a*b/c rounded half away from zero. 5*1/2 = 2.5 gives 3 and -2.5 gives -3, 7/3
// gives 2, 8/3 gives 3, 50/100 gives 1 and 49/100 gives 0. A zero divisor returns -1, as does a
// result beyond 32 bits, such as 2^30*4.
TEST(MulDivTest, RoundsHalvesAwayFromZero) {
  struct Case {
    int32_t a, b, c, expected;
  };
  const Case cases[] = {
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {5, -1, 2, -3},
      {5, 1, -2, -3},
      {-5, -1, 2, 3},
      {7, 1, 3, 2},
      {8, 1, 3, 3},
      {-8, 1, 3, -3},
      {800, 37, 100, 296},
      {296, 600, 800, 222},
      {1, 50, 100, 1},
      {1, 49, 100, 0},
      {1 << 30, 4, 8, 1 << 29},  // the product needs 64 bits
      {5, 7, 0, -1},
      {0, 0, 0, -1},        // zero divisor
      {1 << 30, 4, 1, -1},  // result out of range
      {INT32_MIN, 1, 1, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

// For landscape or square rectangles, ExtentX = MulDiv(width, progress, 100) and ExtentY =
// MulDiv(ExtentX, height, width). For example, 800x600 at 37 gives 296, then 296*600/800 = 222.
// Portrait rectangles swap the roles: 300x400 at 50 gives Y 200, then X 150. The expected
// StepExtent values fit longer side*step/90 rounded, for example 800*4/90 = 35.6, which gives 36.
TEST(CalcEffectExtentsTest, MeasuresProgressAlongTheLongerSide) {
  struct Case {
    raster::TRect r;
    uint16_t step;
    int32_t progress;
    TEffectExtents expected;
  };
  const Case cases[] = {
      {{0, 0, 800, 600}, 4, 37, {800, 600, 296, 222, 36}},
      {{0, 0, 300, 400}, 10, 50, {300, 400, 150, 200, 44}},
      {{0, 0, 500, 500}, 4, 33, {500, 500, 165, 165, 22}},  // square: the landscape branch
      {{0, 0, 800, 600}, 4, 1, {800, 600, 8, 6, 36}},
      {{0, 0, 800, 600}, 100, 50, {800, 600, 400, 300, 889}},  // StepExtent beyond the longer side
      {{10, 20, 810, 620}, 4, 37, {800, 600, 296, 222, 36}},   // only the size counts
      {{0, 0, 0, 5}, 4, 50, {0, 5, 0, 3, 0}},                  // zero width
      {{0, 0, 5, 0}, 4, 50, {5, 0, 3, 0, 0}},                  // zero height
      {{0, 0, 0, 0}, 4, 50, {0, 0, 0, -1, 0}},                 // the width divides: -1
  };
  for (const Case& c : cases) {
    // On 0x0, ExtentY is MulDiv(0, 0, 0), which takes the zero-divisor path and returns -1.
    EXPECT_EQ(CalcEffectExtents(c.r, c.step, c.progress), c.expected)
        << c.r.Width() << "x" << c.r.Height() << " step " << c.step << " progress " << c.progress;
  }
}

// The expected frame copies the snapshot, then calls the procedure directly on the whole picture
// bounds. The screen starts at 7x3, so this also shows that DrawEffectFrame brings the screen to
// the picture's size.
TEST(DrawEffectFrameTest, RestoresTheSnapshotThenDrawsLikeTheControl) {
  using test::CodedPicture;
  using test::PlainPicture;
  const raster::TBitmap picture = CodedPicture(20, 10);
  const raster::TBitmap snapshot = PlainPicture(20, 10);
  raster::TBitmap screen = CodedPicture(7, 3);  // stale content of another size
  DrawEffectFrame(screen, snapshot, picture, 5, 4, 50);
  raster::TBitmap expected = snapshot;
  FindEffect(5)->Proc(TEffectFrame(expected, picture, picture.Bounds(), 4, 50));
  EXPECT_EQ(screen, expected);

  DrawEffectFrame(screen, snapshot, picture, 5, 4, 0);
  EXPECT_EQ(screen, snapshot);
  DrawEffectFrame(screen, snapshot, picture, 5, 4, 100);
  EXPECT_EQ(screen, picture);
  // Style 0 has no procedure: the old content stays and the caller is told to draw the frame itself.
  EXPECT_EQ(DrawEffectFrame(screen, snapshot, picture, 0, 4, 50), TFrameContent::NoEffect);
  // The restore still happens for style 0: the screen held the picture after the progress-100
  // frame and now equals the snapshot.
  EXPECT_EQ(screen, snapshot);
  bool before = false;
  // The hook records whether the screen equals the snapshot at the moment it is called.
  EXPECT_EQ(DrawEffectFrame(screen, snapshot, picture, 5, 4, 50, [&] { before = screen == snapshot; }),
            TFrameContent::EffectShare);
  EXPECT_TRUE(before) << "the hook runs between the restore and the effect";
  // A snapshot of another size is stretched to the picture's.
  DrawEffectFrame(screen, PlainPicture(3, 2), picture, 5, 4, 0);
  // This compares equal because a stretched 3x2 PlainPicture matches the 20x10 one.
  EXPECT_EQ(screen, snapshot);
}

// Each available procedure is run on empty and one- or two-pixel pictures at steps 1 and 100. The
// only check is that it returns and the screen keeps the picture's size.
TEST(EffectProceduresTest, SurviveDegeneratePictures) {
  for (const auto size :
       {raster::TSize{0, 0}, raster::TSize{1, 1}, raster::TSize{2, 1}, raster::TSize{1, 3}}) {
    for (int index = 1; index <= kEffectCount; ++index) {
      if (!IsEffectAvailable(index)) continue;
      for (int32_t progress : {1, 50, 99}) {
        for (uint16_t step : {uint16_t{1}, uint16_t{100}}) {
          raster::TBitmap screen = test::PlainPicture(size.Width, size.Height);
          const raster::TBitmap picture = test::CodedPicture(size.Width, size.Height);
          FindEffect(index)->Proc(TEffectFrame(screen, picture, picture.Bounds(), step, progress));
          EXPECT_EQ(screen.Size(), picture.Size());
        }
      }
    }
  }
}

}  // namespace
}  // namespace imagesaver::transition
