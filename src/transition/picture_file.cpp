// Picture decoders: libjpeg (with reduced-scale decoding), giflib (first image, flattened) and Qt's
// image reader for the rest. Every decoder answers bad input with an error, never with a crash.
#include "transition/picture_file.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <libexif/exif-data.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/paths.h"
#include "platform/text.h"
#include "raster/orientation.h"
#include "transition/bitmap_image.h"

namespace imagesaver::transition {
namespace {

using raster::TBitmap;
using raster::TColor;
using raster::TRect;
using raster::TSize;

// ---- JPEG ----

// libjpeg reports fatal errors through error_exit; ours jumps back to the decoder instead of ending the
// process. Warnings (a truncated file, for instance) are ignored: the decoded part is shown.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}
void OnJpegMessage(j_common_ptr, int) {}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr unsigned char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

// The orientation (EXIF tag 0x0112 of the first image directory) of an APP1 block; 1 (upright) when the
// block holds none, a damaged one or a value outside 1 to 8.
raster::TOrientation ExifOrientation(const unsigned char* data, unsigned int size) {
  if (size < sizeof kExifHeader || std::memcmp(data, kExifHeader, sizeof kExifHeader) != 0) return 1;
  ExifData* exif = exif_data_new();
  if (!exif) return 1;
  // Read the block as it is: no tags filled in by the library's idea of the standard.
  exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(exif, data, size);
  raster::TOrientation orientation = 1;
  const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data &&
      entry->size >= 2) {
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    if (value >= 1 && value <= 8) orientation = value;
  }
  exif_data_unref(exif);
  return orientation;
}

// The orientation recorded in the file's first EXIF block (kept by jpeg_save_markers).
raster::TOrientation JpegOrientation(const jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    if (marker->marker == kExifMarker) return ExifOrientation(marker->data, marker->data_length);
  }
  return 1;
}

// The smallest scale M/8 whose output still covers the size the picture will be shrunk to; `swapped`
// when the picture is turned a quarter after decoding, so the box applies with its sides swapped.
void ChooseJpegScale(jpeg_decompress_struct& info, const std::optional<TSize>& shrinkInto, bool swapped) {
  info.scale_num = 8;
  info.scale_denom = 8;
  const TSize own{static_cast<int32_t>(info.image_width), static_cast<int32_t>(info.image_height)};
  if (!shrinkInto) return;
  const TSize box = swapped ? TSize{shrinkInto->Height, shrinkInto->Width} : *shrinkInto;
  if (own.Width <= box.Width && own.Height <= box.Height) return;
  const TSize needed = FitSize(own, box);
  for (unsigned int m = 1; m < 8; ++m) {
    info.scale_num = m;
    jpeg_calc_output_dimensions(&info);
    if (static_cast<int32_t>(info.output_width) >= needed.Width &&
        static_cast<int32_t>(info.output_height) >= needed.Height) {
      return;
    }
  }
  info.scale_num = 8;
}

// Inverted CMYK (as Adobe writes it) or plain CMYK to blue, green, red.
void CmykRowToBgr(const uint8_t* cmyk, uint8_t* bgr, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    const int c = inverted ? cmyk[0] : 255 - cmyk[0];
    const int m = inverted ? cmyk[1] : 255 - cmyk[1];
    const int y = inverted ? cmyk[2] : 255 - cmyk[2];
    const int k = inverted ? cmyk[3] : 255 - cmyk[3];
    bgr[0] = static_cast<uint8_t>(y * k / 255);
    bgr[1] = static_cast<uint8_t>(m * k / 255);
    bgr[2] = static_cast<uint8_t>(c * k / 255);
  }
}

