// Our 24-bit bitmaps seen as Qt images.
#include "transition/bitmap_image.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define IMAGESAVER_SHUFFLE_COPY 1
#endif

#include <algorithm>
#include <cstring>
#include <vector>

namespace imagesaver::transition {

QColor ToQColor(raster::TColor colour) {
  return QColor(raster::RedOf(colour), raster::GreenOf(colour), raster::BlueOf(colour));
}

raster::TColor ToTColor(const QColor& colour) {
  return raster::MakeColor(static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                           static_cast<uint8_t>(colour.blue()));
}

QImage ImageView(const raster::TBitmap& bitmap) {
  if (bitmap.IsEmpty()) return {};
  return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(), QImage::Format_BGR888);
}

QImage MutableImageView(raster::TBitmap& bitmap) {
  if (bitmap.IsEmpty()) return {};
  return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(), QImage::Format_BGR888);
}

raster::TBitmap BitmapFromImage(const QImage& image) {
  const QImage bgr =
      image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
  raster::TBitmap bitmap(bgr.width(), bgr.height());
  const auto rowBytes = static_cast<std::size_t>(bitmap.Width()) * raster::TBitmap::kBytesPerPixel;
  for (int32_t y = 0; y < bitmap.Height(); ++y) std::memcpy(bitmap.Row(y), bgr.constScanLine(y), rowBytes);
  return bitmap;
}

namespace {

// Each pixel is read as one 4-byte word (blue, green, red and the next pixel's blue, which the mask
// drops); bitmaps keep a spare byte after their last row for the last pixel's read.
void CopyRowPlain(const uint8_t* from, uint32_t* to, int count) {
  for (int x = 0; x < count; ++x, from += 3) {
    uint32_t word;
    std::memcpy(&word, from, sizeof word);
    to[x] = (word & 0x00FFFFFFu) | 0xFF000000u;
  }
}

#ifdef IMAGESAVER_SHUFFLE_COPY
// Four pixels at a time: 12 bytes spread into four words by one byte shuffle. The 16-byte reads stay
// inside the row, so the last few pixels go the plain way.
__attribute__((target("ssse3"))) void CopyRowShuffled(const uint8_t* from, uint32_t* to, int count) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 6 <= count; x += 4, from += 12) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                     _mm_or_si128(_mm_shuffle_epi8(pixels, spread), opaque));
  }
  CopyRowPlain(from, to + x, count - x);
}
#endif

}  // namespace

void CopyIntoXrgb(const raster::TBitmap& bitmap, const QPoint& origin, QImage& target, const QRect& area) {
#ifdef IMAGESAVER_SHUFFLE_COPY
  static const bool shuffle = __builtin_cpu_supports("ssse3");
#endif
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const uint8_t* from =
        bitmap.Row(y - origin.y()) + (area.left() - origin.x()) * raster::TBitmap::kBytesPerPixel;
    auto* to = reinterpret_cast<uint32_t*>(target.scanLine(y)) + area.left();
#ifdef IMAGESAVER_SHUFFLE_COPY
    if (shuffle) {
      CopyRowShuffled(from, to, area.width());
      continue;
    }
#endif
    CopyRowPlain(from, to, area.width());
  }
}

namespace {

// Averages each factorX x factorY block of pixels into one pixel, in 24 bits; the columns and rows of a
// last partial block are left out.
raster::TBitmap BoxReduced(const raster::TBitmap& source, int32_t factorX, int32_t factorY) {
  const int32_t width = source.Width() / factorX, height = source.Height() / factorY;
  raster::TBitmap reduced(width, height);
  const auto channels = static_cast<std::size_t>(width) * raster::TBitmap::kBytesPerPixel;
  std::vector<uint64_t> sums(channels);
  const uint64_t area = static_cast<uint64_t>(factorX) * static_cast<uint64_t>(factorY);
  for (int32_t y = 0; y < height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    for (int32_t dy = 0; dy < factorY; ++dy) {
      const uint8_t* pixel = source.Row(y * factorY + dy);
      for (std::size_t x = 0; x < channels; x += raster::TBitmap::kBytesPerPixel) {
        for (int32_t dx = 0; dx < factorX; ++dx, pixel += raster::TBitmap::kBytesPerPixel) {
          sums[x] += pixel[0];
          sums[x + 1] += pixel[1];
          sums[x + 2] += pixel[2];
        }
      }
    }
    uint8_t* row = reduced.Row(y);
    for (std::size_t i = 0; i < channels; ++i) row[i] = static_cast<uint8_t>((sums[i] + area / 2) / area);
  }
  return reduced;
}

}  // namespace

raster::TBitmap ScaledSmoothly(const raster::TBitmap& bitmap, raster::TSize size) {
  if (bitmap.IsEmpty() || size.Width <= 0 || size.Height <= 0)
    return raster::TBitmap(size.Width, size.Height);
  const auto scaled = [&size](const raster::TBitmap& from) {
    return BitmapFromImage(
        ImageView(from).scaled(size.Width, size.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  };
  // Qt scales a 24-bit picture through a 32-bit copy of it; a picture at least twice the size in both
  // directions is first averaged down in 24 bits to under twice the size, so that shrinking a huge
  // picture never holds a second, larger copy of it.
  const int32_t factorX = bitmap.Width() / size.Width, factorY = bitmap.Height() / size.Height;
  if (factorX >= 2 && factorY >= 2) return scaled(BoxReduced(bitmap, factorX, factorY));
  return scaled(bitmap);
}

}  // namespace imagesaver::transition
