// Checks an effect frame against the pieces the effect's table lists.
#include "transition/piece_check.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "support/coded_picture.h"

namespace imagesaver::test {
namespace {

using raster::TRect;

// One axis of a piece as drawn: destination coordinates [low, low + length) take source coordinates
// [sourceLow, sourceLow + sourceLength), reversed when mirrored.
struct TAxis {
  int64_t low = 0;
  int64_t length = 0;
  int64_t sourceLow = 0;
  int64_t sourceLength = 0;
  bool mirrored = false;

  bool Covers(int64_t d) const { return length > 0 && sourceLength > 0 && d >= low && d < low + length; }
  // True when source coordinate s is the one under the centre of destination coordinate d; a centre on the
  // border between two source pixels accepts either.
  bool Maps(int64_t d, int64_t s) const {
    const int64_t i = d - low;
    // The centre's source position times 2 * length.
    const int64_t position = mirrored ? 2 * length * (sourceLow + sourceLength) - (2 * i + 1) * sourceLength
                                      : 2 * length * sourceLow + (2 * i + 1) * sourceLength;
    return 2 * length * s <= position && position <= 2 * length * (s + 1);
  }
};

// An axis of a piece: a plain copy, or MirrorCopy's flipped axis (source cut to the picture, destination
// one pixel wider on each side, mirrored).
TAxis MakeAxis(int32_t toLow, int32_t toHigh, int32_t fromLow, int32_t fromHigh, int32_t limit,
               bool mirrorCopy, bool flip) {
  TAxis axis;
  if (mirrorCopy) {
    fromLow = std::clamp(fromLow, 0, limit);
    fromHigh = std::clamp(fromHigh, 0, limit);
  }
  axis.low = flip ? toLow - 1 : toLow;
  axis.length = flip ? int64_t{toHigh} - toLow + 2 : int64_t{toHigh} - toLow;
  axis.sourceLow = fromLow;
  axis.sourceLength = int64_t{fromHigh} - fromLow;
  axis.mirrored = flip;
  return axis;
}

}  // namespace

TFrameGeometry Transposed(const TFrameGeometry& g) {
  return {g.H, g.W, g.Y, g.X};
}

std::vector<TExpectedPiece> Transposed(const std::vector<TExpectedPiece>& pieces) {
  std::vector<TExpectedPiece> result;
  for (const TExpectedPiece& p : pieces) {
    result.push_back({{p.To.Top, p.To.Left, p.To.Bottom, p.To.Right},
                      {p.From.Top, p.From.Left, p.From.Bottom, p.From.Right},
                      p.FlipHorizontal,
                      p.FlipVertical});
  }
  return result;
}

std::vector<std::string> CheckFramePieces(const raster::TBitmap& frame,
                                          const std::vector<TExpectedPiece>& pieces) {
  struct TDrawn {
    TAxis x;
    TAxis y;
  };
  std::vector<TDrawn> drawn;
  for (const TExpectedPiece& p : pieces) {
    const bool mirrorCopy = p.FlipHorizontal || p.FlipVertical;
    drawn.push_back({MakeAxis(p.To.Left, p.To.Right, p.From.Left, p.From.Right, frame.Width(), mirrorCopy,
                              p.FlipHorizontal),
                     MakeAxis(p.To.Top, p.To.Bottom, p.From.Top, p.From.Bottom, frame.Height(), mirrorCopy,
                              p.FlipVertical)});
  }
  std::vector<std::string> failures;
  for (int32_t y = 0; y < frame.Height() && failures.size() < 5; ++y) {
    for (int32_t x = 0; x < frame.Width() && failures.size() < 5; ++x) {
      int owner = -1;
      for (std::size_t n = 0; n < drawn.size(); ++n) {
        if (drawn[n].x.Covers(x) && drawn[n].y.Covers(y)) owner = static_cast<int>(n);
      }
      const std::optional<raster::TPoint> source = DecodePixel(frame.Pixel(x, y));
      std::ostringstream failure;
      failure << "pixel (" << x << ", " << y << ")";
      if (owner < 0) {
        if (frame.Pixel(x, y) != kOldColour)
          failure << " should show the old picture";
        else
          continue;
      } else if (!source) {
        failure << " should come from piece " << owner + 1 << " but shows the old picture";
      } else if (!drawn[static_cast<std::size_t>(owner)].x.Maps(x, source->X) ||
                 !drawn[static_cast<std::size_t>(owner)].y.Maps(y, source->Y)) {
        failure << " comes from (" << source->X << ", " << source->Y << "), not as piece " << owner + 1
                << " maps it";
      } else {
        continue;
      }
      failures.push_back(failure.str());
    }
  }
  return failures;
}

}  // namespace imagesaver::test
