// A picture object: holds one graphic (a 24-bit bitmap, since every format is decoded to one) and tells
// its owner when the graphic changes. The graphic is shared, never changed in place: a holder of
// SharedBitmap keeps the graphic it took even when the picture is given another one.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "raster/bitmap.h"

namespace imagesaver::transition {

class TPicture {
 public:
  // True when the picture holds a graphic with at least one pixel.
  bool HasGraphic() const { return !bitmap_->IsEmpty(); }
  const raster::TBitmap& Bitmap() const { return *bitmap_; }
  std::shared_ptr<const raster::TBitmap> SharedBitmap() const { return bitmap_; }
  int32_t Width() const { return bitmap_->Width(); }
  int32_t Height() const { return bitmap_->Height(); }
  // The picture's own size: the bitmap's, unless the file was decoded at a reduced scale.
  raster::TSize NominalSize() const { return nominal_; }

  void Assign(raster::TBitmap bitmap) {
    nominal_ = bitmap.Size();
    Replace(std::move(bitmap));
  }
  // A picture decoded smaller than it is; preparation still works with its own size.
  void AssignReduced(raster::TBitmap bitmap, raster::TSize nominal) {
    nominal_ = nominal;
    Replace(std::move(bitmap));
  }
  void Clear() { Assign(raster::TBitmap()); }

  // Runs after every change of the graphic.
  std::function<void()> OnChange;

 private:
  void Replace(raster::TBitmap bitmap) {
    bitmap_ = std::make_shared<const raster::TBitmap>(std::move(bitmap));
    if (OnChange) OnChange();
  }

  std::shared_ptr<const raster::TBitmap> bitmap_ = std::make_shared<const raster::TBitmap>();
  raster::TSize nominal_;
};

}  // namespace imagesaver::transition
