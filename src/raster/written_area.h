// The area drawing has written into a bitmap: collected rectangle by rectangle and region by region while
// drawing and united once when asked for, or everything when the writer cannot say where it wrote. A region
// is kept whole: its rectangles are already banded, and uniting banded regions costs far less than sorting
// their rectangles again.
#pragma once

#include <memory>
#include <vector>

#include "raster/geometry.h"
#include "raster/region.h"

namespace imagesaver::raster {

class TWrittenArea {
 public:
  // Nothing written.
  TWrittenArea() = default;
  // Every pixel counts as written.
  static TWrittenArea Everything();

  // A rectangle may be reversed (it then counts by the pixels it spans); an empty one adds nothing.
  void Add(const TRect& rect);
  void Add(const TRegion& region);
  // A region shared with other written areas.
  void Add(std::shared_ptr<const TRegion> region);
  void Add(const TWrittenArea& other);
  void Add(TWrittenArea&& other);
  void AddEverything();

  bool IsEverything() const { return everything_; }
  bool IsEmpty() const;
  // The written pixels that lie inside `bounds`.
  TRegion Within(const TRect& bounds) const;

 private:
  bool everything_ = false;
  std::vector<TRect> rects_;
  // Shared, never changed once added: copying a written area copies no region.
  std::vector<std::shared_ptr<const TRegion>> regions_;
};

}  // namespace imagesaver::raster
