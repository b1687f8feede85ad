// The animation thread of the transition control: it only times the frames. Each step runs on the
// user-interface thread while the thread waits for it; then the thread sleeps for the rest of the frame.
#pragma once

#include <QThread>

namespace imagesaver::transition {

class TCustomVorlascreen;

class TAnimateThread : public QThread {
  Q_OBJECT

 public:
  // Takes its priority from the control; the caller connects the end notification and starts it.
  explicit TAnimateThread(TCustomVorlascreen* Control);

  TCustomVorlascreen* const Control;

 protected:
  void run() override;
};

}  // namespace imagesaver::transition
