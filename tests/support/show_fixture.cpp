// Test support: a show for the real saver program.
#include "support/show_fixture.h"

#include <QImage>
#include <filesystem>
#include <thread>

namespace imagesaver::test {

// The condition is tested before the deadline, so one that already holds returns true even with a
// zero timeout. Polling happens every 10 ms.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

bool Shows(const XClient& x, QPoint point, const QColor& colour) {
  return SimilarColour(x.PixelAt(point.x(), point.y()), colour.rgb());
}

bool NeedsTools() {
  return !ProgramAvailable("Xvfb") || !ProgramAvailable("xdotool");
}

ShowFixture::ShowFixture(std::string_view setKeys, std::string_view otherSections,
                         const std::vector<QColor>& colours, QSize pictureSize) {
  // The runtime folder gets owner-only permissions (0700), the mode the XDG base directory spec
  // expects for XDG_RUNTIME_DIR.
  std::filesystem::create_directories(folder_ / "runtime");
  std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all);
  std::filesystem::create_directories(folder_ / "config");
  std::filesystem::create_directories(folder_ / "saver");
  // The program is a symlink named "Test Show" pointing at the built binary, and its settings file
  // is that path plus ".002".
  std::filesystem::create_symlink(IMAGESAVER_BIN_DIR "/imagesaver", Program());
  std::string pictures = "[Pictures]\n";
  // Each picture is a solid-colour BMP and is listed under [Pictures] with value 1, in the order
  // of `colours`.
  for (std::size_t i = 0; i < colours.size(); ++i) {
    QImage picture(pictureSize, QImage::Format_RGB32);
    picture.fill(colours[i]);
    picture.save(QString::fromStdString(PicturePath(i)), "BMP");
    pictures += PicturePath(i) + "=1\n";
  }
  // The caller's setKeys come before the fixed keys, so per the header's rule the caller's value
  // wins where both give the same key. The fixed keys give a sequential order, one-second
  // intervals and no music, and ForceHide hides captions.
  WriteFile(Program() + ".002", "[Set]\n" + std::string(setKeys) +
                                    "ImageSequence=0\nImageInterval=1\nEffectSpeed2=1\nPlayMusic=0\n"
                                    "[Caption]\nForceHide=1\n" +
                                    std::string(otherSections) + pictures);
}

std::string ShowFixture::PicturePath(std::size_t index) const {
  return folder_ / ("saver/picture" + std::to_string(index) + ".bmp");
}

void ShowFixture::WriteRegistry(std::string_view content) const {
  WriteFile(folder_ / "config/imagesaver/registry.ini", content);
}

EnvChanges ShowFixture::Env(const EnvChanges& extra) const {
  EnvChanges env = {{"XDG_RUNTIME_DIR", folder_ / "runtime"},
                    {"XDG_CONFIG_HOME", folder_ / "config"},
                    {"IMAGESAVER_SYSTEM_DIR", IMAGESAVER_TEST_SYSTEM_DIR},
                    {"IMAGESAVER_AUDIO_SINK", "fakesink"},
                    {"MPEGDLL_OUTPUT", "test"}};
  // The extra entries follow the fixture's defaults rather than replacing them in place.
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

pid_t ShowFixture::Launch(XvfbSession& session, const std::vector<std::string>& arguments,
                          const EnvChanges& extra) const {
  // The program path becomes the command's first element, followed by the given arguments.
  std::vector<std::string> command{Program()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return session.Launch(command, Env(extra));
}

}  // namespace imagesaver::test
