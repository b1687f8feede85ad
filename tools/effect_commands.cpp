// "effects", "render" and "gallery": the effect catalogue for authors, one frame of an effect exactly as the
// transition control draws it, and a contact sheet of every available effect.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "commands.h"
#include "picture_files.h"
#include "platform/paths.h"
#include "raster/bitmap.h"
#include "raster/blit.h"
#include "tool_arguments.h"
#include "transition/bitmap_image.h"
#include "transition/effect_catalogue.h"
#include "transition/effect_frame.h"

namespace imagesaver::tool {
namespace {

using raster::TBitmap;

// One frame exactly as the show draws it; where the show has no effect to draw, it shows the whole new
// picture at once.
void DrawFrame(TBitmap& screen, const TBitmap& oldPicture, const TBitmap& newPicture, int effect, int step,
               int progress) {
  // A NoEffect result means the effect drew nothing. The whole new picture is then drawn at the
  // origin, as the show does. Callers keep step within 1 to 100, so the uint16_t cast keeps its
  // value.
  const auto drawn = transition::DrawEffectFrame(screen, oldPicture, newPicture, effect,
                                                 static_cast<uint16_t>(step), progress);
  if (drawn == transition::TFrameContent::NoEffect) raster::DrawBitmap(screen, {0, 0}, newPicture);
}

// The step used by render and gallery when --step is absent.
constexpr int kDefaultStep = 4;

// "25,50,75" as progress values, each 1 to 99.
std::optional<std::vector<int>> ParseProgressList(const std::string& text) {
  std::vector<int> values;
  std::size_t start = 0;
  // Using <= keeps a last piece after a final comma, or an empty text, as one piece; ParseNumber
  // decides whether to accept it. For "25,50": "25" comes from 0 to 2, and "50" from 3 to 5.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::optional<int> value = ParseNumber(text.substr(start, comma - start), 1, 99);
    // Any piece outside 1 to 99 rejects the whole list.
    if (!value) return std::nullopt;
    values.push_back(*value);
    start = comma + 1;
  }
  return values;
}

// On failure this prints the reason through Fail and stores its exit code in exitCode. The caller
// returns that code on an empty result.
std::optional<TBitmap> ReadInput(const std::string& path, int& exitCode) {
  std::string reason;
  std::optional<TBitmap> picture = ReadPicture(path, reason);
  if (!picture) exitCode = Fail("cannot read picture '" + path + "': " + reason);
  return picture;
}

// The contact sheet's layout: tiles of the frame scaled down, each with two label lines below it.
struct TSheetLayout {
  // Tiles are shrunk so their longer side is at most this many pixels.
  static constexpr int kMaxTileSide = 240;
  static constexpr int kGap = 8;
  // Wider than kGap, so the tiles of one effect stay visibly grouped apart from the next effect's.
  static constexpr int kGroupGap = 20;
  static constexpr int kLabelHeight = 30;
  // Effects per row come from dividing this by the number of progress values.
  static constexpr int kColumnsWanted = 6;

  TSheetLayout(const TBitmap& picture, int progressCount, int effectCount) {
    // Min with 1.0 never enlarges a picture. A 1920 x 1080 picture gets scale 240 / 1920 = 0.125,
    // giving 240 x 135 tiles.
    const double scale =
        std::min({1.0, double(kMaxTileSide) / picture.Width(), double(kMaxTileSide) / picture.Height()});
    TileWidth = std::max(1, int(picture.Width() * scale + 0.5));
    TileHeight = std::max(1, int(picture.Height() * scale + 0.5));
    // With 3 progress values, 2 effects share a row. Seven or more values give 1.
    EffectsPerRow = std::max(1, kColumnsWanted / progressCount);
    ProgressCount = progressCount;
    // Rounds up, so a partly filled last row still gets its height.
    Rows = (effectCount + EffectsPerRow - 1) / EffectsPerRow;
    const int columns = std::min(effectCount, EffectsPerRow) * progressCount;
    // Outer gaps on both sides, the tiles, and a kGap between neighbours. Each boundary between
    // effect groups adds kGroupGap - kGap. With 2 groups of 3 tiles: 16 + 6W + 40 + 12.
    Width = 2 * kGap + columns * TileWidth + (columns - 1) * kGap +
            (std::min(effectCount, EffectsPerRow) - 1) * (kGroupGap - kGap);
    // Each row holds a tile, its label and a gap below; the first row also gets a gap above.
    Height = kGap + Rows * (TileHeight + kLabelHeight + kGap);
  }

