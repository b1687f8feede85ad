// Test pictures for the raster code: a new picture whose pixels encode their own coordinates, and an old
// picture of one colour that no coded pixel has, so a frame tells where each of its pixels came from.
#pragma once

#include <optional>

#include "raster/bitmap.h"
#include "raster/geometry.h"

namespace imagesaver::test {

// The old picture's colour; its blue byte lacks the mark bit of coded pixels.
inline constexpr raster::TColor kOldColour = raster::MakeColor(0x12, 0x34, 0x56);

// Pixel (x, y) holds red = x mod 256, green = y mod 256, blue = mark bit | x div 256 | (y div 256) << 3.
// Works for pictures up to 2048 x 4096.
raster::TBitmap CodedPicture(int32_t width, int32_t height);
// A picture of one colour.
raster::TBitmap PlainPicture(int32_t width, int32_t height, raster::TColor colour = kOldColour);
// The coordinates a coded pixel stands for; nothing for any other colour.
std::optional<raster::TPoint> DecodePixel(raster::TColor colour);

}  // namespace imagesaver::test
