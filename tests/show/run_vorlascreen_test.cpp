// The slideshow driver: picture orders, the splash, captions, effect sets, speeds, random placement,
// preview limits and scrambled pictures. Each tick is run by hand; transitions run in place.
#include "show/run_vorlascreen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QImage>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "store/media_list.h"
#include "support/picture_fixtures.h"
#include "support/saver_fixture.h"
#include "support/temp_folder.h"
#include "transition/scrambled_picture.h"

namespace imagesaver::show {
namespace {

using store::SaverSetting;
using test::SaverFixture;

// Fixture with a 320x240 window that every driver draws into, and a saver fixture whose data
// folder holds the pictures and settings written by Setup. Each Setup reloads the settings and the
// picture list, so a test may call it again to start afresh.
class DriverTest : public ::testing::Test {
 protected:
  DriverTest() { window_.resize(320, 240); }

  // Writes pictures "<name>.bmp" of distinct colours into the data folder and the settings with them listed.
  void Setup(const std::vector<std::string>& names, const std::string& settings) {
    std::string pictures = "[Pictures]\n";
    // Each picture gets its own shade, 40 apart, so the pictures differ in colour.
    int shade = 40;
    for (const std::string& name : names) {
      QImage image(100, 80, QImage::Format_RGB32);
      image.fill(QColor(shade, 255 - shade, 90));
      shade += 40;
      test::SaveImage(image, saver_.DataFolder() + name);
      // Each list entry is the picture's full path with enable flag 1.
      pictures += saver_.DataFolder() + name + "=1\n";
    }
    saver_.WriteSettings(settings + "\n" + pictures);
    saver_.Load();
    // ReadMediaList turns the [Pictures] section just loaded into the entries of
    // SaverSetting().Pictures.
    store::ReadMediaList("Pictures", SaverSetting().Pictures);
  }
  // Builds a driver that runs by hand. Its timer is stopped, so ticks come only from ShowNext. The
  // control runs transitions on the calling thread with no delay, so each ShowNext finishes its
  // transition before it returns.
  std::unique_ptr<TRunVorlascreen> Driver(bool preview = false) {
    auto driver = std::make_unique<TRunVorlascreen>(&window_, preview);
    driver->Timer().stop();
    driver->Control()->SetThreaded(false);
    driver->Control()->SetDelay(0);
    return driver;
  }
  // Gives the file name of the current picture without its folder, which is how tests check which
  // picture is shown.
  std::string Name(const TRunVorlascreen& driver) { return platform_name(driver.CurrentPicture()); }
  // When there is no '/', rfind returns npos, and npos + 1 wraps to 0, so a bare name comes back
  // whole.
  static std::string platform_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

  SaverFixture saver_;
  QWidget window_;
};

TEST_F(DriverTest, InOrderCyclesAndShuffleAvoidsRepeats) {
  // ImageSequence 0 is the in-order show: with three pictures the indices run 0, 1, 2 and then
  // wrap around.
  Setup({"a.bmp", "b.bmp", "c.bmp"}, "[Set]\nImageSequence=0\n");
  auto driver = Driver();
  std::vector<int> order;
  for (int i = 0; i < 6; ++i) {
    driver->ShowNext();
    order.push_back(driver->CurrentIndex());
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1, 2}));

  // ImageSequence 1 shuffles. With two pictures, 40 ticks with no index repeated on consecutive
  // ticks means a new shuffled pass never starts with the picture that ended the last one.
  Setup({"a.bmp", "b.bmp"}, "[Set]\nImageSequence=1\n");
  driver = Driver();
  int previous = -1, repeats = 0;
  for (int i = 0; i < 40; ++i) {
    driver->ShowNext();
    repeats += driver->CurrentIndex() == previous;
    previous = driver->CurrentIndex();
  }
  EXPECT_EQ(repeats, 0);

  // A single shuffled picture must still be shown on every tick as index 0, rather than the show
  // stalling for lack of a different picture.
  Setup({"only.bmp"}, "[Set]\nImageSequence=1\n");
  driver = Driver();
  for (int i = 0; i < 3; ++i) {
    driver->ShowNext();
    EXPECT_EQ(driver->CurrentIndex(), 0);
  }
}

