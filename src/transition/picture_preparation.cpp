// Picture loading and preparation: a picture file becomes the exact bitmap the next transition brings in
// (loaded by extension, fitted, placed, captioned, given a margin over the previous picture).
#include "transition/picture_preparation.h"

#include <QFontMetrics>
#include <QPainter>
#include <exception>

#include "platform/debug_log.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/text.h"
#include "raster/blit.h"
#include "store/setting_values.h"
#include "transition/bitmap_image.h"
#include "transition/picture_file.h"
#include "transition/vorlascreen.h"

namespace imagesaver::transition {
namespace {

using raster::TBitmap;
using raster::TRect;
using raster::TSize;

TBitmap Filled(int32_t width, int32_t height, raster::TColor colour) {
  TBitmap bitmap(width, height);
  raster::FillRect(bitmap, bitmap.Bounds(), colour);
  return bitmap;
}

// The bitmap filled with copies of the tile from its top-left corner, as a pattern brush fills.
void FillTiled(TBitmap& target, const TBitmap& tile) {
  if (tile.IsEmpty()) return;
  for (int32_t y = 0; y < target.Height(); y += tile.Height()) {
    for (int32_t x = 0; x < target.Width(); x += tile.Width()) raster::DrawBitmap(target, {x, y}, tile);
  }
}

}  // namespace

std::optional<TSize> ReducedDecodeBox(const TPreparationOptions& options) {
  if (store::Is(options.FitMode, store::TPictureSize::Optimization) ||
      store::Is(options.FitMode, store::TPictureSize::StretchToScreen))
    return options.Screen;
  return std::nullopt;
}

TPictureError LoadPictureFile(TPicture& target, const std::string& fileName, raster::TColor background,
                              std::optional<TSize> shrinkTo) {
  const std::string extension = platform::UpperExtension(fileName);
  if ((extension == ".JPG" || extension == ".JPEG") && !platform::FileExists(fileName)) {
    return TPictureError::None;
  }
  TDecodedPicture decoded = DecodePictureFile(fileName, background, shrinkTo);
  if (!decoded.Ok()) {
    platform::LogAbsorbed("picture not loaded", fileName);
    return decoded.Error;
  }
  target.AssignReduced(std::move(decoded.Bitmap), decoded.SourceSize);
  return TPictureError::None;
}

namespace {

void FitPicture(TPicture& picture, const TPreparationOptions& o) {
  const int32_t W = o.Screen.Width, H = o.Screen.Height;
  const TSize own = picture.NominalSize();
  const bool larger = own.Width > W || own.Height > H;
  const bool shrinks = store::Is(o.FitMode, store::TPictureSize::Optimization) && larger;
  if (shrinks || store::Is(o.FitMode, store::TPictureSize::StretchToScreen)) {
    const TSize fitted = FitSize(own, {W, H});
    if (fitted.Width <= 0 || fitted.Height <= 0) return;
    picture.Assign(ScaledSmoothly(picture.Bitmap(), fitted));
  } else if (store::Is(o.FitMode, store::TPictureSize::OriginalSize) && larger) {
    // Crop to the screen and centre: the middle of a larger side, or the whole of a smaller one.
    const int32_t PW = picture.Width(), PH = picture.Height();
    const int32_t toX = PW > W ? 0 : (W - PW) / 2, fromX = PW > W ? (PW - W) / 2 : 0, cutW = std::min(PW, W);
    const int32_t toY = PH > H ? 0 : (H - PH) / 2, fromY = PH > H ? (PH - H) / 2 : 0, cutH = std::min(PH, H);
    TBitmap cropped = Filled(W, H, o.Color);
    raster::StretchCopy(cropped, TRect::FromSize(toX, toY, cutW, cutH), picture.Bitmap(),
                        TRect::FromSize(fromX, fromY, cutW, cutH));
    picture.Assign(std::move(cropped));
  }
}

void PlacePicture(TPicture& picture, const TPreparationOptions& o) {
  const int32_t W = o.Screen.Width, H = o.Screen.Height, PW = picture.Width(), PH = picture.Height();
  const bool random = o.RandomPosition && (PW < W || PH < H);
  const bool colourOnly = store::Is(o.PictureBgMode, store::TPictureBgMode::Color);
  if (!random && colourOnly) return;
  if (!colourOnly && (!o.PictureBackground || o.PictureBackground->IsEmpty())) return;  // nothing to place on
  TBitmap placed = Filled(W, H, o.Color);
  if (store::Is(o.PictureBgMode, store::TPictureBgMode::Tiled)) {
    FillTiled(placed, *o.PictureBackground);
  } else if (!colourOnly) {
    placed = ScaledSmoothly(*o.PictureBackground, {W, H});
  }
  raster::TPoint at{(W - PW) / 2, (H - PH) / 2};
  if (random) at = {platform::Random(W - PW), platform::Random(H - PH)};
  raster::DrawBitmap(placed, at, picture.Bitmap());
  picture.Assign(std::move(placed));
}

bool HasCaption(const TPreparationOptions& o) {
  return !o.CaptionText.empty() && !store::Is(o.CaptionPosition, store::TCaptionPosition::None);
}

void DrawCaptionOnPicture(TPicture& picture, const TPreparationOptions& o, const TRect& contentRect) {
  if (!HasCaption(o)) return;
  const int32_t W = o.Screen.Width, H = o.Screen.Height;
  TBitmap captioned = Filled(W, H, o.Color);
  raster::DrawBitmap(captioned, {(W - picture.Width()) / 2, (H - picture.Height()) / 2}, picture.Bitmap());
  {
    QImage canvas = MutableImageView(captioned);
    QPainter painter(&canvas);
    DrawCaption(painter, o, contentRect);
  }
  picture.Assign(std::move(captioned));
}

TRect PadToLastPicture(TPicture& picture, const TPreparationOptions& o, std::optional<TBitmap>& lastPicture,
                       TRect contentRect) {
  if (!store::Is(o.PictureBgMode, store::TPictureBgMode::Color)) return contentRect;
  const int32_t PW = picture.Width(), PH = picture.Height();
  const TRect R = o.PadToClient ? TRect{0, 0, o.Screen.Width, o.Screen.Height}
                                : TRect{0, 0, lastPicture->Width(), lastPicture->Height()};
  std::optional<TBitmap> padded;
  if (o.PadToClient || R.Width() > PW || R.Height() > PH) {
    const int32_t NW = std::max(PW, R.Width()) + 3, NH = std::max(PH, R.Height()) + 3;
    const int32_t x0 = (NW - PW) / 2 + 1, y0 = (NH - PH) / 2 + 1;
    padded = Filled(NW, NH, o.Color);
    raster::DrawBitmap(*padded, {x0, y0}, picture.Bitmap());
    contentRect = {x0, y0, x0 + PW, y0 + PH};
  }
  lastPicture = picture.Bitmap();
  if (padded) picture.Assign(std::move(*padded));
  return contentRect;
}

}  // namespace

TRect PreparePicture(TPicture& picture, const TPreparationOptions& options,
                     std::optional<TBitmap>& lastPicture) {
  FitPicture(picture, options);
  TRect contentRect{0, 0, picture.Width(), picture.Height()};
  PlacePicture(picture, options);
  DrawCaptionOnPicture(picture, options, contentRect);
  if (!lastPicture) lastPicture = picture.Bitmap();
  return PadToLastPicture(picture, options, lastPicture, contentRect);
}

void DrawCaption(QPainter& Canvas, const TPreparationOptions& o, const TRect& contentRect) {
  if (!HasCaption(o)) return;
  const int32_t W = o.Screen.Width, H = o.Screen.Height;
  const QString text = QString::fromStdString(platform::Cp1252ToUtf8(o.CaptionText));
  Canvas.setFont(o.CaptionFont);
  const QFontMetrics metrics(o.CaptionFont, Canvas.device());
  const int32_t TW = metrics.horizontalAdvance(text), TH = metrics.height();
  int32_t x = 0, y = 0;
  using store::TCaptionPosition;
  if (store::Is(o.CaptionPosition, TCaptionPosition::AtXY)) {
    x = std::max(o.CaptionX, 0);
    y = std::max(o.CaptionY, 0);
    if (x > W) x = W - TW;
    if (y > H) y = H - TH;
  } else {
    x = (W - TW) / 2;
    const int32_t CH = contentRect.Height(), top = (H - CH) / 2, line = TH + 10;
    switch (static_cast<TCaptionPosition>(o.CaptionPosition)) {
      case TCaptionPosition::BelowPicture:
        y = top + CH + 10;
        break;
      case TCaptionPosition::AbovePicture:
        y = top - line;
        break;
      case TCaptionPosition::ScreenTop:
        y = 10;
        break;
      default:  // the bottom of the screen, for 3 and any value without a meaning
        y = H - line;
        break;
    }
    y = std::min(std::max(y, 10), H - line);
    x = std::max(x, 0);
  }
  // A clear brush: only the letters are drawn, no text background.
  Canvas.setBackgroundMode(Qt::TransparentMode);
  Canvas.setPen(ToQColor(o.CaptionFontColor));
  Canvas.drawText(QPoint(x, y + metrics.ascent()), text);
}

TPreparationOptions TCustomVorlascreen::PreparationOptions() const {
  TPreparationOptions o;
  o.Screen = {width(), height()};
  o.Color = color_;
  o.FitMode = FitMode;
  o.RandomPosition = RandomPosition;
  o.PictureBgMode = PictureBgMode;
  o.PictureBackground = PictureBackground ? &*PictureBackground : nullptr;
  o.CaptionText = CaptionText;
  o.CaptionFont = CaptionFont;
  o.CaptionPosition = CaptionPosition;
  o.CaptionX = CaptionX;
  o.CaptionY = CaptionY;
  o.CaptionFontColor = CaptionFontColor;
  o.PadToClient = PadToClient;
  return o;
}

bool TCustomVorlascreen::LoadPicture(const std::string& FileName) {
  const TPreparationOptions options = PreparationOptions();
  try {
    // Absorbed: a picture that cannot be loaded leaves Picture as it was, and no step runs.
    if (LoadPictureFile(picture_, FileName, color_, AutoPrepare ? ReducedDecodeBox(options) : std::nullopt) !=
        TPictureError::None)
      return false;
    if (AutoPrepare) contentRect_ = PreparePicture(picture_, options, lastPicture_);
  } catch (const std::exception& error) {
    // Absorbed: a failing step leaves Picture as far as it got.
    platform::LogAbsorbed("picture preparation", error.what());
  } catch (...) {
    platform::LogAbsorbed("picture preparation", "unknown failure");
  }
  return true;
}

void TCustomVorlascreen::DrawCaption(QPainter& Canvas) {
  transition::DrawCaption(Canvas, PreparationOptions(), contentRect_);
}

}  // namespace imagesaver::transition
