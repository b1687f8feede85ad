// The area drawing has written into a bitmap: collected rectangle by rectangle while drawing and united
// once when asked for, or everything when the writer cannot say where it wrote.
#pragma once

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
  void Add(const TWrittenArea& other);
  void AddEverything();

  bool IsEverything() const { return everything_; }
  bool IsEmpty() const { return !everything_ && rects_.empty(); }
  // The written pixels that lie inside `bounds`.
  TRegion Within(const TRect& bounds) const;

 private:
  bool everything_ = false;
  std::vector<TRect> rects_;
};

}  // namespace imagesaver::raster
