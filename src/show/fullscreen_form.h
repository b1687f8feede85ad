// The full-screen saver window: borderless, black, above every other window, over the whole screen (and
// mirrored onto, or spread across, further monitors). It runs the show and the music, hides the cursor,
// holds the keyboard and the pointer, and ends the saver by the exit rules after the password check.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "show/run_vorlascreen.h"

namespace imagesaver::show {

class TMultiScreenForm;

// How many mouse-move events are tolerated between two ticks of the mouse timer.
inline constexpr int kMouseMoveAllowance = 20;

class TFullscreenForm : public QWidget {
  Q_OBJECT

 public:
  TFullscreenForm();
  ~TFullscreenForm() override;

  TRunVorlascreen* Driver() const { return driver_.get(); }
  const std::vector<QPointer<TMultiScreenForm>>& CoverWindows() const { return coverWindows_; }
  int MouseMoveAllowance() const { return mouseMoveAllowance_; }

  // The exit check: the password check, then closing the window.
  void TryExit();
  // True when no password is in use, or the verifier accepts; every failure answers true.
  bool PasswordAllowsExit(bool manageCursor);
  static bool NoExitEventChosen();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The application-wide hook: sees the input of every window of the program.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void FormClose();
  void MouseTimerTimer();
  void SetSaverRunning(bool running, bool cursorFlag);
  void GrabInput();
  void CreateCoverWindows();
  void FreeCoverWindows();

  QTimer mouseTimer_;
  QTimer grabTimer_;
  std::unique_ptr<TRunVorlascreen> driver_;
  std::vector<QPointer<TMultiScreenForm>> coverWindows_;
  int mouseMoveAllowance_ = kMouseMoveAllowance;
  bool closing_ = false;
};

// A cover window over a further monitor: mirrors the full-screen window's show every 25 ms.
class TMultiScreenForm : public QWidget {
  Q_OBJECT

 public:
  explicit TMultiScreenForm(TFullscreenForm* fullscreen);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Timer1Timer();
  // The full-screen window's paint buffer; nothing before it has painted.
  const QImage* Shown() const;

  QPointer<TFullscreenForm> fullscreen_;
  QTimer timer1_;
  qint64 mirroredKey_ = 0;  // the key of the paint buffer as it was last copied
};

// The sum of the widths of all monitors.
int TotalMonitorWidth();

// Hides the cursor over the program's windows while the cursor display count is below 0.
void InstallCursorHandler();

}  // namespace imagesaver::show
