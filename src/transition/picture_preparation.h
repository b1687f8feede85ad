// Picture preparation as plain functions: a loaded picture becomes the exact bitmap the next transition
// brings in (fitted, placed, captioned, given a margin over the previous picture) for a screen of a given
// size. The transition control prepares its pictures through these; the authors' tool uses them without a
// control.
#pragma once

#include <QFont>
#include <optional>
#include <string>

#include "raster/bitmap.h"
#include "raster/colour.h"
#include "raster/geometry.h"
#include "transition/picture.h"
#include "transition/picture_file.h"

class QPainter;

namespace imagesaver::transition {

// How a picture is prepared: the control's preparation settings and its size.
struct TPreparationOptions {
  raster::TSize Screen;         // the control's client size
  raster::TColor Color = 0;     // background colour
  uint8_t FitMode = 0;          // store::TPictureSize values
  bool RandomPosition = false;  // a smaller picture goes to a random place
  uint8_t PictureBgMode = 0;    // store::TPictureBgMode values
  const raster::TBitmap* PictureBackground = nullptr;
  std::string CaptionText;
  QFont CaptionFont;
  uint8_t CaptionPosition = 0;  // store::TCaptionPosition values
  int32_t CaptionX = 0;
  int32_t CaptionY = 0;
  raster::TColor CaptionFontColor = 0;
  bool PadToClient = false;
};

// The box a shrinking picture may be decoded reduced into (a JPEG at scale M/8), or nothing when the fit
// does not shrink.
std::optional<raster::TSize> ReducedDecodeBox(const TPreparationOptions& options);

// Loads `fileName` into `target` by its extension, flattening transparent formats onto `background`. With
// shrinkTo, a JPEG may be decoded at a reduced scale that still covers that size. A missing JPEG file is no
// error: the target keeps its earlier content. On failure the target is unchanged and the reason returned.
TPictureError LoadPictureFile(TPicture& target, const std::string& fileName, raster::TColor background,
                              std::optional<raster::TSize> shrinkTo = std::nullopt);

// Prepares the loaded `picture` in place for the options' screen: fit, place on the background, caption,
// and the margin over `lastPicture`, which it then replaces by this picture as fitted. Returns the content
// rectangle: where the picture itself lies in the prepared bitmap.
raster::TRect PreparePicture(TPicture& picture, const TPreparationOptions& options,
                             std::optional<raster::TBitmap>& lastPicture);

// Draws the caption of the options onto a canvas of the options' screen size; contentRect is where the
// picture lies on it.
void DrawCaption(QPainter& canvas, const TPreparationOptions& options, const raster::TRect& contentRect);

}  // namespace imagesaver::transition
