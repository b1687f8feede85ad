// The effect catalogue: the 150 entries in effect-index order.
#include "transition/effect_catalogue.h"

#include "transition/effects/bar_effects.h"
#include "transition/effects/corner_effects.h"
#include "transition/effects/curved_effects.h"
#include "transition/effects/edge_effects.h"
#include "transition/effects/fade_effects.h"
#include "transition/effects/push_effects.h"
#include "transition/effects/rotating_effects.h"
#include "transition/effects/shred_effects.h"

namespace imagesaver::transition {

// clang-format off
constexpr std::array<TEffect, kEffectCount> kEffectTable = {{
    {1, "Expand from right", &effects::ExpandFromRight},
    {2, "Expand from left", &effects::ExpandFromLeft},
    {3, "Slide in from right", &effects::SlideInFromRight},
    {4, "Slide in from left", &effects::SlideInFromLeft},
    {5, "Reveal from left", &effects::RevealFromLeft},
    {6, "Reveal from right", &effects::RevealFromRight},
    {7, "Expand in from right", &effects::ExpandInFromRight},
    {8, "Expand in from left", &effects::ExpandInFromLeft},
    {9, "Expand in to middle", &effects::ExpandInToMiddle},
    {10, "Expand out from middle", &effects::ExpandOutFromMiddle},
    {11, "Reveal out from middle", &effects::RevealOutFromMiddle},
    {12, "Reveal in from sides", &effects::RevealInFromSides},
    {13, "Expand in from sides", &effects::ExpandInFromSides},
    {14, "Unroll from left", &effects::UnrollFromLeft},
    {15, "Unroll from right", &effects::UnrollFromRight},
    {16, "Build up from right", &effects::BuildUpFromRight},
    {17, "Build up from left", &effects::BuildUpFromLeft},
    {18, "Expand from bottom", &effects::ExpandFromBottom},
    {19, "Expand from top", &effects::ExpandFromTop},
    {20, "Slide in from bottom", &effects::SlideInFromBottom},
    {21, "Slide in from top", &effects::SlideInFromTop},
    {22, "Reveal from top", &effects::RevealFromTop},
    {23, "Reveal from bottom", &effects::RevealFromBottom},
    {24, "Expand in from bottom", &effects::ExpandInFromBottom},
    {25, "Expand in from top", &effects::ExpandInFromTop},
    {26, "Expand in to middle (horiz)", &effects::ExpandInToMiddleHoriz},
    {27, "Expand out from middle (horiz)", &effects::ExpandOutFromMiddleHoriz},
    {28, "Reveal from middle (horiz)", &effects::RevealFromMiddleHoriz},
    {29, "Slide in from top / bottom", &effects::SlideInFromTopBottom},
    {30, "Expand in from top / bottom", &effects::ExpandInFromTopBottom},
    {31, "Unroll from top", &effects::UnrollFromTop},
    {32, "Unroll from bottom", &effects::UnrollFromBottom},
    {33, "Expand from bottom", &effects::ExpandFromBottomBuildUp},
    {34, "Expand in from top", &effects::ExpandInFromTopBuildUp},
    {35, "Expand from bottom right", &effects::ExpandFromBottomRight},
    {36, "Expand from top right", &effects::ExpandFromTopRight},
    {37, "Expand from top left", &effects::ExpandFromTopLeft},
    {38, "Expand from bottom left", &effects::ExpandFromBottomLeft},
    {39, "Slide in from bottom right", &effects::SlideInFromBottomRight},
    {40, "Slide in from top right", &effects::SlideInFromTopRight},
    {41, "Slide in from top left", &effects::SlideInFromTopLeft},
    {42, "Slide in from bottom left", &effects::SlideInFromBottomLeft},
    {43, "Reveal from top left", &effects::RevealFromTopLeft},
    {44, "Reveal from bottom left", &effects::RevealFromBottomLeft},
    {45, "Reveal from bottom right", &effects::RevealFromBottomRight},
    {46, "Reveal from top right", &effects::RevealFromTopRight},
    {47, "Appear and Contract to top left", &effects::AppearAndContractToTopLeft},
    {48, "Appear and Contract to bottom left", &effects::AppearAndContractToBottomLeft},
    {49, "Appear and Contract to bottom right", &effects::AppearAndContractToBottomRight},
    {50, "Appear and Contract to top right", &effects::AppearAndContractToTopRight},
    {51, "Appear and Contract to middle", &effects::AppearAndContractToMiddle},
    {52, "Expand out from centre", &effects::ExpandOutFromCentre},
    {53, "Reveal out from centre", &effects::RevealOutFromCentre},
    {54, "Reveal in to centre", &effects::RevealInToCentre},
    {55, "Quarters Reveal in to middle", &effects::QuartersRevealInToMiddle},
    {56, "Quarters Expand to middle", &effects::QuartersExpandToMiddle},
    {57, "Quarters Slide in to middle", &effects::QuartersSlideInToMiddle},
    {58, "Curved Reveal from left", &effects::CurvedRevealFromLeft},
    {59, "Curved Reveal from right", &effects::CurvedRevealFromRight},
    {60, "Bars in from right", &effects::BarsInFromRight},
    {61, "Bars in from left", &effects::BarsInFromLeft},
    {62, "Bars left then right", &effects::BarsLeftThenRight},
    {63, "Bars right then left", &effects::BarsRightThenLeft},
    {64, "Bars from both sides", &effects::BarsFromBothSides},
    {65, "Uneven shred from right", &effects::UnevenShredFromRight},
    {66, "Uneven shred from left", &effects::UnevenShredFromLeft},
    {67, "Uneven shred out from middle (horiz)", &effects::UnevenShredOutFromMiddleHoriz},
    {68, "Uneven shred in to middle (horiz)", &effects::UnevenShredInToMiddleHoriz},
    {69, "Curved Reveal from top", &effects::CurvedRevealFromTop},
    {70, "Curved Reveal from bottom", &effects::CurvedRevealFromBottom},
    {71, "Bars from bottom", &effects::BarsFromBottom},
    {72, "Bars from top", &effects::BarsFromTop},
    {73, "Bars top then bottom", &effects::BarsTopThenBottom},
    {74, "Bars bottom then top", &effects::BarsBottomThenTop},
    {75, "Bars from top and bottom", &effects::BarsFromTopAndBottom},
    {76, "Unven shred from bottom", &effects::UnevenShredFromBottom},
    {77, "Uneven shred from top", &effects::UnevenShredFromTop},
    {78, "Uneven shred from horizon", &effects::UnevenShredFromHorizon},
    {79, "Uneven shred in to horizon", &effects::UnevenShredInToHorizon},
    {80, "Curved reveal from top left", &effects::CurvedRevealFromTopLeft},
    {81, "Curved reveal from top right", &effects::CurvedRevealFromTopRight},
    {82, "Curved reveal from bottom left", &effects::CurvedRevealFromBottomLeft},
    {83, "Curved reveal from bottom right", &effects::CurvedRevealFromBottomRight},
    {84, "Circular reveal from centre", &effects::CircularRevealFromCentre},
    {85, "Circular reveal to centre", &effects::CircularRevealToCentre},
    {86, "Criss Cross reveal from bottom right", &effects::CrissCrossRevealFromBottomRight},
    {87, "Criss Cross reveal from top right", &effects::CrissCrossRevealFromTopRight},
    {88, "Criss Cross reveal from bottom left", &effects::CrissCrossRevealFromBottomLeft},
    {89, "Criss Cross reveal from top left", &effects::CrissCrossRevealFromTopLeft},
    {90, "Criss Cross reveal bounce from top left", &effects::CrissCrossRevealBounceFromTopLeft},
    {91, "Criss Cross reveal bounce from bottom left", &effects::CrissCrossRevealBounceFromBottomLeft},
    {92, "Criss Cross reveal bounce from top right", &effects::CrissCrossRevealBounceFromTopRight},
    {93, "Criss Cross reveal bounce from bottom right", &effects::CrissCrossRevealBounceFromBottomRight},
    {94, "Criss Cross reveal from right top and bottom", &effects::CrissCrossRevealFromRightTopAndBottom},
    {95, "Criss Cross reveal from left top and bottom", &effects::CrissCrossRevealFromLeftTopAndBottom},
    {96, "Criss Cross reveal from left right and bottom", &effects::CrissCrossRevealFromLeftRightAndBottom},
    {97, "Criss Cross reveal from left right and top", &effects::CrissCrossRevealFromLeftRightAndTop},
    {98, "Criss Cross reveal from top left right and bottom", &effects::CrissCrossRevealFromTopLeftRightAndBottom},
    {99, "Criss Cross reveal from bottom left top right", &effects::CrissCrossRevealFromBottomLeftTopRight},
    {100, "Uneven shred from bottom and right", &effects::UnevenShredFromBottomAndRight},
    {101, "Uneven shred from top and right", &effects::UnevenShredFromTopAndRight},
    {102, "Uneven shred from bottom and left", &effects::UnevenShredFromBottomAndLeft},
    {103, "Uneven shred from top and left", &effects::UnevenShredFromTopAndLeft},
    {104, "Uneven shred from horiz and right", &effects::UnevenShredFromHorizAndRight},
    {105, "Uneven shred from horiz and left", &effects::UnevenShredFromHorizAndLeft},
    {106, "Uneven shred from bottom and vert middle", &effects::UnevenShredFromBottomAndVertMiddle},
    {107, "Uneven shred from top and vert middle", &effects::UnevenShredFromTopAndVertMiddle},
    {108, "Uneven shred from centre", &effects::UnevenShredFromCentre},
    {109, "Uneven shred to centre", &effects::UnevenShredToCentre},
    {110, "Reveal diagonal from top left", &effects::RevealDiagonalFromTopLeft},
    {111, "Reveal diagonal from top right", &effects::RevealDiagonalFromTopRight},
    {112, "Reveal diagonal from bottom left", &effects::RevealDiagonalFromBottomLeft},
    {113, "Reveal diagonal from bottom right", &effects::RevealDiagonalFromBottomRight},
    {114, "Diagonal sweep from top left bottom right anticlockwise", &effects::DiagonalSweepFromTopLeftBottomRightAnticlockwise},
    {115, "Diagonal sweep from top left bottom right clockwise", &effects::DiagonalSweepFromTopLeftBottomRightClockwise},
    {116, "Starburst clockwise from center", &effects::StarburstClockwiseFromCenter},
    {117, "Triangular shred to top left", &effects::TriangularShredToTopLeft},
    {118, "Fade", &effects::Fade},
    {119, "Pivot from top left", &effects::PivotFromTopLeft},
    {120, "Pivot from bottom left", &effects::PivotFromBottomLeft},
    {121, "Pivot from top right", &effects::PivotFromTopRight},
    {122, "Pivot from bottom right", &effects::PivotFromBottomRight},
    {123, "Speckle appear from right", &effects::SpeckleAppearFromRight},
    {124, "Speckle appear from left", &effects::SpeckleAppearFromLeft},
    {125, "Speckle appear from bottom", &effects::SpeckleAppearFromBottom},
    {126, "Speckle appear from top", &effects::SpeckleAppearFromTop},
    {127, "Random squares appear", &effects::RandomSquaresAppear},
    {128, "Push right", &effects::PushRight},
    {129, "Push left", &effects::PushLeft},
    {130, "Push and squeeze right", &effects::PushAndSqueezeRight},
    {131, "Push and squeeze left", &effects::PushAndSqueezeLeft},
    {132, "Push down", &effects::PushDown},
    {133, "Push up", &effects::PushUp},
    {134, "Push and sqeeze down", &effects::PushAndSqueezeDown},
    {135, "Push and sqeeze up", &effects::PushAndSqueezeUp},
    {136, "Blind vertically", &effects::BlindVertically},
    {137, "Blind horizontally", &effects::BlindHorizontally},
    {138, "Uneven blind from left", &effects::UnevenBlindFromLeft},
    {139, "Uneven blind from right", &effects::UnevenBlindFromRight},
    {140, "Uneven blind from top", &effects::UnevenBlindFromTop},
    {141, "Uneven blind from bottom", &effects::UnevenBlindFromBottom},
    {142, "Rectangular shred", &effects::RectangularShred},
    {143, "Sweep clockwise", &effects::SweepClockwise},
    {144, "Sweep anticlockwise", &effects::SweepAnticlockwise},
    {145, "Rectangles apear from left and disapear to right", &effects::RectanglesAppearFromLeft},
    {146, "Rectangles apear from right and disapear to left", &effects::RectanglesAppearFromRight},
    {147, "Rectangles apear from up and disapear to bottom", &effects::RectanglesAppearFromTop},
    {148, "Rectangles apear from bottom and disapear to up", &effects::RectanglesAppearFromBottom},
    {149, "Rotational rectangle", &effects::RotationalRectangle},
    {150, "Rotational star", &effects::RotationalStar},
}};
// clang-format on

// Row n - 1 must carry index n: the compiler checks that no row is missing, doubled or out of place.
constexpr bool RowsInIndexOrder() {
  // The compiler runs this loop, not the saver at start-up, because the function is constexpr and
  // its one caller is the static_assert below. It walks all kEffectTable.size() rows, which is
  // always kEffectCount because the array's length is fixed by its type. A table written with more
  // initializers than that already fails to compile before this check is reached, so the loop only
  // has to catch rows that are missing, doubled or out of place.
  for (std::size_t row = 0; row < kEffectTable.size(); ++row) {
    // Row 0 must hold 1 and row 149 must hold 150. A missing row shows up here because aggregate
    // initialization fills the unwritten tail of the array with value-initialized entries whose
    // Index is 0. A doubled or swapped row shifts every later Index one off its position. So the
    // first mismatch makes the whole check false, and the check stops there.
    if (kEffectTable[row].Index != static_cast<int>(row) + 1) return false;
  }
  // Reached only when every row matched. A true result therefore means each entry sits at its
  // index minus one, which is what lets FindEffect reach an entry by arithmetic instead of
  // searching the table.
  return true;
}
// Turns a misordered table into a failed build rather than a wrong transition at run time. Only
// Index is checked. A wrong Name, or a Proc pointing at another effect's function, still passes,
// so those must be compared by eye when a row is edited. The settings store effect indices (the
// "useeffects" list), so renumbering a row changes which transition a saved setting selects.
static_assert(RowsInIndexOrder(), "every row of the effect table carries its own index, in order");

// Reaches the entry by position in constant time, relying on the order proved above. The returned
// pointer points into the static table and so stays valid for the whole run. Callers must test it
// for null before touching Name or Proc.
const TEffect* FindEffect(int style) {
  // Rejects 0, which has no entry (no effect or custom drawing). It also rejects negative values
  // and anything above kEffectCount. Because a TShowStyle is an unsigned 8-bit value, 151 to 255
  // can arrive here, and this test keeps them from being read past the array's end.
  if (style < 1 || style > kEffectCount) return nullptr;
  // Converts the 1-based effect index to a 0-based row: style 118 gives row 117, the "Fade" entry,
  // and style 1 gives row 0, "Expand from right". The subtraction is done in int before the cast,
  // and the range test above keeps the result between 0 and 149.
  return &kEffectTable[static_cast<std::size_t>(style - 1)];
}

// Accepts any int, including out-of-range values, so a caller can test a style read from the
// settings without handling a null pointer itself.
bool IsEffectAvailable(int style) {
  // Goes through FindEffect so the range rule is kept in one place.
  const TEffect* effect = FindEffect(style);
  // Both conditions are needed. An out-of-range style gives a null entry, and an in-range entry
  // may carry a null Proc, which the control treats like Style 0. In the table as written, every
  // row takes a function's address, so for 1 to 150 this returns true and the result rests on the
  // range test.
  return effect != nullptr && effect->Proc != nullptr;
}

}  // namespace imagesaver::transition
