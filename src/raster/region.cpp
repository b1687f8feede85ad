// Regions on pixman's 32-bit regions. pixman's C interface appears in this file only.
#include "raster/region.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace imagesaver::raster {
namespace {

static_assert(sizeof(pixman_region32_t) == sizeof(TRegion) && alignof(pixman_region32_t) <= 8);
static_assert(sizeof(pixman_box32_t) == sizeof(TRect));

pixman_region32_t* Native(unsigned char* storage) {
  return std::launder(reinterpret_cast<pixman_region32_t*>(storage));
}
const pixman_region32_t* Native(const unsigned char* storage) {
  return std::launder(reinterpret_cast<const pixman_region32_t*>(storage));
}

// A rectangle with its corners in order, or an empty one.
TRect Normalised(const TRect& r) {
  TRect n{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
          std::max(r.Top, r.Bottom)};
  return n;
}

}  // namespace

TRegion::TRegion() {
  pixman_region32_init(Native(storage_));
}

TRegion::TRegion(const TRect& rect) {
  if (rect.IsEmpty()) {
    pixman_region32_init(Native(storage_));
  } else {
    pixman_region32_init_rect(Native(storage_), rect.Left, rect.Top, static_cast<unsigned>(rect.Width()),
                              static_cast<unsigned>(rect.Height()));
  }
}

TRegion TRegion::FromRects(std::span<const TRect> rects) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const TRect& r : rects) {
    if (!r.IsEmpty()) boxes.push_back({r.Left, r.Top, r.Right, r.Bottom});
  }
  TRegion region;
  pixman_region32_fini(Native(region.storage_));
  if (!pixman_region32_init_rects(Native(region.storage_), boxes.data(), static_cast<int>(boxes.size()))) {
    pixman_region32_init(Native(region.storage_));
  }
  return region;
}

TRegion::TRegion(const TRegion& other) {
  pixman_region32_init(Native(storage_));
  pixman_region32_copy(Native(storage_), Native(other.storage_));
}

TRegion::TRegion(TRegion&& other) noexcept {
  // pixman's region is a plain struct: moving it is a copy of its bytes; the source is then left empty.
  std::copy(std::begin(other.storage_), std::end(other.storage_), std::begin(storage_));
  pixman_region32_init(Native(other.storage_));
}

TRegion& TRegion::operator=(const TRegion& other) {
  if (this != &other) pixman_region32_copy(Native(storage_), Native(other.storage_));
  return *this;
}

TRegion& TRegion::operator=(TRegion&& other) noexcept {
  if (this != &other) {
    pixman_region32_fini(Native(storage_));
    std::copy(std::begin(other.storage_), std::end(other.storage_), std::begin(storage_));
    pixman_region32_init(Native(other.storage_));
  }
  return *this;
}

TRegion::~TRegion() {
  pixman_region32_fini(Native(storage_));
}

TRegion& TRegion::operator|=(const TRegion& other) {
  pixman_region32_union(Native(storage_), Native(storage_), Native(other.storage_));
  return *this;
}

TRegion& TRegion::operator&=(const TRegion& other) {
  pixman_region32_intersect(Native(storage_), Native(storage_), Native(other.storage_));
  return *this;
}

TRegion& TRegion::operator^=(const TRegion& other) {
  // pixman has no exclusive-or: (a - b) | (b - a).
  pixman_region32_t aMinusB;
  pixman_region32_t bMinusA;
  pixman_region32_init(&aMinusB);
  pixman_region32_init(&bMinusA);
  pixman_region32_subtract(&aMinusB, Native(storage_), Native(other.storage_));
  pixman_region32_subtract(&bMinusA, Native(other.storage_), Native(storage_));
  pixman_region32_union(Native(storage_), &aMinusB, &bMinusA);
  pixman_region32_fini(&aMinusB);
  pixman_region32_fini(&bMinusA);
  return *this;
}

bool TRegion::IsEmpty() const {
  return !pixman_region32_not_empty(Native(storage_));
}