  // The top left corner of the tile of the n-th effect shown at its p-th progress value.
  QPoint TileAt(int n, int p) const {
    // n is the effect's position on the sheet. With 2 effects per row and 3 progress values, n =
    // 3, p = 1 gives group 1, column 4, row 1.
    const int group = n % EffectsPerRow;
    const int column = group * ProgressCount + p;
    return {kGap + column * (TileWidth + kGap) + group * (kGroupGap - kGap),
            kGap + (n / EffectsPerRow) * (TileHeight + kLabelHeight + kGap)};
  }

  int TileWidth = 0;
  int TileHeight = 0;
  int EffectsPerRow = 1;
  int ProgressCount = 1;
  int Rows = 0;
  int Width = 0;
  int Height = 0;
};

void DrawTileLabel(QPainter& painter, const QRect& area, const QString& title, const QString& progress) {
  // Measures with the painter's current font, so the caller must set the font before the first
  // label.
  const QFontMetrics metrics(painter.font());
  // The area is split into two half-height lines: the title is elided to fit on the first, the
  // progress sits below it.
  const int line = area.height() / 2;
  painter.setPen(QColor(230, 230, 230));
  painter.drawText(QRect(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(title, Qt::ElideRight, area.width()));
  painter.setPen(QColor(160, 160, 160));
  painter.drawText(QRect(area.left(), area.top() + line, area.width(), line),
                   Qt::AlignLeft | Qt::AlignVCenter, progress);
}

}  // namespace

int RunEffects(const std::vector<std::string>& arguments) {
  if (!arguments.empty()) return Fail("usage: imagesaver-tool effects");
  // Lists all indexes 1 to kEffectCount, including those whose procedure is null.
  for (int index = 1; index <= transition::kEffectCount; ++index) {
    const transition::TEffect* effect = transition::FindEffect(index);
    // The name is printed with a length, not as a C string.
    std::printf("%d\t%.*s\t%s\n", index, static_cast<int>(effect->Name.size()), effect->Name.data(),
                effect->Proc != nullptr ? "available" : "missing");
  }
  return 0;
}

int RunRender(const std::vector<std::string>& words) {
  const std::string usage = "usage: imagesaver-tool render --effect N --progress P [--step S] OLD NEW OUT";
  std::string error;
  const std::optional<TArguments> arguments = SplitArguments(words, {"effect", "progress", "step"}, error);
  if (!arguments) return Fail(error + " (" + usage + ")");
  if (arguments->Positionals.size() != 3) return Fail(usage);
  int effect = 0, progress = 0, step = 0;
  // Effect and progress have no default, so leaving either out is an error. Only step falls back
  // to kDefaultStep.
  if (!NumberOption(*arguments, "effect", 1, transition::kEffectCount, std::nullopt, effect, error) ||
      !NumberOption(*arguments, "progress", 1, 99, std::nullopt, progress, error) ||
      !NumberOption(*arguments, "step", 1, 100, kDefaultStep, step, error)) {
    return Fail(error + " (" + usage + ")");
  }
  // An unavailable effect is refused before any picture is read.
  if (!transition::IsEffectAvailable(effect)) {
    return Fail("effect " + std::to_string(effect) + " (" +
                std::string(transition::FindEffect(effect)->Name) + ") is not available");
  }
  int exitCode = 0;
  // The pictures are read in order, and the first unreadable one ends the command with its exit
  // code.
  const std::optional<TBitmap> oldPicture = ReadInput(arguments->Positionals[0], exitCode);
  if (!oldPicture) return exitCode;
  const std::optional<TBitmap> newPicture = ReadInput(arguments->Positionals[1], exitCode);
  if (!newPicture) return exitCode;
  TBitmap screen;
  DrawFrame(screen, *oldPicture, *newPicture, effect, step, progress);
  if (!WriteFrame(screen, arguments->Positionals[2]))
    return Fail("cannot write '" + arguments->Positionals[2] + "'");
  return 0;
}

int RunGallery(const std::vector<std::string>& words) {
  const std::string usage =
      "usage: imagesaver-tool gallery OLD NEW OUT.png|OUT.bmp [--progress 25,50,75] [--step S]";
  std::string error;
  const std::optional<TArguments> arguments = SplitArguments(words, {"progress", "step"}, error);
  if (!arguments) return Fail(error + " (" + usage + ")");
  if (arguments->Positionals.size() != 3) return Fail(usage);
  const std::string& out = arguments->Positionals[2];
  // The extension is checked before the slower reads, so a bad output name fails at once.
  if (const std::string type = platform::UpperExtension(out); type != ".PNG" && type != ".BMP") {
    return Fail("the contact sheet is written as PNG (.png) or BMP (.bmp), not '" + out + "'");
  }
  std::vector<int> progressValues = {25, 50, 75};
  if (const auto found = arguments->Options.find("progress"); found != arguments->Options.end()) {
    const auto parsed = ParseProgressList(found->second);
    if (!parsed) return Fail("--progress must list whole numbers from 1 to 99, not '" + found->second + "'");
    progressValues = *parsed;
  }
  int step = 0;
  // This error message does not carry the usage text.
  if (!NumberOption(*arguments, "step", 1, 100, kDefaultStep, step, error)) return Fail(error);
  int exitCode = 0;
  const std::optional<TBitmap> oldPicture = ReadInput(arguments->Positionals[0], exitCode);
  if (!oldPicture) return exitCode;
  const std::optional<TBitmap> newPicture = ReadInput(arguments->Positionals[1], exitCode);
  if (!newPicture) return exitCode;

  // Only available effects get tiles. n below is a position in this list, not the effect index.
  std::vector<int> effects;
  for (int index = 1; index <= transition::kEffectCount; ++index) {
    if (transition::IsEffectAvailable(index)) effects.push_back(index);
  }
  // Called before any QFont or painter text.
  EnsureApplication();
  // Tile size comes from the new picture alone.
  const TSheetLayout layout(*newPicture, static_cast<int>(progressValues.size()),
                            static_cast<int>(effects.size()));
  QImage sheet(layout.Width, layout.Height, QImage::Format_RGB32);
  sheet.fill(QColor(40, 40, 40));
  QPainter painter(&sheet);
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  painter.setFont(font);
  // One screen bitmap is reused for every frame.
  TBitmap screen;
  for (std::size_t n = 0; n < effects.size(); ++n) {
    const transition::TEffect* effect = transition::FindEffect(effects[n]);
    const QString title = QString::number(effects[n]) + "  " +
                          QString::fromUtf8(effect->Name.data(), qsizetype(effect->Name.size()));
    for (std::size_t p = 0; p < progressValues.size(); ++p) {
      DrawFrame(screen, *oldPicture, *newPicture, effects[n], step, progressValues[p]);
      // This QImage wraps the screen's pixels without copying and uses its stride for row padding.
      // The scaled copy drawn below stays valid after DrawFrame rewrites the screen.
      const QImage frame(screen.Bits(), screen.Width(), screen.Height(), screen.Stride(),
                         QImage::Format_BGR888);
      const QPoint at = layout.TileAt(static_cast<int>(n), static_cast<int>(p));
      painter.drawImage(at, frame.scaled(layout.TileWidth, layout.TileHeight, Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation));
      // The label area sits right under the tile and is kLabelHeight tall.
      DrawTileLabel(painter,
                    QRect(at.x(), at.y() + layout.TileHeight, layout.TileWidth, TSheetLayout::kLabelHeight),
                    title, QString::number(progressValues[p]) + "%");
    }
  }
  // The painter must end before the sheet's pixels are converted and written.
  painter.end();
  if (!WriteFrame(transition::BitmapFromImage(sheet), out)) return Fail("cannot write '" + out + "'");
  return 0;
}

}  // namespace imagesaver::tool
