// Test pictures whose pixels encode their own coordinates.
#include "support/coded_picture.h"

#include "platform/blit.h"

namespace imagesaver::test {
namespace {

constexpr int kMark = 0x80;

}  // namespace

platform::TBitmap CodedPicture(int32_t width, int32_t height) {
  platform::TBitmap picture(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int blue = kMark | ((x >> 8) & 0x7) | (((y >> 8) & 0xF) << 3);
      picture.SetPixel(x, y,
                       platform::MakeColor(static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(y & 0xFF),
                                           static_cast<uint8_t>(blue)));
    }
  }
  return picture;
}

platform::TBitmap PlainPicture(int32_t width, int32_t height, platform::TColorRef colour) {
  platform::TBitmap picture(width, height);
  platform::FillRect(picture, picture.Bounds(), colour);
  return picture;
}

std::optional<platform::TPoint> DecodePixel(platform::TColorRef colour) {
  const int blue = platform::BlueOf(colour);
  if ((blue & kMark) == 0) return std::nullopt;
  return platform::TPoint{platform::RedOf(colour) | ((blue & 0x7) << 8),
                          platform::GreenOf(colour) | (((blue >> 3) & 0xF) << 8)};
}

}  // namespace imagesaver::test
