// The show inside a window that a host screensaver daemon hands over: the whole show (pictures,
// transitions, captions, background, music) drawn into that window, filling it and following its size.
// The host owns input, locking and the end of the show, so this window takes no grabs, leaves the
// cursor alone and has no exit rules.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/window_order.h"
#include "show/run_vorlascreen.h"

namespace imagesaver::show {

class THostedShowForm : public QWidget {
  Q_OBJECT

 public:
  // The window must exist (see platform::WindowRect); `windowGone` is called once when it goes away.
  THostedShowForm(platform::WindowHandle host, std::function<void()> windowGone);
  ~THostedShowForm() override;

  TRunVorlascreen* Driver() const { return driver_.get(); }

  // Stops the transition, the show timer and the music, and removes the temp image file; called once
  // when the show ends, whatever ends it.
  void EndShow();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FollowHost();

  platform::WindowHandle host_;
  std::function<void()> windowGone_;
  QTimer hostWatch_;
  std::unique_ptr<TRunVorlascreen> driver_;
  bool ended_ = false;
};

}  // namespace imagesaver::show
