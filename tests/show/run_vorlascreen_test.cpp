// The slideshow driver: picture orders, the splash, captions, effect sets, speeds, random placement,
// preview limits and scrambled pictures. Each tick is run by hand; transitions run in place.
#include "show/run_vorlascreen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <map>
#include <set>

#include "store/media_list.h"
#include "support/picture_fixtures.h"
#include "support/saver_fixture.h"
#include "transition/scrambled_picture.h"

namespace imagesaver::show {
namespace {

using store::SaverSetting;
using test::SaverFixture;

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() { window_.resize(320, 240); }

  // Writes pictures "<name>.bmp" of distinct colours into the data folder and the settings with them listed.
  void Setup(const std::vector<std::string>& names, const std::string& settings) {
    std::string pictures = "[Pictures]\n";
    int shade = 40;
    for (const std::string& name : names) {
      QImage image(100, 80, QImage::Format_RGB32);
      image.fill(QColor(shade, 255 - shade, 90));
      shade += 40;
      test::SaveImage(image, saver_.DataFolder() + name);
      pictures += saver_.DataFolder() + name + "=1\n";
    }
    saver_.WriteSettings(settings + "\n" + pictures);
    saver_.Load();
    store::ReadMediaList("Pictures", SaverSetting().Pictures);
  }
  std::unique_ptr<TRunVorlascreen> Driver(bool preview = false) {
    auto driver = std::make_unique<TRunVorlascreen>(&window_, preview);
    driver->Timer().stop();
    driver->Control()->SetThreaded(false);
    driver->Control()->SetDelay(0);
    return driver;
  }
  std::string Name(const TRunVorlascreen& driver) { return platform_name(driver.CurrentPicture()); }
  static std::string platform_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

  SaverFixture saver_;
  QWidget window_;
};

TEST_F(DriverTest, InOrderCyclesAndShuffleAvoidsRepeats) {
  Setup({"a.bmp", "b.bmp", "c.bmp"}, "[Set]\nImageSequence=0\n");
  auto driver = Driver();
  std::vector<int> order;
  for (int i = 0; i < 6; ++i) {
    driver->ShowNext();
    order.push_back(driver->CurrentIndex());
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));

  Setup({"a.bmp", "b.bmp"}, "[Set]\nImageSequence=1\n");
  driver = Driver();
  int previous = -1, repeats = 0;
  for (int i = 0; i < 40; ++i) {
    driver->ShowNext();
    repeats += driver->CurrentIndex() == previous;
    previous = driver->CurrentIndex();
  }
  EXPECT_EQ(repeats, 0);

  Setup({"only.bmp"}, "[Set]\nImageSequence=1\n");
  driver = Driver();
  for (int i = 0; i < 3; ++i) {
    driver->ShowNext();
    EXPECT_EQ(driver->CurrentIndex(), 0);
  }
}

TEST_F(DriverTest, SplashShowsFirstWholeAndWithoutCaption) {
  Setup({"a.bmp", "b.bmp"}, "[Set]\nImageSequence=0\nShowSplash=1\nSplashImage=" + saver_.DataFolder() +
                                "b.bmp\n[Caption]\nPosition=3\n");
  auto driver = Driver();
  driver->ShowNext();
  EXPECT_EQ(driver->CurrentIndex(), -1);
  EXPECT_EQ(driver->Control()->Style(), 0);
  EXPECT_TRUE(driver->Control()->CaptionText.empty());
  driver->ShowNext();
  EXPECT_EQ(driver->CurrentIndex(), 0);
  EXPECT_EQ(driver->Control()->CaptionText, "a");
}

TEST_F(DriverTest, CaptionsComeFromTheirSectionOrTheFileName) {
  Setup({"sun.bmp", "moon.bmp", "star.bmp"},
        "[Set]\nImageSequence=0\n[Caption]\nPosition=1\n[captions]\nsun.bmp=\nmoon.bmp=The moon\n");
  auto driver = Driver();
  std::vector<std::string> captions;
  for (int i = 0; i < 3; ++i) {
    driver->ShowNext();
    captions.push_back(driver->Control()->CaptionText);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"", "The moon", "star"}));

  Setup({"sun.bmp"}, "[Caption]\nPosition=1\nForceHide=1\n");
  driver = Driver();
  driver->ShowNext();
  EXPECT_TRUE(driver->Control()->CaptionText.empty());

  Setup({"sun.bmp"}, "[Caption]\nPosition=1\n");
  driver = Driver(true);
  driver->ShowNext();
  EXPECT_TRUE(driver->Control()->CaptionText.empty());
}

TEST_F(DriverTest, EffectsComeFromThePicturesOwnListOrTheSettings) {
  Setup({"sun[1].bmp", "other.bmp"}, "[Set]\nImageSequence=0\nuseeffects=7,9,\n[effects]\nsun1.bmp=5,\n");
  auto driver = Driver();
  std::map<int, std::set<int>> styles;
  for (int i = 0; i < 40; ++i) {
    driver->ShowNext();
    styles[driver->CurrentIndex()].insert(driver->Control()->Style());
  }
  EXPECT_EQ(styles[0], (std::set<int>{5}));
  EXPECT_EQ(styles[1], (std::set<int>{7, 9}));

  Setup({"a.bmp"}, "[Set]\nuseeffects=\n");
  driver = Driver();
  driver->ShowNext();
  EXPECT_EQ(driver->Control()->Style(), 0);
}

