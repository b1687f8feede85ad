// Test support for running the real saver program on a show of its own: "<folder>/saver/Test Show" linked
// to the built imagesaver, its settings file listing solid-colour pictures, and private runtime, config
// and registry folders, so that runs never meet each other or the desktop's own settings.
#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"
#include "support/xvfb_session.h"

namespace imagesaver::test {

// The colours of the fixture pictures, shown in this order.
inline const std::vector<QColor> kShowColours = {QColor(220, 30, 30), QColor(30, 200, 60),
                                                 QColor(40, 60, 220)};

// Polls the condition until it holds or the time is up; true when it held.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);
// True when the screen shows about that colour at the point.
bool Shows(const XClient& x, QPoint point, const QColor& colour);
// True when Xvfb or xdotool is missing, so an end-to-end test must be skipped.
bool NeedsTools();

class ShowFixture {
 public:
  // `setKeys` are lines of the section "Set" that come before the fixture's own (the first one counts):
  // the pictures in order, one second apart, with the fastest transitions, without captions or music.
  // `otherSections` follow the section "Set".
  explicit ShowFixture(std::string_view setKeys = "", std::string_view otherSections = "",
                       const std::vector<QColor>& colours = kShowColours,
                       QSize pictureSize = QSize(320, 240));

  std::string Program() const { return folder_ / "saver/Test Show"; }
  std::string Folder(std::string_view name) const { return folder_ / name; }
  std::string PicturePath(std::size_t index) const;
  // Writes the registry stand-in's file.
  void WriteRegistry(std::string_view content) const;
  // The environment of a run: private folders, the test system folder, silent sound.
  EnvChanges Env(const EnvChanges& extra = {}) const;
  pid_t Launch(XvfbSession& session, const std::vector<std::string>& arguments,
               const EnvChanges& extra = {}) const;

 private:
  TempFolder folder_;
};

}  // namespace imagesaver::test
