// The area drawing has written into a bitmap.
#include "raster/written_area.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace imagesaver::raster {

// Collects written rectangles and shared regions while drawing, and unites them only when Within
// is asked, clipped to the given bounds. Once everything_ is set, every later Add is ignored and
// both lists stay empty, so Within returns the whole bounds. Merging another area copies its
// rectangles and shares its regions, and merging one that is everything turns this one into
// everything.
TWrittenArea TWrittenArea::Everything() {
  TWrittenArea area;
  area.everything_ = true;
  return area;
}

void TWrittenArea::Add(const TRect& rect) {
  if (everything_) return;
  // A reversed rectangle is normalized by its corners: Left 10 and Right 4 span 4 to 10.
  const TRect spanned{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                      std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
  if (!spanned.IsEmpty()) rects_.push_back(spanned);
}

void TWrittenArea::Add(const TRegion& region) {
  if (!everything_ && !region.IsEmpty()) regions_.push_back(std::make_shared<const TRegion>(region));
}

void TWrittenArea::Add(std::shared_ptr<const TRegion> region) {
  if (!everything_ && region != nullptr && !region->IsEmpty()) regions_.push_back(std::move(region));
}

void TWrittenArea::Add(const TWrittenArea& other) {
  if (other.everything_) {
    AddEverything();
  } else if (!everything_) {
    rects_.insert(rects_.end(), other.rects_.begin(), other.rects_.end());
    regions_.insert(regions_.end(), other.regions_.begin(), other.regions_.end());
  }
}

void TWrittenArea::Add(TWrittenArea&& other) {
  if (other.everything_) {
    AddEverything();
  } else if (!everything_) {
    rects_.insert(rects_.end(), other.rects_.begin(), other.rects_.end());
    regions_.insert(regions_.end(), std::make_move_iterator(other.regions_.begin()),
                    std::make_move_iterator(other.regions_.end()));
  }
  // The moved-from area keeps its everything_ flag but is left with no rectangles or regions.
  other.rects_.clear();
  other.regions_.clear();
}

void TWrittenArea::AddEverything() {
  everything_ = true;
  rects_.clear();
  regions_.clear();
}

bool TWrittenArea::IsEmpty() const {
  return !everything_ && rects_.empty() && regions_.empty();
}

TRegion TWrittenArea::Within(const TRect& bounds) const {
  if (everything_) return TRegion(bounds);
  std::vector<TRect> clipped;
  clipped.reserve(rects_.size());
  for (const TRect& rect : rects_) {
    const TRect inside = rect.Intersected(bounds);
    if (!inside.IsEmpty()) clipped.push_back(inside);
  }
  TRegion within = TRegion::FromRects(clipped);
  for (const auto& region : regions_) {
    // A region lying wholly inside bounds is united as it stands, with no intersection against a
    // bounds region.
    if (region->Extents().Intersected(bounds) == region->Extents()) {
      within |= *region;
    } else {
      within |= *region & TRegion(bounds);
    }
  }
  return within;
}

}  // namespace imagesaver::raster
