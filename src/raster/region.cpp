// Regions on pixman's 32-bit regions. pixman's C interface appears in this file only.
#include "raster/region.h"

#include <pixman.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <new>
#include <optional>
#include <utility>

namespace imagesaver::raster {
namespace {

static_assert(sizeof(pixman_region32_t) == sizeof(TRegion) && alignof(pixman_region32_t) <= 8);
static_assert(sizeof(pixman_box32_t) == sizeof(TRect) &&
              offsetof(pixman_box32_t, x1) == offsetof(TRect, Left) &&
              offsetof(pixman_box32_t, y1) == offsetof(TRect, Top) &&
              offsetof(pixman_box32_t, x2) == offsetof(TRect, Right) &&
              offsetof(pixman_box32_t, y2) == offsetof(TRect, Bottom));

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
  // pixman takes one box as a plain rectangle, where a reversed one would be an error it reports; more boxes
  // it sorts into bands, dropping the empty and reversed ones itself.
  if (rects.size() <= 1) return rects.empty() ? TRegion() : TRegion(rects.front());
  TRegion region;
  pixman_region32_fini(Native(region.storage_));
  if (!pixman_region32_init_rects(Native(region.storage_),
                                  reinterpret_cast<const pixman_box32_t*>(rects.data()),
                                  static_cast<int>(rects.size()))) {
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

// --- Shapes. Each is rasterised as one list of spans, one or more per row, made into a region in bulk. Only
// the rows inside the limit are visited, so a shape reaching far beyond the bitmap costs no per-pixel work or
// memory for the part outside.

namespace {

__extension__ typedef __int128 TWide;

// The corner insets of a rounded rectangle's rows, counted from the nearer of its top and bottom edges: row j
// (0 at the edge) loses Inset(j) pixels on the left and as many on the right. The quarter ellipse is traced
// on the lattice of pixel centres in doubled coordinates, so that every value is an integer: the ellipse has
// the semi-axes (w - 1) / 2 and (h - 1) / 2, and its centre lies on a pixel centre when the size is odd, on a
// pixel corner when it is even. The trace starts at the end of the horizontal axis and climbs to the top,
// one lattice step at a time: up, diagonally inwards, or inwards. It weighs the diagonal step against the
// step on the other side of the curve by the sum of the ellipse function at both, which picks the point
// nearer to the curve and settles an exact tie towards the diagonal. Each row keeps the outermost column the
// trace reaches in it; a row above the point where the trace reaches the vertical axis keeps none of the
// curve, only the straight edge between the corners.
class TCornerInsets {
 public:
  TCornerInsets(int32_t w, int32_t h) : w_(w) {
    const int64_t a = w - 1;  // doubled semi-axes
    const int64_t b = h - 1;
    const TWide a2 = static_cast<TWide>(a) * a;
    const TWide b2 = static_cast<TWide>(b) * b;
    const TWide a2b2 = a2 * b2;
    // Positive outside the ellipse, negative inside.
    const auto f = [&](int64_t x, int64_t y) { return b2 * x * x + a2 * y * y - a2b2; };
    const int64_t axis = a & 1;  // the innermost lattice column: 0, or half a pixel from an even-sized centre
    outer_.assign(static_cast<std::size_t>(b / 2 + 1), axis - 2);
    int64_t x = a;
    int64_t y = b & 1;
    Plot(x, y, b);
    while (y < b && x >= axis) {
      const TWide diagonal = f(x - 2, y + 2);
      if (diagonal < 0) {
        // The diagonal point is inside: go straight up when the point above is nearer to the curve.
        if (f(x, y + 2) + diagonal < 0) {
          y += 2;
        } else {
          x -= 2;
          y += 2;
        }
      } else if (f(x - 2, y) + diagonal > 0) {
        // The diagonal point is outside and the point inwards is nearer to the curve.
        x -= 2;
      } else {
        x -= 2;
        y += 2;
      }
      Plot(x, y, b);
    }
  }

  int32_t Inset(int32_t j) const {
    if (j < 0 || static_cast<std::size_t>(j) >= outer_.size()) return 0;
    return static_cast<int32_t>((w_ - 1 - outer_[static_cast<std::size_t>(j)]) / 2);
  }

 private:
  void Plot(int64_t x, int64_t y, int64_t b) {
    const int64_t j = (b - y) / 2;
    if (j < 0 || j >= static_cast<int64_t>(outer_.size())) return;
    int64_t& outer = outer_[static_cast<std::size_t>(j)];
    outer = std::max(outer, x);
  }

  int64_t w_;
  // The doubled outermost column per row; the axis less 2 when the row has none of the curve.
  std::vector<int64_t> outer_;
};

// Beyond this ellipse size the trace would take too long for what is then a nearly flat edge: the insets are
// computed directly from the ellipse equation instead.
constexpr int32_t kTracedEllipseLimit = 1 << 15;

int64_t DirectInset(int64_t w, int64_t h, int64_t j) {
  const double a = static_cast<double>(w - 1) / 2.0;
  const double b = static_cast<double>(h - 1) / 2.0;
  const double dy = b - static_cast<double>(j);
  if (dy <= 0) return 0;
  const double t = std::max(0.0, 1.0 - (dy * dy) / (b * b));
  const double inset = std::ceil(static_cast<double>(w) / 2.0 - a * std::sqrt(t) - 0.5);
  return static_cast<int64_t>(std::clamp(inset, 0.0, static_cast<double>(w) / 2.0));
}

// ceil(num / den) for den > 0.
int64_t CeilDiv(TWide num, TWide den) {
  TWide q = num / den;
  if (num % den != 0 && num > 0) ++q;
  return static_cast<int64_t>(q);
}

}  // namespace

TRegion RoundRectRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w, int32_t h,
                        const TRect& limit) {
  const TRect corners = Normalised({x1, y1, x2, y2});
  // The shape covers one pixel less on its right and bottom than the rectangle with the same corners.
  const int64_t left = corners.Left;
  const int64_t top = corners.Top;
  const int64_t right = static_cast<int64_t>(corners.Right) - 1;
  const int64_t bottom = static_cast<int64_t>(corners.Bottom) - 1;
  if (right <= left || bottom <= top) return {};
  const int64_t rowTop = std::max<int64_t>(top, limit.Top);
  const int64_t rowBottom = std::min<int64_t>(bottom, limit.Bottom);
  if (rowTop >= rowBottom || limit.IsEmpty()) return {};
  // An ellipse larger than the rectangle is limited to the rectangle's size in that direction.
  const int64_t ew = std::min<int64_t>(std::abs(static_cast<int64_t>(w)), right - left);
  const int64_t eh = std::min<int64_t>(std::abs(static_cast<int64_t>(h)), bottom - top);
  const bool rounded = ew >= 2 && eh >= 2;
  const bool traced = rounded && ew <= kTracedEllipseLimit && eh <= kTracedEllipseLimit;
  std::optional<TCornerInsets> insets;
  if (traced) insets.emplace(static_cast<int32_t>(ew), static_cast<int32_t>(eh));
  std::vector<TRect> spans;
  spans.reserve(static_cast<std::size_t>(rowBottom - rowTop));
  for (int64_t y = rowTop; y < rowBottom; ++y) {
    int64_t inset = 0;
    const int64_t fromEdge = std::min(y - top, bottom - 1 - y);
    if (rounded && fromEdge < eh / 2 + 1)
      inset = traced ? insets->Inset(static_cast<int32_t>(fromEdge)) : DirectInset(ew, eh, fromEdge);
    const int64_t spanLeft = std::max<int64_t>(left + inset, limit.Left);
    const int64_t spanRight = std::min<int64_t>(right - inset, limit.Right);
    if (spanLeft < spanRight) {
      spans.push_back({static_cast<int32_t>(spanLeft), static_cast<int32_t>(y),
                       static_cast<int32_t>(spanRight), static_cast<int32_t>(y + 1)});
    }
  }
  return TRegion::FromRects(spans);
}

TRegion PolygonRegion(std::span<const TPoint> points, const TRect& limit) {
  if (points.size() < 3 || limit.IsEmpty()) return {};
  int32_t minY = points[0].Y;
  int32_t maxY = points[0].Y;
  for (const TPoint& p : points) {
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  // Row y samples the edges at y itself: an edge counts on the rows from its upper end up to, not including,
  // its lower end, and a span runs from the first pixel at or right of one crossing to the first pixel at or
  // right of the next.
  const int32_t top = std::max(minY, limit.Top);
  const int32_t bottom = std::min(maxY, limit.Bottom);
  std::vector<TRect> spans;
  std::vector<std::pair<int64_t, int>> crossings;
  for (int32_t y = top; y < bottom; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const TPoint& p = points[i];
      const TPoint& q = points[(i + 1) % points.size()];
      if (p.Y == q.Y) continue;
      const bool down = q.Y > p.Y;
      const TPoint& upper = down ? p : q;
      const TPoint& lower = down ? q : p;
      if (y < upper.Y || y >= lower.Y) continue;
      const TWide num =
          static_cast<TWide>(static_cast<int64_t>(y) - upper.Y) * (static_cast<int64_t>(lower.X) - upper.X);
      const int64_t x = upper.X + CeilDiv(num, static_cast<int64_t>(lower.Y) - upper.Y);
      crossings.push_back({x, down ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].second;
      if (winding == 0) continue;
      const int64_t spanLeft = std::max<int64_t>(crossings[i].first, limit.Left);
      const int64_t spanRight = std::min<int64_t>(crossings[i + 1].first, limit.Right);
      if (spanLeft < spanRight)
        spans.push_back({static_cast<int32_t>(spanLeft), y, static_cast<int32_t>(spanRight), y + 1});
    }
  }
  return TRegion::FromRects(spans);
}

namespace {

// Calls run(first, end) for each run of neighbouring set bits, columns first to end - 1, left to right.
template <typename Run>
void ForEachRun(const std::vector<uint64_t>& words, Run&& run) {
  int32_t first = -1;  // the start of a run still open at the end of the previous word
  for (std::size_t w = 0; w < words.size(); ++w) {
    const auto base = static_cast<int32_t>(w * 64);
    uint64_t bits = words[w];
    for (;;) {
      if (first < 0) {
        if (bits == 0) break;
        first = base + std::countr_zero(bits);
        bits = ~bits & (~uint64_t{0} << (first - base));  // the clear bits from the run's start on
      } else {
        bits = ~bits;  // the run goes on into this word: look for its first clear bit
      }
      if (bits == 0) break;  // the run reaches past this word
      const int end = std::countr_zero(bits);
      run(first, base + end);
      first = -1;
      bits = ~bits & (~uint64_t{0} << end);  // the set bits after the run
    }
  }
  if (first >= 0) run(first, static_cast<int32_t>(words.size() * 64));
}

// A piece of a column starting (+1) or ending (-1) on a row.
struct TColumnEvent {
  int32_t Y;
  int32_t Column;
  int32_t Change;
};

// Orders the events by row. The rows of a comb span little more than a picture's height, so a counting sort
// does it in two passes where that holds.
void SortByRow(std::vector<TColumnEvent>& events) {
  if (events.empty()) return;
  const auto [low, high] = std::ranges::minmax_element(events, {}, &TColumnEvent::Y);
  const int64_t range = int64_t{high->Y} - low->Y + 1;
  if (range > 4 * static_cast<int64_t>(events.size()) + 4096) {
    std::ranges::stable_sort(events, {}, &TColumnEvent::Y);
    return;
  }
  const int32_t first = low->Y;
  std::vector<int32_t> starts(static_cast<std::size_t>(range) + 1, 0);
  for (const TColumnEvent& e : events) ++starts[static_cast<std::size_t>(e.Y - first) + 1];
  for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  std::vector<TColumnEvent> sorted(events.size());
  for (const TColumnEvent& e : events)
    sorted[static_cast<std::size_t>(starts[static_cast<std::size_t>(e.Y - first)]++)] = e;
  events.swap(sorted);
}

}  // namespace

TRegion ColumnsRegion(std::span<const TColumnPiece> pieces, int32_t pitch, int32_t width) {
  if (pitch < 1 || width < 1) return TRegion();
  // Each piece starts (+1) and ends (-1) a cover of its column; a column shows while it has a cover.
  std::vector<TColumnEvent> events;
  events.reserve(pieces.size() * 2);
  int32_t columns = 0;
  for (const TColumnPiece& piece : pieces) {
    if (piece.Top >= piece.Bottom || piece.Column < 0) continue;
    events.push_back({piece.Top, piece.Column, 1});
    events.push_back({piece.Bottom, piece.Column, -1});
    columns = std::max(columns, piece.Column + 1);
  }
  SortByRow(events);
  std::vector<int32_t> covers(static_cast<std::size_t>(columns), 0);
  std::vector<uint64_t> shown((static_cast<std::size_t>(columns) + 63) / 64, 0);
  int32_t showing = 0;
  // Neighbouring columns make one span when they touch or overlap.
  const bool joined = width >= pitch;
  std::vector<TRect> spans;
  for (std::size_t i = 0; i < events.size();) {
    const int32_t top = events[i].Y;
    for (; i < events.size() && events[i].Y == top; ++i) {
      int32_t& cover = covers[static_cast<std::size_t>(events[i].Column)];
      const bool was = cover > 0;
      cover += events[i].Change;
      if (was != (cover > 0)) {
        shown[static_cast<std::size_t>(events[i].Column / 64)] ^= uint64_t{1} << (events[i].Column % 64);
        showing += cover > 0 ? 1 : -1;
      }
    }
    if (showing == 0 || i == events.size()) continue;
    const int32_t bottom = events[i].Y;
    ForEachRun(shown, [&](int32_t first, int32_t end) {
      if (joined) {
        spans.push_back({first * pitch, top, (end - 1) * pitch + width, bottom});
      } else {
        for (int32_t column = first; column < end; ++column)
          spans.push_back({column * pitch, top, column * pitch + width, bottom});
      }
    });
  }
  return TRegion::FromRects(spans);
}

}  // namespace imagesaver::raster
