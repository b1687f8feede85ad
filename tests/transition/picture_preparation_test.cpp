// Picture preparation: fitting, cropping, placing, captions and the margin over the previous picture.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "platform/random.h"
#include "support/picture_fixtures.h"
#include "support/temp_folder.h"
#include "transition/vorlascreen.h"

namespace imagesaver::transition {
namespace {

using raster::MakeColor;
using raster::TBitmap;
using raster::TRect;
using raster::TSize;

// A background colour no test picture uses, so any pixel equal to it is uncovered control area.
constexpr raster::TColor kBack = MakeColor(0, 90, 0);
constexpr raster::TColor kCaption = MakeColor(255, 255, 0);

class PreparationTest : public ::testing::Test {
 protected:
  PreparationTest() {
    control_.SetAutoSize(false);
    control_.SetColor(kBack);
  }
  // A lossless picture file whose red and green channels encode each pixel's column and row.
  std::string Coded(int width, int height, const char* name = "p.bmp") {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      // Red holds x mod 256 and green y mod 256; blue packs x / 256 in its high nibble and y / 256
      // in its low one, so columns up to 4095 stay readable.
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    }
    const std::string path = folder_ / name;
    test::SaveImage(image, path);
    return path;
  }
  std::string Plain(int width, int height, QColor colour, const char* name) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const std::string path = folder_ / name;
    test::SaveImage(image, path);
    return path;
  }
  TSize Prepared() { return control_.Picture().Bitmap().Size(); }
  // Rebuilds the column from red and blue's high nibble: column 1399 is red 119 with 5 in the high
  // nibble, 119 + 256 * 5 = 1399.
  static int ColumnAt(const TBitmap& bitmap, int x, int y) {
    const auto colour = bitmap.Pixel(x, y);
    return raster::RedOf(colour) + 256 * (raster::BlueOf(colour) / 16);
  }
  // The rows that hold caption-coloured pixels.
  std::pair<int, int> CaptionRows() {
    const TBitmap& bitmap = control_.Picture().Bitmap();
    int first = -1, last = -1;
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        if (bitmap.Pixel(x, y) == kCaption) {
          if (first < 0) first = y;
          last = y;
          break;
        }
      }
    }
    return {first, last};
  }

  test::TempFolder folder_;
  TVorlascreen control_;
};

TEST_F(PreparationTest, FitsLargePicturesAndOnlyModeTwoEnlarges) {
  struct Case {
    TSize control;
    int fitMode;
    TSize picture;
    TSize prepared;
  };
  // Mode 0 only shrinks (100 x 50 stays in 400 x 400), mode 2 enlarges it to 400 x 200, and mode 3
  // keeps 900 x 50 even though it is wider than the control.
  const Case cases[] = {
      {{1280, 1024}, 0, {1600, 1000}, {1280, 800}}, {{1600, 600}, 0, {1000, 900}, {666, 600}},
      {{400, 400}, 0, {100, 50}, {100, 50}},        {{400, 400}, 2, {100, 50}, {400, 200}},
      {{400, 400}, 3, {900, 50}, {900, 50}},
  };
  for (const Case& c : cases) {
    // A fresh control per case makes each load a first picture, so no margin is added and the
    // content rectangle starts at the origin.
    TVorlascreen control;
    control.SetAutoSize(false);
    control.resize(c.control.Width, c.control.Height);
    control.FitMode = static_cast<uint8_t>(c.fitMode);
    control.LoadPicture(Plain(c.picture.Width, c.picture.Height, Qt::red, "fit.bmp"));
    EXPECT_EQ(control.Picture().Bitmap().Size(), c.prepared) << c.picture.Width << "x" << c.picture.Height;
    EXPECT_EQ(control.ContentRect(), (TRect{0, 0, c.prepared.Width, c.prepared.Height}));
  }
}

// 3200 x 2000 fits 1280 x 1024 at 1280 x 800, two fifths of the original; a smaller JPEG decode
// must still be scaled to that exact size.
TEST_F(PreparationTest, JpegDecodedSmallerStillFitsToTheExactSize) {
  control_.resize(1280, 1024);
  QImage image(3200, 2000, QImage::Format_RGB32);
  image.fill(Qt::blue);
  test::SaveImage(image, folder_ / "big.jpg");
  control_.LoadPicture(folder_ / "big.jpg");
  EXPECT_EQ(Prepared(), (TSize{1280, 800}));
}

