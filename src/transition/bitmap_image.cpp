// Our 24-bit bitmaps seen as Qt images.
#include "transition/bitmap_image.h"

#include <cstring>

namespace imagesaver::transition {

QImage ImageView(const platform::TBitmap& bitmap) {
  if (bitmap.IsEmpty()) return {};
  return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(), QImage::Format_BGR888);
}

QImage MutableImageView(platform::TBitmap& bitmap) {
  if (bitmap.IsEmpty()) return {};
  return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(), QImage::Format_BGR888);
}

platform::TBitmap BitmapFromImage(const QImage& image) {
  const QImage bgr =
      image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
  platform::TBitmap bitmap(bgr.width(), bgr.height());
  const auto rowBytes = static_cast<std::size_t>(bitmap.Width()) * platform::TBitmap::kBytesPerPixel;
  for (int32_t y = 0; y < bitmap.Height(); ++y) std::memcpy(bitmap.Row(y), bgr.constScanLine(y), rowBytes);
  return bitmap;
}

platform::TBitmap ScaledSmoothly(const platform::TBitmap& bitmap, platform::TSize size) {
  if (bitmap.IsEmpty() || size.Width <= 0 || size.Height <= 0)
    return platform::TBitmap(size.Width, size.Height);
  return BitmapFromImage(
      ImageView(bitmap).scaled(size.Width, size.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace imagesaver::transition
