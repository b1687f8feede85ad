// Picture decoders: every format the show reads, transparency flattened, reduced-scale JPEG decoding,
// and bad files refused without a crash.
#include "transition/picture_file.h"

#include <gtest/gtest.h>

#include "support/picture_fixtures.h"
#include "support/temp_folder.h"

namespace imagesaver::transition {
namespace {

using raster::MakeColor;
using raster::TSize;
using test::TempFolder;

constexpr raster::TColor kBackground = MakeColor(10, 20, 30);

bool Near(raster::TColor a, raster::TColor b, int tolerance = 12) {
  return std::abs(raster::RedOf(a) - raster::RedOf(b)) <= tolerance &&
         std::abs(raster::GreenOf(a) - raster::GreenOf(b)) <= tolerance &&
         std::abs(raster::BlueOf(a) - raster::BlueOf(b)) <= tolerance;
}

QImage TwoColours(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(200, 40, 40));
  for (int y = 0; y < height; ++y) {
    for (int x = width / 2; x < width; ++x) image.setPixel(x, y, qRgb(30, 60, 220));
  }
  return image;
}

TEST(PictureFileTest, DecodesJpegAtFullOrReducedScale) {
  TempFolder folder;
  test::SaveImage(TwoColours(800, 600), folder / "p.jpg");
  struct Case {
    std::optional<TSize> minimum;
    TSize expected;
  };
  // The box the picture will be shrunk into; 800 x 600 in a 150 x 150 box becomes 150 x 112.
  const Case cases[] = {
      {std::nullopt, {800, 600}},     {TSize{150, 150}, {200, 150}}, {TSize{100, 75}, {100, 75}},
      {TSize{101, 1000}, {200, 150}}, {TSize{700, 700}, {700, 525}}, {TSize{1600, 1200}, {800, 600}},
      {TSize{800, 599}, {800, 600}},
  };
  for (const Case& c : cases) {
    const TDecodedPicture picture = DecodeJpeg(folder / "p.jpg", c.minimum);
    ASSERT_TRUE(picture.Ok());
    EXPECT_EQ(picture.Bitmap.Size(), c.expected);
    EXPECT_EQ(picture.SourceSize, (TSize{800, 600}));
    EXPECT_TRUE(Near(picture.Bitmap.Pixel(2, 2), MakeColor(200, 40, 40)));
    EXPECT_TRUE(Near(picture.Bitmap.Pixel(c.expected.Width - 3, 2), MakeColor(30, 60, 220)));
  }
}

TEST(PictureFileTest, DecodesGifFirstImageOntoItsScreenWithTransparencyFlattened) {
  TempFolder folder;
  test::GifSpec spec;
  spec.screenWidth = 6;
  spec.screenHeight = 12;
  spec.left = 1;
  spec.top = 2;
  spec.width = 3;
  spec.height = 9;
  spec.transparentIndex = 2;
  spec.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  for (int i = 0; i < 27; ++i) spec.pixels.push_back(static_cast<unsigned char>(i % 3));
  for (const bool interlace : {false, true}) {
    spec.interlace = interlace;
    test::SaveGif(spec, folder / "p.gif");
    const TDecodedPicture picture = DecodeGif(folder / "p.gif", kBackground);
    ASSERT_TRUE(picture.Ok());
    EXPECT_EQ(picture.Bitmap.Size(), (TSize{6, 12}));
    EXPECT_EQ(picture.Bitmap.Pixel(0, 0), kBackground);            // outside the image
    EXPECT_EQ(picture.Bitmap.Pixel(1, 2), MakeColor(255, 0, 0));   // index 0
    EXPECT_EQ(picture.Bitmap.Pixel(2, 10), MakeColor(0, 255, 0));  // index 1, a late interlaced row
    EXPECT_EQ(picture.Bitmap.Pixel(3, 2), kBackground);            // index 2 is transparent
  }
}

TEST(PictureFileTest, ImageReaderFlattensTransparencyOnlyWhenAsked) {
  TempFolder folder;
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  image.setPixel(0, 0, qRgba(255, 255, 0, 255));
  test::SaveImage(image, folder / "p.png");
  const TDecodedPicture flat = DecodeWithImageReader(folder / "p.png", ".PNG", kBackground, true);
  ASSERT_TRUE(flat.Ok());
  EXPECT_EQ(flat.Bitmap.Pixel(0, 0), MakeColor(255, 255, 0));
  EXPECT_EQ(flat.Bitmap.Pixel(3, 3), kBackground);

  test::SaveImage(TwoColours(10, 4), folder / "p.bmp");
  const TDecodedPicture bmp = DecodeWithImageReader(folder / "p.bmp", ".BMP", kBackground, false);
  ASSERT_TRUE(bmp.Ok());
  EXPECT_EQ(bmp.Bitmap.Pixel(0, 0), MakeColor(200, 40, 40));
  EXPECT_EQ(bmp.Bitmap.Pixel(9, 3), MakeColor(30, 60, 220));
}

// A tiny GIF may claim a huge logical screen, or an image far larger than its data could ever hold.
TEST(PictureFileTest, GifCanvasFollowsTheImageWhereTheScreenDwarfsIt) {
  struct Case {
    int screenWidth, screenHeight, left, top;
    int claimedWidth, claimedHeight;  // patched into the image descriptor; 0 keeps the real 4 x 4
    TPictureError error;
    raster::TSize size;
  };
  const Case cases[] = {
      {9000, 9000, 0, 0, 0, 0, TPictureError::None, {4, 4}},        // 81 megapixels of background
      {60000, 60000, 500, 700, 0, 0, TPictureError::None, {4, 4}},  // beyond the cap, and offset
      {200, 100, 10, 10, 0, 0, TPictureError::None, {200, 100}},    // a small screen is kept whole
      {1100, 1000, 0, 0, 0, 0, TPictureError::None, {4, 4}},        // just over a megapixel
      {9000, 9000, 0, 0, 9000, 9000, TPictureError::Corrupt, {}},   // far more pixels than its bytes
  };
  TempFolder folder;
  for (const Case& c : cases) {
    test::GifSpec spec;
    spec.screenWidth = c.screenWidth;
    spec.screenHeight = c.screenHeight;
    spec.left = c.left;
    spec.top = c.top;
    spec.palette = {0x102030, 0xFFFFFF};
    spec.pixels.assign(16, 1);
    test::SaveGif(spec, folder / "tiny.gif");
    if (c.claimedWidth > 0) {
      std::string bytes = test::ReadFile(folder / "tiny.gif");
      const std::size_t descriptor = 13 + 6;  // header, screen, two-colour palette
      ASSERT_EQ(bytes[descriptor], ',');
      for (const auto& [at, value] : {std::pair{5, c.claimedWidth}, std::pair{7, c.claimedHeight}}) {
        bytes[descriptor + at] = static_cast<char>(value & 0xFF);
        bytes[descriptor + at + 1] = static_cast<char>(value >> 8);
      }
      test::WriteFile(folder / "tiny.gif", bytes);
    }
    const TDecodedPicture picture = DecodeGif(folder / "tiny.gif", 0);
    EXPECT_EQ(picture.Error, c.error) << c.screenWidth << "x" << c.screenHeight;
    EXPECT_EQ(picture.Bitmap.Size(), c.size) << c.screenWidth << "x" << c.screenHeight;
    if (picture.Ok() && c.size.Width == 4) {
      EXPECT_EQ(picture.Bitmap.Pixel(3, 3), MakeColor(255, 255, 255));
    }
  }
}

TEST(PictureFileTest, BadFilesAreRefusedWithoutACrash) {
  TempFolder folder;
  test::WriteFile(folder / "text.jpg", "this is not a picture");
  test::WriteFile(folder / "text.gif", "GIF89a but nothing more");
  test::WriteFile(folder / "text.png", "\x89PNG\r\n\x1a\n broken");
  test::WriteFile(folder / "p.xyz", "whatever");
  test::SaveJpegClaiming(folder / "huge.jpg", 60000, 60000);
  test::SaveBmpClaiming(folder / "huge.bmp", 60000, 60000);

  for (const char* name : {"empty.jpg", "empty.gif", "empty.bmp"}) test::WriteFile(folder / name, "");
  EXPECT_EQ(DecodeJpeg(folder / "empty.jpg").Error, TPictureError::Corrupt);
  EXPECT_EQ(DecodeGif(folder / "empty.gif", 0).Error, TPictureError::Corrupt);
  EXPECT_FALSE(DecodeWithImageReader(folder / "empty.bmp", ".BMP", 0, false).Ok());
  // The extension decides: a PNG named .gif is no GIF, and a folder is no picture.
  QImage png(4, 4, QImage::Format_RGB32);
  png.fill(Qt::red);
  png.save(QString::fromStdString(folder / "png.gif"), "PNG");
  EXPECT_EQ(DecodeGif(folder / "png.gif", 0).Error, TPictureError::Corrupt);
  std::filesystem::create_directory(folder / "folder.png");
  EXPECT_EQ(DecodeWithImageReader(folder / "folder.png", ".PNG", 0, true).Error, TPictureError::Unreadable);
  EXPECT_EQ(DecodeJpeg(folder / "text.jpg").Error, TPictureError::Corrupt);
  EXPECT_EQ(DecodeJpeg(folder / "missing.jpg").Error, TPictureError::Unreadable);
  EXPECT_EQ(DecodeJpeg(folder / "huge.jpg").Error, TPictureError::TooLarge);
  EXPECT_EQ(DecodeGif(folder / "text.gif", 0).Error, TPictureError::Corrupt);
  EXPECT_EQ(DecodeGif(folder / "missing.gif", 0).Error, TPictureError::Unreadable);
  EXPECT_EQ(DecodeWithImageReader(folder / "text.png", ".PNG", 0, true).Error, TPictureError::Corrupt);
  EXPECT_FALSE(DecodeWithImageReader(folder / "huge.bmp", ".BMP", 0, false).Ok());
  EXPECT_EQ(DecodeWithImageReader(folder / "p.xyz", ".XYZ", 0, true).Error, TPictureError::UnknownFormat);
  EXPECT_EQ(DecodeWithImageReader(folder / "p", "", 0, true).Error, TPictureError::UnknownFormat);
}

TEST(PictureFileTest, TruncatedJpegShowsWhatArrived) {
  TempFolder folder;
  test::SaveImage(TwoColours(512, 512), folder / "p.jpg");
  const std::string bytes = test::ReadFile(folder / "p.jpg");
  test::WriteFile(folder / "cut.jpg", bytes.substr(0, bytes.size() / 2));
  const TDecodedPicture picture = DecodeJpeg(folder / "cut.jpg");
  ASSERT_TRUE(picture.Ok());
  EXPECT_EQ(picture.Bitmap.Size(), (TSize{512, 512}));
  EXPECT_TRUE(Near(picture.Bitmap.Pixel(2, 2), MakeColor(200, 40, 40)));
}

TEST(PictureFileTest, FitSizeKeepsTheShapeInsideTheBox) {
  EXPECT_EQ(FitSize({1600, 1000}, {1280, 1024}), (TSize{1280, 800}));
  EXPECT_EQ(FitSize({1000, 900}, {1600, 600}), (TSize{666, 600}));
  EXPECT_EQ(FitSize({100, 50}, {400, 400}), (TSize{400, 200}));
  EXPECT_EQ(FitSize({0, 50}, {400, 400}), (TSize{0, 0}));
}

}  // namespace
}  // namespace imagesaver::transition