TEST_F(DriverTest, SpeedTableAndIntervals) {
  const std::tuple<int, int, int> cases[] = {{1, 10, 1}, {2, 6, 20}, {3, 4, 30},
                                             {4, 2, 30}, {5, 1, 30}, {9, 4, 30}};
  for (const auto& [speed, step, delay] : cases) {
    Setup({"a.bmp"}, "[Set]\nEffectSpeed2=" + std::to_string(speed) + "\nImageInterval=7\n");
    auto driver = std::make_unique<TRunVorlascreen>(&window_, false);
    EXPECT_EQ(driver->Control()->Step(), step) << speed;
    EXPECT_EQ(driver->Control()->Delay(), delay) << speed;
    EXPECT_EQ(driver->Timer().interval(), 100);
    driver->Timer().stop();
    driver->Control()->SetThreaded(false);
    driver->ShowNext();
    EXPECT_EQ(driver->Timer().interval(), 7000);
    EXPECT_TRUE(driver->Timer().isActive());  // re-armed by the end of the transition
  }
}

TEST_F(DriverTest, RandomPositionTakesEffectFromTheSecondPicture) {
  Setup({"a.bmp", "b.bmp"}, "[Set]\nImageSequence=0\nRandomPosition=1\n");
  auto driver = Driver();
  driver->ShowNext();
  // The first picture was prepared before the setting reached the control: not placed at all.
  EXPECT_EQ(driver->Control()->Picture().Bitmap().Size(), (raster::TSize{100, 80}));
  driver->ShowNext();
  // The second is placed at random on a screen-sized picture.
  EXPECT_EQ(driver->Control()->Picture().Bitmap().Size(), (raster::TSize{320, 240}));
}

TEST_F(DriverTest, BackgroundPictureOnlyOutsideThePreview) {
  QImage tile(16, 16, QImage::Format_RGB32);
  tile.fill(Qt::yellow);
  test::SaveImage(tile, saver_.DataFolder() + "tile.bmp");
  Setup({"a.bmp"}, "[Set]\nBack_Mode_UseColor=0\nBack_Image_UseTiled=0\nBack_Image_Filename=" +
                       saver_.DataFolder() + "tile.bmp\n");
  EXPECT_EQ(Driver()->Control()->PictureBgMode, 2);
  EXPECT_EQ(Driver(true)->Control()->PictureBgMode, 0);
  EXPECT_TRUE(Driver(true)->Control()->PadToClient);
}

TEST_F(DriverTest, EmptyListStandsStillAndMissingFilesKeepThePicture) {
  Setup({}, "[Set]\nShowSplash=1\n");
  auto driver = Driver();
  driver->ShowNext();
  EXPECT_FALSE(driver->Timer().isActive());
  EXPECT_FALSE(driver->Control()->Picture().HasGraphic());

  Setup({"a.bmp", "b.bmp"}, "[Set]\nImageSequence=0\n");
  driver = Driver();
  driver->ShowNext();
  const raster::TBitmap first = driver->Control()->ScreenBitmap();
  std::filesystem::remove(saver_.DataFolder() + "b.bmp");
  driver->ShowNext();
  EXPECT_EQ(driver->CurrentIndex(), 1);
  EXPECT_EQ(driver->Control()->ScreenBitmap(), first);
}

TEST_F(DriverTest, ScrambledPicturesAreUnscrambledIntoTheTempFileAndItIsDeleted) {
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  test::SaveImage(image, saver_.DataFolder() + "plain.bmp");
  ASSERT_TRUE(
      transition::UnscrambleFile(saver_.DataFolder() + "plain.bmp", saver_.DataFolder() + "secret.bmp"));
  EXPECT_NE(test::ReadFile(saver_.DataFolder() + "secret.bmp"),
            test::ReadFile(saver_.DataFolder() + "plain.bmp"));
  saver_.WriteSettings("[Set]\nImageEncrypt=1\nImageSize=3\n[Pictures]\n" + saver_.DataFolder() +
                       "secret.bmp=1\n");
  saver_.Load();
  store::ReadMediaList("Pictures", SaverSetting().Pictures);
  auto driver = Driver();
  driver->ShowNext();
  EXPECT_EQ(driver->Control()->Picture().Bitmap().Pixel(30, 20), raster::MakeColor(10, 200, 30));
  EXPECT_FALSE(std::filesystem::exists(saver_.DataFolder() + "tempimagefile.bmp"));
  EXPECT_FALSE(
      transition::UnscrambleFile(saver_.DataFolder() + "missing.bmp", saver_.DataFolder() + "x.bmp"));
  EXPECT_EQ(EffectKey("C:\\p\\sun[1].jpg"), "sun1.jpg");
}

}  // namespace
}  // namespace imagesaver::show
