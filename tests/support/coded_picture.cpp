// Test pictures whose pixels encode their own coordinates.
#include "support/coded_picture.h"

#include "raster/blit.h"

namespace imagesaver::test {
namespace {

// Every coded pixel has this bit set in its blue byte, and DecodePixel rejects any colour without
// it; kOldColour's blue byte 0x56 lacks it, so old-picture pixels decode to nothing.
constexpr int kMark = 0x80;

}  // namespace

raster::TBitmap CodedPicture(int32_t width, int32_t height) {
  raster::TBitmap picture(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Blue holds bits 8–10 of x in its low three bits and bits 8–11 of y in bits 3–6. For
      // example, x = 300 and y = 600 give red 44, green 88 and blue 0x80 | 1 | (2 << 3) = 0x91.
      const int blue = kMark | ((x >> 8) & 0x7) | (((y >> 8) & 0xF) << 3);
      picture.SetPixel(x, y,
                       raster::MakeColor(static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(y & 0xFF),
                                         static_cast<uint8_t>(blue)));
    }
  }
  return picture;
}

raster::TBitmap PlainPicture(int32_t width, int32_t height, raster::TColor colour) {
  raster::TBitmap picture(width, height);
  raster::FillRect(picture, picture.Bounds(), colour);
  return picture;
}

std::optional<raster::TPoint> DecodePixel(raster::TColor colour) {
  const int blue = raster::BlueOf(colour);
  if ((blue & kMark) == 0) return std::nullopt;
  // This reverses the encoding: blue 0x91, red 44 and green 88 give x = 44 | (1 << 8) = 300 and y
  // = 88 | (2 << 8) = 600.
  return raster::TPoint{raster::RedOf(colour) | ((blue & 0x7) << 8),
                        raster::GreenOf(colour) | (((blue >> 3) & 0xF) << 8)};
}

}  // namespace imagesaver::test