bool TRegion::Contains(const TPoint& p) const {
  return pixman_region32_contains_point(Native(storage_), p.X, p.Y, nullptr);
}

TRect TRegion::Extents() const {
  if (IsEmpty()) return {};
  const pixman_box32_t* box = pixman_region32_extents(Native(storage_));
  return {box->x1, box->y1, box->x2, box->y2};
}

const TRect* TRegion::RawRects(int32_t& count) const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(Native(storage_), &n);
  count = n;
  return reinterpret_cast<const TRect*>(boxes);
}

std::vector<TRect> TRegion::Rects() const {
  std::vector<TRect> rects;
  ForEachRect([&](const TRect& r) { rects.push_back(r); });
  return rects;
}

bool operator==(const TRegion& a, const TRegion& b) {
  return pixman_region32_equal(Native(a.storage_), Native(b.storage_));
}

// --- Shapes. Each is rasterised as one list of spans, one or more per row, made into a region in bulk.

TRegion RoundRectRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h,
                        const TRect& limit) {
  const TRect box = Normalised({x1, y1, x2, y2});
  if (box.IsEmpty()) return {};
  const int32_t ew = std::clamp(std::abs(w), 0, box.Width());
  const int32_t eh = std::clamp(std::abs(h), 0, box.Height());
  const TRect rows = box.Intersected(limit);
  if (rows.IsEmpty()) return {};
  std::vector<TRect> spans;
  spans.reserve(static_cast<std::size_t>(rows.Height()));
  const double a = ew / 2.0;
  const double b = eh / 2.0;
  for (int32_t y = rows.Top; y < rows.Bottom; ++y) {
    int32_t inset = 0;
    if (eh > 0 && ew > 0) {
      // Distance of the row's centre from the ellipse centre of the nearer corner, in rows.
      const double top = box.Top + b;
      const double bottom = box.Bottom - b;
      const double cy = y + 0.5;
      double dy = 0;
      if (cy < top)
        dy = top - cy;
      else if (cy > bottom)
        dy = cy - bottom;
      if (dy > 0) {
        const double t = std::max(0.0, 1.0 - (dy * dy) / (b * b));
        inset = static_cast<int32_t>(std::lround(a - a * std::sqrt(t)));
      }
    }
    const TRect span{box.Left + inset, y, box.Right - inset, y + 1};
    const TRect cut = span.Intersected({limit.Left, y, limit.Right, y + 1});
    if (!cut.IsEmpty()) spans.push_back(cut);
  }
  return TRegion::FromRects(spans);
}

TRegion PolygonRegion(std::span<const TPoint> points, const TRect& limit) {
  if (points.size() < 3) return {};
  int32_t minY = points[0].Y;
  int32_t maxY = points[0].Y;
  for (const TPoint& p : points) {
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  const int32_t top = std::max(minY, limit.Top);
  const int32_t bottom = std::min(maxY, limit.Bottom);
  std::vector<TRect> spans;
  std::vector<std::pair<double, int>> crossings;
  for (int32_t y = top; y < bottom; ++y) {
    const double sy = y + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const TPoint& p = points[i];
      const TPoint& q = points[(i + 1) % points.size()];
      if (p.Y == q.Y) continue;
      const bool down = q.Y > p.Y;
      const double lo = down ? p.Y : q.Y;
      const double hi = down ? q.Y : p.Y;
      if (sy < lo || sy >= hi) continue;
      const double x = p.X + (sy - p.Y) * (q.X - p.X) / static_cast<double>(q.Y - p.Y);
      crossings.push_back({x, down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].second;
      if (winding == 0) continue;
      const auto left = static_cast<int32_t>(std::ceil(crossings[i].first - 0.5));
      const auto right = static_cast<int32_t>(std::ceil(crossings[i + 1].first - 0.5));
      const TRect span = TRect{left, y, right, y + 1}.Intersected({limit.Left, y, limit.Right, y + 1});
      if (!span.IsEmpty()) spans.push_back(span);
    }
  }
  return TRegion::FromRects(spans);
}

}  // namespace imagesaver::raster
