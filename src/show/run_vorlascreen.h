// The slideshow driver: runs one show inside one window. Its timer picks the next picture, gives it its
// caption, has the transition control load and prepare it, chooses the effect and starts the transition;
// the end of each transition re-arms the timer.
#pragma once

#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "store/settings.h"
#include "transition/vorlascreen.h"

namespace imagesaver::show {

class TRunVorlascreen {
 public:
  // Puts a transition control into the window (which owns it), copies the settings onto it and arms
  // the timer, so the first picture starts about 100 ms later. Errors are absorbed.
  TRunVorlascreen(QWidget* owner, bool preview);

  transition::TVorlascreen* Control() const { return control_; }
  QTimer& Timer() { return timer_; }
  const std::string& CurrentPicture() const { return currentPicture_; }
  int32_t CurrentIndex() const { return currentIndex_; }

  void ApplySettings();
  // The timer's handler.
  void ShowNext();
  // The control's OnComplete.
  void TransitionDone();

 private:
  void LoadNextPicture();
  void StartTransition();
  void UpdateCaption();
  bool SplashPending() const;
  void ChooseNextIndex();
  void LoadScrambledPicture(const std::string& file);

  transition::TVorlascreen* control_ = nullptr;
  QTimer timer_;
  std::string currentPicture_;
  int32_t currentIndex_ = -1;
  bool preview_ = false;
  bool firstShow_ = true;
};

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
