// Picture files for imagesaver-tool, through Qt's image reader and writer (the tool's own business; the
// effects never see Qt).
#include "picture_files.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/bitmap_file.h"

namespace imagesaver::tool {
namespace {

// A view of the bitmap's pixels as an image; valid while the bitmap lives.
QImage AsImage(const platform::TBitmap& bitmap) {
  return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(), QImage::Format_BGR888);
}

bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string suffix = path.substr(path.size() - 4);
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return suffix == ".png";
}

}  // namespace

std::optional<platform::TBitmap> ReadPicture(const std::string& path, std::string& error) {
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored)) {
    error = "no such file";
    return std::nullopt;
  }
  QImageReader reader(QString::fromStdString(path));
  const QImage image = reader.read();
  if (image.isNull()) {
    error = reader.errorString().toStdString();
    return std::nullopt;
  }
  const QImage pixels = image.convertToFormat(QImage::Format_BGR888);
  platform::TBitmap bitmap(pixels.width(), pixels.height());
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    std::memcpy(bitmap.Row(y), pixels.constScanLine(y), static_cast<std::size_t>(bitmap.Width()) * 3);
  }
  return bitmap;
}

bool WriteFrame(const platform::TBitmap& frame, const std::string& path) {
  if (EndsWithPng(path)) return WritePng(frame, path);
  return platform::SaveBitmapFile(frame, path);
}

bool WritePng(const platform::TBitmap& frame, const std::string& path) {
  return AsImage(frame).save(QString::fromStdString(path), "PNG");
}

}  // namespace imagesaver::tool
