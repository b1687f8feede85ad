// The area drawing has written into a bitmap.
#include "raster/written_area.h"

#include <algorithm>

namespace imagesaver::raster {

TWrittenArea TWrittenArea::Everything() {
  TWrittenArea area;
  area.everything_ = true;
  return area;
}

void TWrittenArea::Add(const TRect& rect) {
  if (everything_) return;
  const TRect spanned{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom),
                      std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)};
  if (!spanned.IsEmpty()) rects_.push_back(spanned);
}

void TWrittenArea::Add(const TRegion& region) {
  if (everything_) return;
  region.ForEachRect([this](const TRect& rect) { rects_.push_back(rect); });
}

void TWrittenArea::Add(const TWrittenArea& other) {
  if (other.everything_) {
    AddEverything();
  } else if (!everything_) {
    rects_.insert(rects_.end(), other.rects_.begin(), other.rects_.end());
  }
}

void TWrittenArea::AddEverything() {
  everything_ = true;
  rects_.clear();
}

TRegion TWrittenArea::Within(const TRect& bounds) const {
  if (everything_) return TRegion(bounds);
  std::vector<TRect> clipped;
  clipped.reserve(rects_.size());
  for (const TRect& rect : rects_) {
    const TRect inside = rect.Intersected(bounds);
    if (!inside.IsEmpty()) clipped.push_back(inside);
  }
  return TRegion::FromRects(clipped);
}

}  // namespace imagesaver::raster
