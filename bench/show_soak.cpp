// A night in a few minutes: the show's machinery run offscreen through many transitions (10,000 unless
// a count is given), with a picture load, a caption and a new effect for each, and the music stopped
// and started again every few transitions. Prints the resident memory and the open descriptors after a
// warm-up and at the end; a long run should leave both flat.
//   show_soak [TRANSITIONS] [--no-music]
#include <dirent.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "music/music.h"
#include "show/run_vorlascreen.h"
#include "store/media_list.h"
#include "store/settings.h"
#include "support/saver_fixture.h"
#include "support/sound_files.h"

namespace imagesaver {
namespace {

constexpr int kWarmUp = 200;     // transitions before the first reading
constexpr int kMusicEvery = 25;  // transitions between two stops and starts of the music
constexpr int kDefaultTransitions = 10'000;

long ResidentKb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return -1;
}

int OpenDescriptors() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(dir)) count += entry->d_name[0] != '.';
    closedir(dir);
  }
  return count - 1;  // the listing's own descriptor
}

void Report(const char* when, int transitions) {
  std::printf("%-6s after %6d transitions: %8ld kB resident, %4d descriptors\n", when, transitions,
              ResidentKb(), OpenDescriptors());
  std::fflush(stdout);
}

// Pictures of three formats and sizes, a tone for the music, and settings that caption every picture
// and allow every effect at the fastest speed.
void MakeShow(const test::SaverFixture& saver) {
  std::string pictures = "[Pictures]\n";
  const char* names[] = {"wide.jpg", "tall.bmp", "small.gif", "large.jpg"};
  const QSize sizes[] = {{900, 400}, {300, 700}, {120, 90}, {2000, 1500}};
  for (int i = 0; i < 4; ++i) {
    QImage image(sizes[i], QImage::Format_RGB32);
    image.fill(QColor::fromHsv(i * 80, 200, 220));
    image.save(QString::fromStdString(saver.DataFolder() + names[i]));
    pictures += saver.DataFolder() + names[i] + "=1\n";
  }
  test::WriteToneWav(saver.DataFolder() + "tone.wav", 44100 / 4);
  saver.WriteSettings(
      "[Set]\nImageSequence=1\nEffectSpeed2=1\nImageInterval=1\nClearOldImage=1\n"
      "[Caption]\nPosition=3\n[Music]\n" +
      saver.DataFolder() + "tone.wav=1\n" + pictures);
  saver.Load();
  store::ReadMediaList("Pictures", store::SaverSetting().Pictures);
  store::ReadMediaList("Music", store::SaverSetting().Music);
}

int Soak(int transitions, bool withMusic) {
  test::SaverFixture saver;
  MakeShow(saver);
  QWidget window;
  window.resize(640, 480);
  show::TRunVorlascreen driver(&window, false);
  if (!driver.Failure().empty()) {
    std::fprintf(stderr, "show_soak: %s\n", driver.Failure().c_str());
    return 1;
  }
  driver.Timer().stop();
  driver.Control()->SetThreaded(false);
  driver.Control()->SetDelay(0);
  if (withMusic) music::StartMusic();
  const auto start = std::chrono::steady_clock::now();
  for (int done = 1; done <= transitions; ++done) {
    driver.ShowNext();  // loads, captions and runs the whole transition in place
    QApplication::processEvents();
    if (withMusic && done % kMusicEvery == 0) {
      music::StopMusic();
      music::StartMusic();
    }
    if (done == std::min(kWarmUp, transitions)) Report("warm", done);
  }
  music::StopMusic();
  QApplication::processEvents();
  Report("end", transitions);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%d transitions in %.1f s\n", transitions, took.count());
  music::FreeMusicPlayers();
  return 0;
}

}  // namespace
}  // namespace imagesaver

int main(int argc, char** argv) {
  int transitions = imagesaver::kDefaultTransitions;
  bool withMusic = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--no-music") {
      withMusic = false;
    } else {
      transitions = std::atoi(argv[i]);
    }
  }
  if (transitions <= 0) {
    std::fprintf(stderr, "show_soak: the transition count must be a positive number\n");
    return 2;
  }
  // Offscreen and silent unless the caller chose otherwise.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("IMAGESAVER_AUDIO_SINK", "fakesink sync=true", 0);
  QApplication application(argc, argv);
  imagesaver::Report("start", 0);
  return imagesaver::Soak(transitions, withMusic);
}