// Only plain data lives in this frame, so that a jump back from libjpeg skips no destructor. The bitmap
// comes out as stored; `orientation` says how to bring it upright, and `sourceSize` is the upright size.
TPictureError DecodeJpegFile(std::FILE* file, const std::optional<TSize>& shrinkInto, TBitmap* out,
                             TSize* sourceSize, std::vector<uint8_t>* cmykRow,
                             raster::TOrientation* orientation) {
  jpeg_decompress_struct info;
  JpegErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  errors.base.emit_message = OnJpegMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return TPictureError::Corrupt;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_save_markers(&info, kExifMarker, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  if (!PictureSizeAllowed(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return TPictureError::TooLarge;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  *orientation = JpegOrientation(info);
  const bool swapped = raster::SwapsSides(*orientation);
  const auto width = static_cast<int32_t>(info.image_width), height = static_cast<int32_t>(info.image_height);
  *sourceSize = swapped ? TSize{height, width} : TSize{width, height};
  ChooseJpegScale(info, shrinkInto, swapped);
  jpeg_start_decompress(&info);
  out->SetSize(static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height));
  if (cmyk) cmykRow->resize(static_cast<std::size_t>(info.output_width) * 4);
  while (info.output_scanline < info.output_height) {
    const auto y = static_cast<int32_t>(info.output_scanline);
    JSAMPROW row = cmyk ? cmykRow->data() : out->Row(y);
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    if (cmyk) CmykRowToBgr(cmykRow->data(), out->Row(y), info.output_width, info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return TPictureError::None;
}

// ---- GIF ----

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

struct GifTransparency {
  int index = -1;  // -1: none
};

// Reads the records before the first image; false when the file ends or breaks before one.
bool SkipToFirstImage(GifFileType* gif, GifTransparency& transparency) {
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  while (DGifGetRecordType(gif, &type) == GIF_OK) {
    if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) == GIF_OK;
    if (type == TERMINATE_RECORD_TYPE) return false;
    if (type != EXTENSION_RECORD_TYPE) continue;
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
      transparency.index = (block[1] & 0x01) ? block[4] : -1;
    }
    while (block) {
      if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
  }
  return false;
}

void PutGifRow(TBitmap& canvas, int32_t y, int32_t left, const std::vector<GifByteType>& indices,
               const ColorMapObject* map, const GifTransparency& transparency) {
  if (y < 0 || y >= canvas.Height()) return;
  uint8_t* row = canvas.Row(y);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const int32_t x = left + static_cast<int32_t>(i);
    const int index = indices[i];
    if (x < 0 || x >= canvas.Width() || index == transparency.index || !map || index >= map->ColorCount)
      continue;
    const GifColorType& colour = map->Colors[index];
    uint8_t* pixel = row + x * 3;
    pixel[0] = colour.Blue;
    pixel[1] = colour.Green;
    pixel[2] = colour.Red;
  }
}

// An LZW code takes at least 3 bits and stands for at most 4096 pixels, so a GIF file cannot hold more
// than this many pixels per byte; an image that claims more is broken and is refused before its canvas
// is made.
constexpr int64_t kMaxGifPixelsPerByte = 8 * 4096 / 3 + 1;

bool GifDataCanHold(const std::string& path, int64_t pixels) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(platform::NativePath(path), error);
  return !error && pixels <= static_cast<int64_t>(bytes) * kMaxGifPixelsPerByte;
}

// A logical screen larger than this, and this many times larger than the first image, holds mostly
// background: the picture is then the image alone, so a tiny file cannot cost a huge canvas.
constexpr int64_t kSmallCanvasPixels = int64_t{1} << 20;
constexpr int64_t kMaxCanvasPerImage = 16;

// The part of the plane the picture covers: the logical screen, grown where the first image reaches
// beyond it, or the image's own rectangle when that screen is far larger than the image.
TRect GifCanvasArea(const GifFileType* gif) {
  const GifImageDesc& image = gif->Image;
  const TRect own = TRect::FromSize(image.Left, image.Top, image.Width, image.Height);
  const int64_t width = std::max<int64_t>(gif->SWidth, own.Right);
  const int64_t height = std::max<int64_t>(gif->SHeight, own.Bottom);
  const int64_t imagePixels = int64_t{image.Width} * image.Height;
  if (width * height > kSmallCanvasPixels && width * height > kMaxCanvasPerImage * imagePixels) return own;
  // GIF sizes and offsets are 16-bit, so these sums stay far inside 32 bits.
  return {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// ---- Qt's image reader ----

}  // namespace

bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

TSize FitSize(TSize picture, TSize box) {
  if (picture.Width <= 0 || picture.Height <= 0 || box.Width <= 0 || box.Height <= 0) return {};
  const double ratioX = static_cast<double>(picture.Width) / box.Width;
  const double ratioY = static_cast<double>(picture.Height) / box.Height;
  if (ratioX > ratioY) return {box.Width, static_cast<int32_t>(picture.Height / ratioX)};
  return {static_cast<int32_t>(picture.Width / ratioY), box.Height};
}

TDecodedPicture DecodeJpeg(const std::string& path, std::optional<TSize> shrinkInto) {
  TDecodedPicture result;
  FilePtr file(std::fopen(platform::NativePath(path).c_str(), "rb"));
  if (!file) {
    result.Error = TPictureError::Unreadable;
    return result;
  }
  std::vector<uint8_t> cmykRow;
  raster::TOrientation orientation = 1;
  result.Error =
      DecodeJpegFile(file.get(), shrinkInto, &result.Bitmap, &result.SourceSize, &cmykRow, &orientation);
  if (!result.Ok()) {
    result.Bitmap = TBitmap();
  } else if (orientation != 1) {
    // Turned or mirrored upright before anything fits or places it.
    result.Bitmap = raster::Upright(result.Bitmap, orientation);
  }
  return result;
}

TDecodedPicture DecodeGif(const std::string& path, TColor background) {
  TDecodedPicture result;
  int error = 0;
  GifPtr gif(DGifOpenFileName(platform::NativePath(path).c_str(), &error));
  if (!gif) {
    result.Error = platform::FileExists(path) ? TPictureError::Corrupt : TPictureError::Unreadable;
    return result;
  }
  GifTransparency transparency;
  if (!SkipToFirstImage(gif.get(), transparency)) {
    result.Error = TPictureError::Corrupt;
    return result;
  }
  const GifImageDesc& image = gif->Image;
  if (!PictureSizeAllowed(image.Width, image.Height)) {
    result.Error = TPictureError::TooLarge;
    return result;
  }
  if (!GifDataCanHold(path, int64_t{image.Width} * image.Height)) {
    result.Error = TPictureError::Corrupt;
    return result;
  }
  const TRect area = GifCanvasArea(gif.get());
  if (!PictureSizeAllowed(area.Width(), area.Height())) {
    result.Error = TPictureError::TooLarge;
    return result;
  }
  TBitmap& canvas = result.Bitmap;
  canvas.SetSize(area.Width(), area.Height(), background);
  result.SourceSize = canvas.Size();
  const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
  std::vector<GifByteType> indices(static_cast<std::size_t>(image.Width));
  // Interlaced images arrive in four passes of rows; a truncated image keeps the rows that arrived.
  const int offsets[] = {0, 4, 2, 1};
  const int steps[] = {8, 8, 4, 2};
  const int passes = image.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int first = image.Interlace ? offsets[pass] : 0;
    const int step = image.Interlace ? steps[pass] : 1;
    for (int y = first; y < image.Height; y += step) {
      if (DGifGetLine(gif.get(), indices.data(), image.Width) != GIF_OK) return result;
      PutGifRow(canvas, image.Top + y - area.Top, image.Left - area.Left, indices, map, transparency);
    }
  }
  return result;
}

namespace {

// True when every chunk of the PNG file lies within the file. A chunk whose length claims more bytes than
// the file holds is damaged, and the decoder would allocate the claimed size (up to 2 GB for a few bytes)
// before it found out; only the chunk headers are read.
bool PngChunksFitFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::error_code error;
  const auto size = static_cast<uint64_t>(std::filesystem::file_size(path, error));
  bool fits = !error;
  uint64_t at = 8;  // after the signature
  unsigned char header[8];
  while (fits && at + 8 <= size && std::fseek(file, static_cast<long>(at), SEEK_SET) == 0 &&
         std::fread(header, 1, sizeof header, file) == sizeof header) {
    const uint64_t length = (uint64_t{header[0]} << 24) | (uint64_t{header[1]} << 16) |
                            (uint64_t{header[2]} << 8) | uint64_t{header[3]};
    fits = at + 12 + length <= size;  // length, type, data, check value
    if (std::memcmp(header + 4, "IEND", 4) == 0) break;
    at += 12 + length;
  }
  std::fclose(file);
  return fits;
}

}  // namespace