TEST_F(DriverTest, SplashShowsFirstWholeAndWithoutCaption) {
  // Here the splash is one of the listed pictures, and captions are turned on at position 3.
  Setup({"a.bmp", "b.bmp"}, "[Set]\nImageSequence=0\nShowSplash=1\nSplashImage=" + saver_.DataFolder() +
                                "b.bmp\n[Caption]\nPosition=3\n");
  auto driver = Driver();
  driver->ShowNext();
  // The splash has index -1 and is shown with style 0 and no caption. It does not use up the first
  // listed picture, which comes next as index 0.
  EXPECT_EQ(driver->CurrentIndex(), -1);
  EXPECT_EQ(driver->Control()->Style(), 0);
  EXPECT_TRUE(driver->Control()->CaptionText.empty());
  driver->ShowNext();
  EXPECT_EQ(driver->CurrentIndex(), 0);
  // With no [captions] entry, the caption falls back to the file name without its extension.
  EXPECT_EQ(driver->Control()->CaptionText, "a");
}

TEST_F(DriverTest, CaptionsComeFromTheirSectionOrTheFileName) {
  // The [captions] section is keyed by file name. An empty value means no caption, and a missing
  // key gives the bare file name.
  Setup({"sun.bmp", "moon.bmp", "star.bmp"},
        "[Set]\nImageSequence=0\n[Caption]\nPosition=1\n[captions]\nsun.bmp=\nmoon.bmp=The moon\n");
  auto driver = Driver();
  std::vector<std::string> captions;
  for (int i = 0; i < 3; ++i) {
    driver->ShowNext();
    captions.push_back(driver->Control()->CaptionText);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"", "The moon", "star"}));

  // ForceHide suppresses the caption even when a position is set.
  Setup({"sun.bmp"}, "[Caption]\nPosition=1\nForceHide=1\n");
  driver = Driver();
  driver->ShowNext();
  EXPECT_TRUE(driver->Control()->CaptionText.empty());

  Setup({"sun.bmp"}, "[Caption]\nPosition=1\n");
  // In the preview (second argument true) no caption is shown.
  driver = Driver(true);
  driver->ShowNext();
  EXPECT_TRUE(driver->Control()->CaptionText.empty());
}

TEST_F(DriverTest, EffectsComeFromThePicturesOwnListOrTheSettings) {
  // A picture's own effect list is looked up by EffectKey, which drops the square brackets, so
  // "sun[1].bmp" is found under "sun1.bmp". Only items followed by a comma count, as the settings
  // tests show for useeffects.
  Setup({"sun[1].bmp", "other.bmp"}, "[Set]\nImageSequence=0\nuseeffects=7,9,\n[effects]\nsun1.bmp=5,\n");
  auto driver = Driver();
  std::map<int, std::set<int>> styles;
  // With forty ticks each picture is drawn about twenty times, enough for every effect of its set
  // to turn up.
  for (int i = 0; i < 40; ++i) {
    driver->ShowNext();
    styles[driver->CurrentIndex()].insert(driver->Control()->Style());
  }
  EXPECT_EQ(styles[0], (std::set<int>{5}));
  EXPECT_EQ(styles[1], (std::set<int>{7, 9}));

  // An empty effect set falls back to style 0.
  Setup({"a.bmp"}, "[Set]\nuseeffects=\n");
  driver = Driver();
  driver->ShowNext();
  EXPECT_EQ(driver->Control()->Style(), 0);
}

TEST_F(DriverTest, SpeedTableAndIntervals) {
  // Each case is an EffectSpeed2 value and the step and delay the control gets from it. A speed
  // outside 1..5 (here 9) gets the same values as speed 3.
  const std::tuple<int, int, int> cases[] = {{1, 10, 1}, {2, 6, 20}, {3, 4, 30},
                                             {4, 2, 30}, {5, 1, 30}, {9, 4, 30}};
  for (const auto& [speed, step, delay] : cases) {
    Setup({"a.bmp"}, "[Set]\nEffectSpeed2=" + std::to_string(speed) + "\nImageInterval=7\n");
    // The driver is built directly, not through Driver, so the step, delay and timer are seen as
    // the driver set them, before they are overridden.
    auto driver = std::make_unique<TRunVorlascreen>(&window_, false);
    EXPECT_EQ(driver->Control()->Step(), step) << speed;
    EXPECT_EQ(driver->Control()->Delay(), delay) << speed;
    // Before the first picture the timer fires after 100 ms. Once a picture is shown it waits
    // ImageInterval seconds, so 7 gives 7000 ms.
    EXPECT_EQ(driver->Timer().interval(), 100);
    driver->Timer().stop();
    driver->Control()->SetThreaded(false);
    driver->ShowNext();
    EXPECT_EQ(driver->Timer().interval(), 7000);
    EXPECT_TRUE(driver->Timer().isActive());  // re-armed by the end of the transition
  }
}

