// Colours as the settings file stores them and the control draws them: red in the low byte, then green,
// then blue.
#pragma once

#include <cstdint>

namespace imagesaver::raster {

using TColor = int32_t;

inline constexpr uint8_t RedOf(TColor colour) {
  return static_cast<uint8_t>(colour & 0xFF);
}
inline constexpr uint8_t GreenOf(TColor colour) {
  return static_cast<uint8_t>((colour >> 8) & 0xFF);
}
inline constexpr uint8_t BlueOf(TColor colour) {
  return static_cast<uint8_t>((colour >> 16) & 0xFF);
}
inline constexpr TColor MakeColor(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<TColor>(red | (green << 8) | (blue << 16));
}

}  // namespace imagesaver::raster
