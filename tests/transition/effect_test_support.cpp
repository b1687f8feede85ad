// Runs effects of the catalogue on test pictures and checks their frames against expected pieces.
#include "transition/effect_test_support.h"

#include <gtest/gtest.h>

#include "support/coded_picture.h"
#include "transition/effect_catalogue.h"
#include "transition/effect_extents.h"

namespace imagesaver::test {

// The static is built once on first call and shared by every caller, so the returned reference
// stays valid.
const std::vector<TFrameCase>& FrameCases() {
  static const std::vector<TFrameCase> cases = {
      {41, 29, 50}, {29, 41, 37}, {30, 30, 73},  {41, 29, 3},   {41, 29, 97},  {64, 48, 99},  {7, 5, 1},
      {3, 2, 50},   {1, 1, 50},   {100, 40, 20}, {100, 40, 81}, {40, 100, 19}, {40, 100, 80}, {17, 61, 64},
  };
  return cases;
}

raster::TBitmap DrawCodedFrame(int index, int32_t width, int32_t height, int32_t progress, uint16_t step) {
  raster::TBitmap screen = PlainPicture(width, height);
  const raster::TBitmap picture = CodedPicture(width, height);
  const transition::TEffect* effect = transition::FindEffect(index);
  // When there is no entry or no procedure, a non-fatal failure is recorded and the untouched old
  // picture is returned, so the caller's checks still run.
  if (effect == nullptr || effect->Proc == nullptr) {
    ADD_FAILURE() << "effect " << index << " has no procedure";
    return screen;
  }
  effect->Proc(transition::TEffectFrame(screen, picture, picture.Bounds(), step, progress));
  return screen;
}

void ExpectEffectsDrawTheirPieces(const std::vector<TEffectPieces>& effects) {
  for (const TFrameCase& c : FrameCases()) {
    // The extents use step 4, the same default step DrawCodedFrame passes the effect, with the
    // same progress.
    const auto extents = transition::CalcEffectExtents({0, 0, c.Width, c.Height}, 4, c.Progress);
    const TFrameGeometry g{extents.Width, extents.Height, extents.ExtentX, extents.ExtentY};
    for (const TEffectPieces& effect : effects) {
      SCOPED_TRACE(testing::Message() << "effect " << effect.Index << " on " << c.Width << "x" << c.Height
                                      << " at " << c.Progress << "% (X " << g.X << ", Y " << g.Y << ")");
      const raster::TBitmap frame = DrawCodedFrame(effect.Index, c.Width, c.Height, c.Progress);
      // Each message from CheckFramePieces becomes its own non-fatal failure under the scoped
      // trace.
      for (const std::string& failure : CheckFramePieces(frame, effect.Pieces(g))) ADD_FAILURE() << failure;
    }
  }
}

}  // namespace imagesaver::test