TEST_F(DriverTest, RandomPositionTakesEffectFromTheSecondPicture) {
  // RandomPosition places a picture at random on a canvas the size of the screen.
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
  // With Back_Mode_UseColor=0 and a background file, the full-screen show uses background mode 2.
  // The preview keeps mode 0 and sets PadToClient.
  EXPECT_EQ(Driver()->Control()->PictureBgMode, 2);
  EXPECT_EQ(Driver(true)->Control()->PictureBgMode, 0);
  EXPECT_TRUE(Driver(true)->Control()->PadToClient);
}

TEST_F(DriverTest, EmptyListStandsStillAndMissingFilesAreSkipped) {
  // With nothing listed, nothing is shown even with the splash on, and the timer is not re-armed,
  // so the show stands still.
  Setup({}, "[Set]\nShowSplash=1\n");
  auto driver = Driver();
  driver->ShowNext();
  EXPECT_FALSE(driver->Timer().isActive());
  EXPECT_FALSE(driver->Control()->Picture().HasGraphic());

  // A file removed since the start is skipped: the show goes on to the next picture.
  Setup({"a.bmp", "b.bmp", "c.bmp"}, "[Set]\nImageSequence=0\n");
  driver = Driver();
  driver->ShowNext();
  // b.bmp is deleted after a.bmp is shown, so the next tick must pass over index 1 to index 2 and
  // keep the timer running.
  std::filesystem::remove(saver_.DataFolder() + "b.bmp");
  driver->ShowNext();
  EXPECT_EQ(driver->CurrentIndex(), 2);
  EXPECT_TRUE(driver->Timer().isActive());
}

