// The slideshow driver: runs one show inside one window. Its timer picks the next picture, gives it its
// caption, has the transition control load and prepare it, chooses the effect and starts the transition;
// the end of each transition re-arms the timer.
#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "store/settings.h"
#include "transition/vorlascreen.h"

namespace imagesaver::show {

// Makes the transition control inside the owner window; the window owns it.
using TControlMaker = std::function<transition::TVorlascreen*(QWidget* owner)>;

class TRunVorlascreen {
 public:
  // Puts a transition control into the window (which owns it), copies the settings onto it and arms
  // the timer, so the first picture starts about 100 ms later. When this fails the driver stays idle
  // (no control, timer off) and Failure() says why, so that the window can end the run.
  TRunVorlascreen(QWidget* owner, bool preview, const TControlMaker& makeControl = {});

  // Empty when the driver was built; otherwise one line for the user.
  const std::string& Failure() const { return failure_; }
  transition::TVorlascreen* Control() const { return control_; }
  QTimer& Timer() { return timer_; }
  const std::string& CurrentPicture() const { return currentPicture_; }
  int32_t CurrentIndex() const { return currentIndex_; }

  void ApplySettings();
  // The timer's handler. A picture that cannot be read is skipped for the next one; when none of the list
  // can be read the control keeps what it shows and the timer tries again after the interval.
  void ShowNext();
  // The control's OnComplete.
  void TransitionDone();

 private:
  // True when a picture (the splash or a list entry) was loaded into the control.
  bool LoadNextPicture();
  bool LoadCurrentPicture();
  void StartTransition();
  void UpdateCaption();
  bool SplashPending() const;
  void ChooseNextIndex();
  bool LoadScrambledPicture(const std::string& file);
  // Leaves the driver idle after a failed construction.
  void Abandon(const std::string& reason);

  transition::TVorlascreen* control_ = nullptr;
  QTimer timer_;
  std::string currentPicture_;
  int32_t currentIndex_ = -1;
  bool preview_ = false;
  bool firstShow_ = true;
  std::string failure_;
};

// When the window's driver could not be built: prints its failure as one line on the error output and
// closes the window with exit code 1 once the event loop runs. True then; false for a working driver.
bool EndRunIfFailed(QWidget& window, const TRunVorlascreen& driver);

// The key of a picture in the "effects" section: its file name without "[" and "]".
std::string EffectKey(std::string_view file);

// The transition speed of a speed setting 1 (fastest) to 5: progress per frame and milliseconds between
// frames. Nothing for any other value.
struct TSpeed {
  int Step;
  int Delay;
};
std::optional<TSpeed> SpeedOf(int32_t effectSpeed);

}  // namespace imagesaver::show
