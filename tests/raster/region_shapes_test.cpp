// The rounded-rectangle and polygon shapes against the platform's own masks (tests/fixtures/regions, made by
// scripts/region-fixtures.sh): each fixture's comment line holds the shape, its bits the pixels inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "raster/region.h"

namespace imagesaver::raster {
namespace {

struct TMask {
  std::string Shape;
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<bool> Inside;
};

// Reads a binary PBM whose single comment line is the shape.
TMask ReadFixture(const std::string& name) {
  std::ifstream file(std::string(IMAGESAVER_REGION_FIXTURES_DIR) + "/" + name + ".pbm", std::ios::binary);
  TMask mask;
  std::string magic;
  std::getline(file, magic);
  std::string comment;
  std::getline(file, comment);
  if (magic != "P4" || comment.rfind("# ", 0) != 0) return mask;
  mask.Shape = comment.substr(2);
  file >> mask.Width >> mask.Height;
  file.get();
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  const int32_t stride = (mask.Width + 7) / 8;
  if (static_cast<int64_t>(bytes.size()) < static_cast<int64_t>(stride) * mask.Height) return {};
  for (int32_t y = 0; y < mask.Height; ++y) {
    for (int32_t x = 0; x < mask.Width; ++x)
      mask.Inside.push_back((bytes[static_cast<std::size_t>(y * stride + x / 8)] >> (7 - x % 8)) & 1);
  }
  return mask;
}

// Our region of a shape in the oracle's language ("rr L T R B EW EH" or "poly N x1 y1 ..."), rasterised
// within the fixture's bounds.
TRegion OurShape(const std::string& shape, const TRect& limit) {
  std::istringstream in(shape);
  std::string kind;
  in >> kind;
  if (kind == "rr") {
    int32_t v[6] = {};
    for (int32_t& value : v) in >> value;
    return RoundRectRegion(v[0], v[1], v[2], v[3], v[4], v[5], limit);
  }
  std::size_t count = 0;
  in >> count;
  std::vector<TPoint> points(count);
  for (TPoint& p : points) in >> p.X >> p.Y;
  return PolygonRegion(points, limit);
}

class RegionShapesTest : public testing::TestWithParam<const char*> {};

TEST_P(RegionShapesTest, MatchesThePlatformsMask) {
  const TMask mask = ReadFixture(GetParam());
  ASSERT_FALSE(mask.Shape.empty()) << "unreadable fixture " << GetParam();
  const TRect bounds{0, 0, mask.Width, mask.Height};
  const TRegion region = OurShape(mask.Shape, bounds);
  int32_t differences = 0;
  std::string first;
  for (int32_t y = 0; y < mask.Height; ++y) {
    for (int32_t x = 0; x < mask.Width; ++x) {
      if (region.Contains({x, y}) == mask.Inside[static_cast<std::size_t>(y * mask.Width + x)]) continue;
      if (differences++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    }
  }
  EXPECT_EQ(differences, 0) << mask.Shape << ", first at " << first;
  // Nothing outside the bounds was rasterised.
  const TRect extents = region.Extents();
  EXPECT_TRUE(region.IsEmpty() || extents.Intersected(bounds) == extents) << mask.Shape;
}

// The rounded rectangles include the near ties of a corner trace: elongated, flat and clipped ellipses, an
// ellipse the size of its box, and the tip of a narrow one.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, RegionShapesTest,
    testing::Values("rr-odd-sizes", "rr-curved-reveal", "rr-curved-reveal-late", "rr-ellipse-wider-than-box",
                    "rr-ellipse-taller-than-box", "rr-ellipse-is-box-even", "rr-ellipse-is-box-odd",
                    "rr-ellipse-is-box-large", "rr-tiny-ellipse", "rr-huge-ellipse", "rr-reversed-corners",
                    "rr-centre-circle", "rr-narrow-tip", "rr-near-tie", "rr-flat-ellipse", "rr-tall-sides",
                    "poly-steep-triangle", "poly-shallow-triangle", "poly-concave", "poly-pentagram",
                    "poly-bowtie", "poly-points-outside", "poly-star-turned"),
    [](const testing::TestParamInfo<const char*>& info) {
      std::string name = info.param;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

}  // namespace
}  // namespace imagesaver::raster

namespace imagesaver::raster {
namespace {

// Degenerate and far-reaching shapes: nothing is rasterised outside the limit, nothing overflows, and the
// part of a shape that covers the whole limit gives exactly the limit.
TEST(RegionShapesTest, DegenerateAndFarReachingShapesStayInsideTheLimit) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const TRect limit{0, 0, 64, 48};
  const TRegion whole(limit);
  enum class TExpect { Empty, Whole, Inside };
  struct TCase {
    const char* Name;
    TRegion Region;
    TExpect Expect;
  };
  const std::vector<TPoint> line = {{0, 0}, {30, 20}, {60, 40}};
  const std::vector<TPoint> huge = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}, {kMin, kMax}};
  const std::vector<TPoint> two = {{0, 0}, {60, 40}};
  const std::vector<TPoint> spike = {{kMin, 10}, {kMax, 20}, {5, 47}};
  const TCase cases[] = {
      {"rounded, empty", RoundRectRegion(10, 10, 10, 40, 5, 5, limit), TExpect::Empty},
      {"rounded, one pixel high", RoundRectRegion(0, 0, 64, 1, 30, 30, limit), TExpect::Empty},
      {"rounded, far away", RoundRectRegion(1000, 1000, 5000, 5000, 800, 800, limit), TExpect::Empty},
      {"rounded, extreme corners", RoundRectRegion(kMin, kMin, kMax, kMax, kMin, kMax, limit),
       TExpect::Whole},
      {"rounded, huge ellipse", RoundRectRegion(-9000, -9000, 9064, 9048, 9000, 9000, limit), TExpect::Whole},
      {"rounded, empty limit", RoundRectRegion(0, 0, 64, 48, 8, 8, TRect{}), TExpect::Empty},
      {"polygon, collinear", PolygonRegion(line, limit), TExpect::Empty},
      {"polygon, two points", PolygonRegion(two, limit), TExpect::Empty},
      {"polygon, extreme points", PolygonRegion(huge, limit), TExpect::Whole},
      {"polygon, extreme spike", PolygonRegion(spike, limit), TExpect::Inside},
  };
  for (const TCase& c : cases) {
    const TRect extents = c.Region.Extents();
    EXPECT_TRUE(c.Region.IsEmpty() || extents.Intersected(limit) == extents) << c.Name;
    if (c.Expect == TExpect::Empty) {
      EXPECT_TRUE(c.Region.IsEmpty()) << c.Name;
    } else if (c.Expect == TExpect::Whole) {
      EXPECT_EQ(c.Region, whole) << c.Name;
    } else {
      EXPECT_FALSE(c.Region.IsEmpty()) << c.Name;
    }
  }
}

// The corners of a narrow ellipse much taller than wide end in a tip that falls between two pixel columns.
// Each row stays one span inside the rectangle, no row is lost while the straight edge between the corners
// has pixels, and the rows widen from each end towards the middle.
TEST(RegionShapesTest, NarrowEllipseTipsKeepEveryRowInsideTheRectangle) {
  const TRect limit{0, 0, 80, 80};
  const TRect boxes[] = {{1, 1, 30, 25}, {1, 1, 8, 61}, {1, 1, 6, 25}, {1, 1, 71, 71}, {2, 3, 40, 70}};
  const std::pair<int32_t, int32_t> ellipses[] = {{4, 24}, {4, 38}, {5, 51}, {6, 47}, {7, 62}, {4, 88}};
  for (const TRect& box : boxes) {
    for (const auto& [ew, eh] : ellipses) {
      const TRegion region = RoundRectRegion(box.Left, box.Top, box.Right, box.Bottom, ew, eh, limit);
      const TRect inner{box.Left, box.Top, box.Right - 1, box.Bottom - 1};
      const int32_t corner = std::min(ew, inner.Width());
      int32_t previous = 0;
      for (int32_t y = inner.Top; y < inner.Bottom; ++y) {
        int32_t first = -1;
        int32_t count = 0;
        for (int32_t x = limit.Left; x < limit.Right; ++x) {
          if (!region.Contains({x, y})) continue;
          if (first < 0) first = x;
          ++count;
        }
        const std::string where = "box " + std::to_string(box.Right) + "x" + std::to_string(box.Bottom) +
                                  ", ellipse " + std::to_string(ew) + "x" + std::to_string(eh) + ", row " +
                                  std::to_string(y);
        if (count > 0) {
          EXPECT_GE(first, inner.Left) << where;
          EXPECT_EQ(first + count, inner.Right - (first - inner.Left)) << where << ": one symmetric span";
        }
        if (inner.Width() > corner + 1) {
          EXPECT_GT(count, 0) << where;
        }
        const bool upperHalf = y - inner.Top < inner.Bottom - y;
        if (upperHalf) {
          EXPECT_GE(count, previous) << where;
        } else {
          EXPECT_LE(count, previous) << where;
        }
        previous = count;
      }
    }
  }
}

}  // namespace
}  // namespace imagesaver::raster