// The middle 800 of 2000 columns are kept: (2000 - 800) / 2 = 600 to 1399; the 500 rows are
// centred in 600 at rows 50 to 549, with background above and below.
TEST_F(PreparationTest, CropModeCentresTheMiddleOfALargePicture) {
  control_.resize(800, 600);
  control_.FitMode = 1;
  control_.LoadPicture(Coded(2000, 500));
  ASSERT_EQ(Prepared(), (TSize{800, 600}));
  const TBitmap& bitmap = control_.Picture().Bitmap();
  EXPECT_EQ(bitmap.Pixel(0, 49), kBack);
  EXPECT_EQ(ColumnAt(bitmap, 0, 50), 600);
  EXPECT_EQ(ColumnAt(bitmap, 799, 549), 1399);
  EXPECT_EQ(bitmap.Pixel(799, 550), kBack);
}

// 300 x 50 fills the width, so only the top can vary, over 0 to 150; forty loads must give more
// than five distinct tops.
TEST_F(PreparationTest, RandomPositionMovesOnlyAlongTheShorterSide) {
  control_.resize(300, 200);
  control_.RandomPosition = true;
  std::set<int> tops;
  for (int i = 0; i < 40; ++i) {
    control_.LoadPicture(Coded(300, 50));
    const TBitmap& bitmap = control_.Picture().Bitmap();
    ASSERT_EQ(bitmap.Size(), (TSize{300, 200}));
    int top = 0;
    while (top < 200 && bitmap.Pixel(0, top) == kBack) ++top;
    ASSERT_LT(top, 150);
    EXPECT_EQ(ColumnAt(bitmap, 0, top), 0);  // x is always 0
    tops.insert(top);
  }
  EXPECT_GT(tops.size(), 5u);
}

// The 30 x 30 tile repeats from the origin, so (30, 60) is a copy of its (0, 0); the 20 x 20
// picture is centred at 40 to 59, so (50, 50) is white.
TEST_F(PreparationTest, BackgroundPictureTilesOrStretchesBehindTheCentredPicture) {
  control_.resize(100, 100);
  TBitmap tile(30, 30);
  tile.SetPixel(0, 0, MakeColor(1, 2, 3));
  control_.PictureBackground = tile;
  control_.PictureBgMode = 1;
  control_.LoadPicture(Plain(20, 20, Qt::white, "small.bmp"));
  const TBitmap& tiled = control_.Picture().Bitmap();
  ASSERT_EQ(tiled.Size(), (TSize{100, 100}));
  EXPECT_EQ(tiled.Pixel(30, 60), MakeColor(1, 2, 3));
  EXPECT_EQ(tiled.Pixel(50, 50), MakeColor(255, 255, 255));
  // With a background picture no margin is added and the remembered picture is not replaced.
  const TBitmap remembered = *control_.LastPicture();
  control_.PictureBgMode = 2;
  control_.LoadPicture(Plain(10, 10, Qt::white, "smaller.bmp"));
  EXPECT_EQ(Prepared(), (TSize{100, 100}));
  EXPECT_EQ(*control_.LastPicture(), remembered);
}

