// Checks a region effect's frame pixel by pixel against an expected mask.
#include "transition/mask_check.h"

#include <sstream>

#include "support/coded_picture.h"

namespace imagesaver::test {

// Collects at most kShown mismatch messages, scanning rows top to bottom; both loops stop once
// that many exist, so a badly wrong frame gives five lines rather than one per pixel.
std::vector<std::string> CheckFrameMask(const raster::TBitmap& frame, const TFrameMask& mask) {
  constexpr std::size_t kShown = 5;
  std::vector<std::string> failures;
  for (int32_t y = 0; y < frame.Height() && failures.size() < kShown; ++y) {
    for (int32_t x = 0; x < frame.Width() && failures.size() < kShown; ++x) {
      const raster::TColor pixel = frame.Pixel(x, y);
      const bool old = pixel == kOldColour;
      // The decoded position must equal this pixel's own place, so a frame that shows the new
      // picture scaled or shifted still counts as wrong here.
      const bool own = DecodePixel(pixel) == raster::TPoint{x, y};
      const TPixelShows shows = mask(x, y);
      // For Either, old or own passes; a new-picture pixel taken from another place never does.
      const bool right = shows == TPixelShows::Old ? old : shows == TPixelShows::New ? own : old || own;
      if (right) continue;
      std::ostringstream message;
      message << "pixel (" << x << ", " << y << ") should show "
              << (shows == TPixelShows::Old   ? "the old colour"
                  : shows == TPixelShows::New ? "the new picture's own pixel"
                                              : "the old colour or the new picture's own pixel")
              << " but shows "
              << (old   ? "the old colour"
                  : own ? "the new picture's own pixel"
                        : "another colour");
      failures.push_back(message.str());
    }
  }
  return failures;
}

}  // namespace imagesaver::test
