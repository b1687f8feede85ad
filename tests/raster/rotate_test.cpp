// The rotated copy on every path against the pixel-by-pixel definition, whole frame against whole frame:
// pivots at the corners, inside and far outside, angles of every quadrant, pictures down to one pixel; in
// place and from a separate old bitmap.
#include "raster/rotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/coded_picture.h"
#include "support/direct_rotation.h"

namespace imagesaver::raster {
namespace {

using test::CodedPicture;
using test::DirectRotation;
using test::PlainPicture;

TEST(RotateTest, EveryPathLandsOnTheSourcePixelOfTheDirectFormula) {
  const TSize sizes[] = {{1, 1}, {2, 1000}, {1000, 2}, {203, 97}, {64, 64}};
  const double angles[] = {0.0,
                           0.5 * std::numbers::pi / 200,
                           49 * std::numbers::pi / 200,
                           std::numbers::pi / 4,
                           99 * std::numbers::pi / 200,
                           2.5,
                           -0.7};
  for (const TPixelPath path : {TPixelPath::Portable, TPixelPath::Avx2, TPixelPath::Avx512}) {
    if (!IsPixelPathAvailable(path)) continue;
    for (const TSize size : sizes) {
      const int32_t w = size.Width, h = size.Height;
      const TBitmap picture = CodedPicture(w, h);
      const TPoint pivots[] = {{-1, -1}, {-1, h}, {w, -1}, {w, h}, {w / 3, h / 2}, {-5000, 40000}};
      for (const TPoint pivot : pivots) {
        for (const double theta : angles) {
          SCOPED_TRACE(testing::Message()
                       << "path " << static_cast<int>(path) << ", " << w << "x" << h << ", pivot (" << pivot.X
                       << ", " << pivot.Y << "), angle " << theta);
          const double c = std::cos(theta), s = std::sin(theta);
          TBitmap screen = PlainPicture(w, h);
          CopyRotated(screen, picture, pivot, c, s, path);
          const TBitmap expected = DirectRotation(PlainPicture(w, h), picture, pivot, c, s);
          ASSERT_EQ(screen, expected);
          // Written into a bitmap of other content, with the kept pixels taken from the old one.
          TBitmap apart = CodedPicture(w, h);
          CopyRotated(apart, PlainPicture(w, h), picture, pivot, c, s, path);
          ASSERT_EQ(apart, expected) << "from a separate old bitmap";
        }
      }
    }
  }
}

TEST(RotateTest, ExactHalvesRoundToTheEvenNeighbour) {
  // Cosine 0.5 and sine 0 (no turn, a halving scale) put every odd dx on a half: 0.5 -> 0, 1.5 -> 2,
  // 2.5 -> 2, 3.5 -> 4.
  const TBitmap picture = CodedPicture(8, 1);
  TBitmap screen = PlainPicture(8, 1);
  CopyRotated(screen, picture, {0, 0}, 0.5, 0.0);
  EXPECT_EQ(test::DecodePixel(screen.Pixel(1, 0)), (TPoint{0, 0}));
  EXPECT_EQ(test::DecodePixel(screen.Pixel(3, 0)), (TPoint{2, 0}));
  EXPECT_EQ(test::DecodePixel(screen.Pixel(5, 0)), (TPoint{2, 0}));
  EXPECT_EQ(test::DecodePixel(screen.Pixel(7, 0)), (TPoint{4, 0}));
}

TEST(RotateTest, NonFiniteAnglesChangeNothing) {
  const TBitmap picture = CodedPicture(9, 4);
  for (const double bad : {std::nan(""), HUGE_VAL}) {
    TBitmap screen = PlainPicture(9, 4);
    CopyRotated(screen, picture, {0, 0}, bad, bad);
    EXPECT_EQ(screen, PlainPicture(9, 4));
  }
}

}  // namespace
}  // namespace imagesaver::raster