// Each placement is checked through the rows or columns that hold caption-coloured pixels, with
// room left for the spacing inside the font.
TEST_F(PreparationTest, CaptionPlacementRules) {
  control_.resize(400, 300);
  control_.CaptionText = "Caption";
  control_.CaptionFontColor = kCaption;
  control_.CaptionFont.setPixelSize(20);
  control_.CaptionPosition = 2;  // above a picture that fills the height: held at 10
  control_.LoadPicture(Plain(100, 300, Qt::black, "tall.bmp"));
  auto [first, last] = CaptionRows();
  EXPECT_GE(first, 10);
  EXPECT_LT(first, 20);

  control_.CaptionPosition = 4;  // top of the control
  control_.LoadPicture(Plain(100, 100, Qt::black, "small.bmp"));
  std::tie(first, last) = CaptionRows();
  EXPECT_GE(first, 10);
  EXPECT_LT(last, 40);

  control_.CaptionPosition = 5;  // at X, Y; an X beyond the width is flush with the right edge
  control_.CaptionX = 1000;
  control_.CaptionY = 100;
  control_.LoadPicture(Plain(100, 100, Qt::black, "small.bmp"));
  const TBitmap& bitmap = control_.Picture().Bitmap();
  int rightmost = -1;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Pixel(x, y) == kCaption) rightmost = std::max(rightmost, x);
    }
  }
  // The rightmost caption pixel must end within the last ten columns of the 400-pixel width.
  EXPECT_GE(rightmost, 390);
  EXPECT_LT(rightmost, 400);
}

// The transparent GIF index becomes the control colour; a later coded BMP must load with its
// columns intact.
TEST_F(PreparationTest, GifComesOutOpaqueAndBitmapUnchanged) {
  control_.resize(4, 4);
  test::GifSpec spec;
  spec.transparentIndex = 1;
  spec.palette = {0xFF0000, 0x00FF00};
  spec.pixels = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  test::SaveGif(spec, folder_ / "p.gif");
  control_.LoadPicture(folder_ / "p.gif");
  EXPECT_EQ(control_.Picture().Bitmap().Pixel(0, 0), MakeColor(255, 0, 0));
  EXPECT_EQ(control_.Picture().Bitmap().Pixel(3, 3), kBack);
  control_.LoadPicture(Coded(4, 4));
  EXPECT_EQ(ColumnAt(control_.Picture().Bitmap(), 3, 0), 3);
}

// The second, smaller picture is widened to the first plus three (203 x 103) and placed at 52, 2,
// leaving background at column 51.
TEST_F(PreparationTest, FirstPictureGetsNoMarginAndASmallerOneIsWidenedToItPlusThree) {
  control_.resize(400, 400);
  control_.LoadPicture(Plain(200, 100, Qt::red, "first.bmp"));
  EXPECT_EQ(Prepared(), (TSize{200, 100}));
  control_.LoadPicture(Plain(100, 100, Qt::blue, "second.bmp"));
  EXPECT_EQ(Prepared(), (TSize{203, 103}));
  EXPECT_EQ(control_.ContentRect(), (TRect{52, 2, 152, 102}));
  // The remembered picture is the new one without the margin.
  EXPECT_EQ(control_.LastPicture()->Size(), (TSize{100, 100}));
  EXPECT_EQ(control_.Picture().Bitmap().Pixel(51, 50), kBack);
  EXPECT_EQ(control_.Picture().Bitmap().Pixel(52, 50), MakeColor(0, 0, 255));

  TVorlascreen padded;
  padded.SetAutoSize(false);
  padded.resize(100, 100);
  // With PadToClient even the first picture gets the 3-pixel margin: 100 x 100 becomes 103 x 103
  // with the picture at 2, 2.
  padded.PadToClient = true;
  padded.LoadPicture(Plain(100, 100, Qt::red, "first.bmp"));
  EXPECT_EQ(padded.Picture().Bitmap().Size(), (TSize{103, 103}));
  EXPECT_EQ(padded.ContentRect(), (TRect{2, 2, 102, 102}));
}

TEST_F(PreparationTest, APictureThatFailsToLoadLeavesTheLastOne) {
  control_.resize(100, 100);
  control_.LoadPicture(Plain(50, 50, Qt::red, "good.bmp"));
  const TBitmap before = control_.Picture().Bitmap();
  test::WriteFile(folder_ / "bad.jpg", "not a jpeg");
  test::WriteFile(folder_ / "bad.png", "not a png");
  // Bad content, a missing file, an unknown extension and an empty name each leave the prepared
  // bitmap unchanged.
  for (const std::string name : {"bad.jpg", "bad.png", "missing.gif", "picture.unknown", ""}) {
    control_.LoadPicture(folder_ / name);
    EXPECT_EQ(control_.Picture().Bitmap(), before) << name;
  }
}

}  // namespace
}  // namespace imagesaver::transition