TDecodedPicture DecodeWithImageReader(const std::string& path, std::string_view upperExtension,
                                      TColor background, bool flatten) {
  TDecodedPicture result;
  std::string format(upperExtension.substr(upperExtension.empty() ? 0 : 1));
  for (char& c : format) c = platform::ToLowerAscii(c);
  if (format.empty() || !QImageReader::supportedImageFormats().contains(QByteArray::fromStdString(format))) {
    result.Error = TPictureError::UnknownFormat;
    return result;
  }
  if (!platform::FileExists(path)) {
    result.Error = TPictureError::Unreadable;
    return result;
  }
  if (format == "png" && !PngChunksFitFile(platform::NativePath(path))) {
    result.Error = TPictureError::Corrupt;
    return result;
  }
  QImageReader::setAllocationLimit(static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024)) + 1);
  QImageReader reader(QString::fromLocal8Bit(platform::NativePath(path)), QByteArray::fromStdString(format));
  reader.setDecideFormatFromContent(false);
  const QSize claimed = reader.size();
  if (claimed.isValid() && !PictureSizeAllowed(claimed.width(), claimed.height())) {
    result.Error = TPictureError::TooLarge;
    return result;
  }
  QImage image = reader.read();
  if (image.isNull() || !PictureSizeAllowed(image.width(), image.height())) {
    result.Error = TPictureError::Corrupt;
    return result;
  }
  if (flatten && image.hasAlphaChannel()) {
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(ToQColor(background));
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    image = std::move(opaque);
  }
  result.Bitmap = BitmapFromImage(image);
  result.SourceSize = result.Bitmap.Size();
  return result;
}

TDecodedPicture DecodePictureFile(const std::string& path, TColor background,
                                  std::optional<TSize> shrinkInto) {
  const std::string extension = platform::UpperExtension(path);
  if (extension == ".JPG" || extension == ".JPEG") return DecodeJpeg(path, shrinkInto);
  if (extension == ".GIF") return DecodeGif(path, background);
  return DecodeWithImageReader(path, extension, background, extension != ".BMP");
}

}  // namespace imagesaver::transition
