// Picture loading and preparation: a picture file becomes the exact bitmap the next transition brings in
// (loaded by extension, fitted, placed, captioned, given a margin over the previous picture).
#include <QFontMetrics>
#include <QPainter>

#include "platform/paths.h"
#include "platform/random.h"
#include "platform/text.h"
#include "raster/blit.h"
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

bool LoadPictureFile(const TCustomVorlascreen& Control, TPicture& Target, const std::string& FileName,
                     std::optional<TSize> shrinkTo) {
  // A missing JPEG file is no error: the target keeps its earlier content.
  const std::string extension = UpperExtension(FileName);
  if ((extension == ".JPG" || extension == ".JPEG") && !platform::FileExists(FileName)) return true;
  TDecodedPicture decoded = DecodePictureFile(FileName, Control.Color(), shrinkTo);
  if (!decoded.Ok()) return false;
  Target.AssignReduced(std::move(decoded.Bitmap), decoded.SourceSize);
  return true;
}

bool TCustomVorlascreen::LoadPicture(const std::string& FileName) {
  // Shrinking pictures may be decoded at a reduced scale that still covers the size they are shrunk to.
  std::optional<TSize> shrinkTo;
  if (AutoPrepare && (FitMode == 0 || FitMode == 2)) shrinkTo = TSize{width(), height()};
  bool loaded = false;
  try {
    // A picture that cannot be loaded leaves Picture as it was, and no step runs.
    loaded = LoadPictureFile(*this, picture_, FileName, shrinkTo);
    if (!loaded || !AutoPrepare) return loaded;
    FitPicture();
    contentRect_ = {0, 0, picture_.Width(), picture_.Height()};
    PlacePicture();
    DrawCaptionOnPicture();
    if (!lastPicture_) lastPicture_ = picture_.Bitmap();
    PadToLastPicture();
  } catch (...) {
    // Absorbed: a failing step leaves Picture as far as it got.
  }
  return loaded;
}

void TCustomVorlascreen::FitPicture() {
  const int32_t W = width(), H = height();
  const TSize own = picture_.NominalSize();
  const bool larger = own.Width > W || own.Height > H;
  if ((FitMode == 0 && larger) || FitMode == 2) {
    const TSize fitted = FitSize(own, {W, H});
    if (fitted.Width <= 0 || fitted.Height <= 0) return;
    picture_.Assign(ScaledSmoothly(picture_.Bitmap(), fitted));
  } else if (FitMode == 1 && larger) {
    // Crop to the control and centre: the middle of a larger side, or the whole of a smaller one.
    const int32_t PW = picture_.Width(), PH = picture_.Height();
    const int32_t toX = PW > W ? 0 : (W - PW) / 2, fromX = PW > W ? (PW - W) / 2 : 0, cutW = std::min(PW, W);
    const int32_t toY = PH > H ? 0 : (H - PH) / 2, fromY = PH > H ? (PH - H) / 2 : 0, cutH = std::min(PH, H);
    TBitmap cropped = Filled(W, H, color_);
    raster::StretchCopy(cropped, TRect::FromSize(toX, toY, cutW, cutH), picture_.Bitmap(),
                        TRect::FromSize(fromX, fromY, cutW, cutH));
    picture_.Assign(std::move(cropped));
  }
}

void TCustomVorlascreen::PlacePicture() {
  const int32_t W = width(), H = height(), PW = picture_.Width(), PH = picture_.Height();
  const bool random = RandomPosition && (PW < W || PH < H);
  if (!random && PictureBgMode == 0) return;
  if (PictureBgMode != 0 && (!PictureBackground || PictureBackground->IsEmpty()))
    return;  // nothing to place on
  TBitmap placed = Filled(W, H, color_);
  if (PictureBgMode == 1) {
    FillTiled(placed, *PictureBackground);
  } else if (PictureBgMode != 0) {
    placed = ScaledSmoothly(*PictureBackground, {W, H});
  }
  raster::TPoint at{(W - PW) / 2, (H - PH) / 2};
  if (random) at = {platform::Random(W - PW), platform::Random(H - PH)};
  raster::DrawBitmap(placed, at, picture_.Bitmap());
  picture_.Assign(std::move(placed));
}

void TCustomVorlascreen::DrawCaptionOnPicture() {
  if (CaptionText.empty() || CaptionPosition == 0) return;
  const int32_t W = width(), H = height();
  TBitmap captioned = Filled(W, H, color_);
  raster::DrawBitmap(captioned, {(W - picture_.Width()) / 2, (H - picture_.Height()) / 2}, picture_.Bitmap());
  {
    QImage canvas = MutableImageView(captioned);
    QPainter painter(&canvas);
    DrawCaption(painter);
  }
  picture_.Assign(std::move(captioned));
}

void TCustomVorlascreen::DrawCaption(QPainter& Canvas) {
  if (CaptionText.empty() || CaptionPosition == 0) return;
  const int32_t W = width(), H = height();
  const QString text = QString::fromStdString(platform::Cp1252ToUtf8(CaptionText));
  Canvas.setFont(CaptionFont);
  const QFontMetrics metrics(CaptionFont, Canvas.device());
  const int32_t TW = metrics.horizontalAdvance(text), TH = metrics.height();
  int32_t x = 0, y = 0;
  if (CaptionPosition == 5) {
    x = std::max(CaptionX, 0);
    y = std::max(CaptionY, 0);
    if (x > W) x = W - TW;
    if (y > H) y = H - TH;
  } else {
    x = (W - TW) / 2;
    const int32_t CH = contentRect_.Height(), top = (H - CH) / 2, line = TH + 10;
    switch (CaptionPosition) {
      case 1:
        y = top + CH + 10;
        break;
      case 2:
        y = top - line;
        break;
      case 4:
        y = 10;
        break;
      default:
        y = H - line;
        break;
    }
    y = std::min(std::max(y, 10), H - line);
    x = std::max(x, 0);
  }
  // A clear brush: only the letters are drawn, no text background.
  Canvas.setBackgroundMode(Qt::TransparentMode);
  Canvas.setPen(ToQColor(CaptionFontColor));
  Canvas.drawText(QPoint(x, y + metrics.ascent()), text);
}

void TCustomVorlascreen::PadToLastPicture() {
  if (PictureBgMode != 0) return;
  const int32_t PW = picture_.Width(), PH = picture_.Height();
  const TRect R = PadToClient ? ClientRect() : TRect{0, 0, lastPicture_->Width(), lastPicture_->Height()};
  std::optional<TBitmap> padded;
  if (PadToClient || R.Width() > PW || R.Height() > PH) {
    const int32_t NW = std::max(PW, R.Width()) + 3, NH = std::max(PH, R.Height()) + 3;
    const int32_t x0 = (NW - PW) / 2 + 1, y0 = (NH - PH) / 2 + 1;
    padded = Filled(NW, NH, color_);
    raster::DrawBitmap(*padded, {x0, y0}, picture_.Bitmap());
    contentRect_ = {x0, y0, x0 + PW, y0 + PH};
  }
  lastPicture_ = picture_.Bitmap();
  if (padded) picture_.Assign(std::move(*padded));
}

}  // namespace imagesaver::transition