// Broken pictures of the kinds a user's folder holds, written over a good fixture picture.
void Break(const std::string& path, const std::string& kind) {
  // Each kind is one way a listed file can fail to load: no bytes, bytes that are no picture, a
  // header claiming a vast size with no pixel data, or no file at all.
  if (kind == "empty") test::WriteFile(path, "");
  if (kind == "garbage") test::WriteFile(path, "not a picture at all");
  if (kind == "huge") {
    // A PNG header claiming 60000 x 60000 pixels, and nothing after it.
    test::WriteFile(path,
                    std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x02\0\0\0", 29));
  }
  // The entry for a removed file stays in the list, because the list was read before the file was
  // removed.
  if (kind == "missing") std::filesystem::remove(path);
}

TEST_F(DriverTest, UnreadablePicturesAreSkippedInEveryOrder) {
  for (const std::string kind : {"empty", "garbage", "huge", "missing"}) {
    for (const int order : {0, 1, 2}) {
      // For every kind and every order (0, 1 and 2), each of three ticks must pass over bad.png
      // and show good.bmp with the timer still running.
      Setup({"bad.png", "good.bmp"}, "[Set]\nImageSequence=" + std::to_string(order) + "\n");
      Break(saver_.DataFolder() + "bad.png", kind);
      auto driver = Driver();
      for (int tick = 0; tick < 3; ++tick) {
        driver->ShowNext();
        EXPECT_EQ(Name(*driver), "good.bmp") << kind << " order " << order << " tick " << tick;
        EXPECT_TRUE(driver->Control()->Picture().HasGraphic()) << kind << " order " << order;
        EXPECT_TRUE(driver->Timer().isActive()) << kind << " order " << order;
      }
    }
  }
}

TEST_F(DriverTest, AllUnreadableLeavesTheBackgroundAndTriesAgainAfterTheInterval) {
  // Both listed pictures are broken, and the splash is one of them, so every candidate fails to
  // load.
  Setup({"a.png", "b.png"}, "[Set]\nImageSequence=0\nImageInterval=5\nShowSplash=1\nSplashImage=" +
                                saver_.DataFolder() + "b.png\n");
  Break(saver_.DataFolder() + "a.png", "empty");
  Break(saver_.DataFolder() + "b.png", "huge");
  auto driver = Driver();
  for (int tick = 0; tick < 3; ++tick) {
    driver->ShowNext();
    EXPECT_FALSE(driver->Control()->Picture().HasGraphic());
    // After a tick with nothing loadable, the control is left idle, not in the middle of a
    // transition.
    EXPECT_FALSE(driver->Control()->Busy());
    // Not a spin: the next try waits for the whole interval.
    EXPECT_TRUE(driver->Timer().isActive());
    EXPECT_EQ(driver->Timer().interval(), 5000);
  }
  // A picture that becomes readable later is shown at the next try.
  Setup({"a.png", "b.bmp"}, "[Set]\nImageSequence=0\n");
  Break(saver_.DataFolder() + "a.png", "empty");
  driver = Driver();
  driver->ShowNext();
  EXPECT_EQ(Name(*driver), "b.bmp");
}

TEST_F(DriverTest, AFailedConstructionLeavesAnIdleDriverWithAReason) {
  // Three ways building the control can fail: an allocation failure, a null result, and an
  // exception thrown after a control was made and given a completion handler.
  const TControlMaker makers[] = {
      [](QWidget*) -> transition::TVorlascreen* { throw std::bad_alloc(); },
      [](QWidget*) -> transition::TVorlascreen* { return nullptr; },
      [](QWidget* owner) -> transition::TVorlascreen* {
        // The half-built control is made with the window as owner but is never handed to the
        // driver.
        auto* control = new transition::TVorlascreen(owner);
        control->OnComplete = [](transition::TCustomVorlascreen*) {};
        throw std::runtime_error("half built");
      },
  };
  Setup({"a.bmp"}, "");
  for (const TControlMaker& maker : makers) {
    // Each failed build must leave a reason in Failure, no control and a stopped timer.
    TRunVorlascreen driver(&window_, false, maker);
    EXPECT_FALSE(driver.Failure().empty());
    EXPECT_EQ(driver.Control(), nullptr);
    EXPECT_FALSE(driver.Timer().isActive());
    driver.ShowNext();  // neither call may touch a missing control
    driver.TransitionDone();
    EXPECT_FALSE(driver.Timer().isActive());
  }
  // The window of a failed driver closes itself once events run; a working driver's window stays.
  QWidget window;
  window.show();
  TRunVorlascreen failed(&window, false, makers[0]);
  // EndRunIfFailed reports true for the failed driver. The window hides only once the queued
  // events run.
  EXPECT_TRUE(EndRunIfFailed(window, failed));
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  TRunVorlascreen working(&window_, false);
  EXPECT_TRUE(working.Failure().empty());
  // For a working driver it reports false, and the window is left as it is.
  EXPECT_FALSE(EndRunIfFailed(window_, working));
}

TEST_F(DriverTest, ScrambledPicturesAreUnscrambledIntoTheTempFileAndItIsDeleted) {
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  test::SaveImage(image, saver_.DataFolder() + "plain.bmp");
  // Applying UnscrambleFile to a plain picture yields a file with different bytes, which the show,
  // with ImageEncrypt=1, turns back into the original colour.
  ASSERT_TRUE(
      transition::UnscrambleFile(saver_.DataFolder() + "plain.bmp", saver_.DataFolder() + "secret.bmp"));
  EXPECT_NE(test::ReadFile(saver_.DataFolder() + "secret.bmp"),
            test::ReadFile(saver_.DataFolder() + "plain.bmp"));
  // ImageEncrypt=1 marks the listed pictures as scrambled.
  saver_.WriteSettings("[Set]\nImageEncrypt=1\nImageSize=3\n[Pictures]\n" + saver_.DataFolder() +
                       "secret.bmp=1\n");
  saver_.Load();
  store::ReadMediaList("Pictures", SaverSetting().Pictures);
  auto driver = Driver();
  driver->ShowNext();
  EXPECT_EQ(driver->Control()->Picture().Bitmap().Pixel(30, 20), raster::MakeColor(10, 200, 30));
  // The unscrambled copy is gone once the picture has been loaded.
  EXPECT_FALSE(std::filesystem::exists(saver_.DataFolder() + "tempimagefile.bmp"));
  // A missing source makes UnscrambleFile report failure.
  EXPECT_FALSE(
      transition::UnscrambleFile(saver_.DataFolder() + "missing.bmp", saver_.DataFolder() + "x.bmp"));
  // EffectKey keeps only the name after the last backslash and drops the square brackets.
  EXPECT_EQ(EffectKey("C:\\p\\sun[1].jpg"), "sun1.jpg");
}

// What may stand where the unscrambled copy goes: a link planted to another file, a folder, or nothing
// in a data folder that cannot be written. The picture still shows from a private copy, and whatever
// stood there is left exactly as it was.
TEST_F(DriverTest, ScrambledPicturesNeverWriteThroughWhatStandsInTheDataFolder) {
  const std::string data = saver_.DataFolder();
  const std::string temp = data + "tempimagefile.bmp";
  // Each obstacle is planted after the settings load and before the driver starts: a symlink from
  // the temp name to victim.txt, a folder at the temp name, or a data folder without write
  // permission.
  const std::vector<std::pair<std::string, std::function<void()>>> obstacles = {
      {"link", [&] { std::filesystem::create_symlink(data + "victim.txt", temp); }},
      {"folder", [&] { std::filesystem::create_directory(temp); }},
      {"read-only", [&] { chmod(data.c_str(), 0555); }},
  };
  for (const auto& [name, plant] : obstacles) {
    if (name == "read-only" && geteuid() == 0) continue;  // a read-only folder does not stop root
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    test::SaveImage(image, data + "plain.bmp");
    ASSERT_TRUE(transition::UnscrambleFile(data + "plain.bmp", data + "secret.bmp"));
    test::WriteFile(data + "victim.txt", "precious");
    saver_.WriteSettings("[Set]\nImageEncrypt=1\nImageSize=3\n[Pictures]\n" + data + "secret.bmp=1\n");
    saver_.Load();
    store::ReadMediaList("Pictures", SaverSetting().Pictures);
    plant();
    auto driver = Driver();
    driver->ShowNext();
    // Write permission is restored right after the tick, so the next round and the fixture can
    // write and delete in the folder again.
    chmod(data.c_str(), 0755);
    EXPECT_EQ(driver->Control()->Picture().Bitmap().Pixel(30, 20), raster::MakeColor(10, 200, 30)) << name;
    EXPECT_EQ(test::ReadFile(data + "victim.txt"), "precious") << name;
    // Whatever was planted must still be there and of the same kind. With the read-only folder
    // nothing was planted at the temp name, and nothing may appear there.
    EXPECT_EQ(std::filesystem::symlink_status(temp).type(),
              name == "link"     ? std::filesystem::file_type::symlink
              : name == "folder" ? std::filesystem::file_type::directory
                                 : std::filesystem::file_type::not_found)
        << name;
    // Clears the planted link or empty folder before the next round.
    std::filesystem::remove(temp);
  }
}

TEST(UnscrambleToNewFileTest, MakesOwnerOnlyFilesAndNeverReplacesOne) {
  test::TempFolder folder;
  // A two-byte scrambled file, whose unscrambled form is checked below.
  test::WriteFile(folder / "s.bin", std::string("\xA5\xA4", 2));
  // UnscrambleToNewFile returns the path it wrote, or nothing on failure.
  const auto first = transition::UnscrambleToNewFile(folder / "s.bin", folder / "t.bin");
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, folder / "t.bin");
  EXPECT_EQ(test::ReadFile(*first), std::string("\0\1", 2));
  struct stat info {};
  ASSERT_EQ(stat(first->c_str(), &info), 0);
  // The new file is readable and writable by its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // The name is taken now: the second copy goes elsewhere and the first stays as it is.
  test::WriteFile(folder / "t.bin", "mine");
  // With t.bin taken, another name ending in .bin is chosen, and t.bin keeps its content.
  const auto second = transition::UnscrambleToNewFile(folder / "s.bin", folder / "t.bin");
  ASSERT_TRUE(second);
  EXPECT_NE(*second, folder / "t.bin");
  EXPECT_TRUE(second->ends_with(".bin"));
  EXPECT_EQ(test::ReadFile(folder / "t.bin"), "mine");
  std::filesystem::remove(*second);
  // A missing source gives no result and creates no target file.
  EXPECT_FALSE(transition::UnscrambleToNewFile(folder / "missing.bin", folder / "u.bin"));
  EXPECT_FALSE(std::filesystem::exists(folder / "u.bin"));
}

}  // namespace
}  // namespace imagesaver::show
