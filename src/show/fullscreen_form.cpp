// The full-screen saver window and its cover windows.
#include "show/fullscreen_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <cstdint>

#include "music/music.h"
#include "platform/cursor.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/registry.h"
#include "platform/shared_library.h"
#include "platform/window_order.h"
#include "show/window_style.h"
#include "store/settings.h"

namespace imagesaver::show {
namespace {

using store::SaverSetting;

constexpr int kMouseTimerInterval = 3000;
constexpr int kCoverInterval = 25;
constexpr int kGrabRetryInterval = 50;

// The password verifier of the system folder's "PASSWORD.CPL": shows the password dialog for the window
// and answers whether the right password was entered (only the low byte counts).
using VerifyScreenSavePwdProc = uint32_t (*)(uint32_t window);

platform::WindowHandle HandleOf(QWidget* widget) {
  return static_cast<platform::WindowHandle>(widget->winId());
}

}  // namespace

void InstallCursorHandler() {
  platform::SetCursorVisibilityHandler([](bool visible) {
    if (visible) {
      QGuiApplication::restoreOverrideCursor();
    } else {
      QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    }
  });
}

int TotalMonitorWidth() {
  int width = 0;
  for (const QScreen* screen : QGuiApplication::screens()) width += screen->geometry().width();
  return width;
}

// ---- TFullscreenForm ----

TFullscreenForm::TFullscreenForm() {
  // FormCreate
  platform::Randomize();
  mouseMoveAllowance_ = kMouseMoveAllowance;
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_DeleteOnClose, false);
  PaintBlack(this);
  setWindowTitle(QString::fromStdString(store::ShellPaths().SaverName));
  mouseTimer_.setInterval(kMouseTimerInterval);
  connect(&mouseTimer_, &QTimer::timeout, this, [this] { MouseTimerTimer(); });
  mouseTimer_.start();
  grabTimer_.setInterval(kGrabRetryInterval);
  connect(&grabTimer_, &QTimer::timeout, this, [this] { GrabInput(); });
  InstallCursorHandler();
  qApp->installEventFilter(this);
}

TFullscreenForm::~TFullscreenForm() {
  qApp->removeEventFilter(this);
  FreeCoverWindows();
}

void TFullscreenForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TFullscreenForm::FormShow() {
  SetSaverRunning(true, !SaverSetting().ShowCursor);
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QRect primary =
      QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  if (screens.size() <= 1 || SaverSetting().ImageSameMonitor) {
    setGeometry(primary);
    if (screens.size() > 1) CreateCoverWindows();
  } else {
    // One show across every monitor, taken to lie side by side from the primary one's left edge.
    setGeometry(0, 0, TotalMonitorWidth(), primary.height());
  }
  platform::SetTopmost(HandleOf(this), true);
  music::StartMusic();
  if (!driver_) {
    driver_ = std::make_unique<TRunVorlascreen>(this, false);
    if (EndRunIfFailed(*this, *driver_)) return;
  } else if (driver_->Control()) {
    driver_->Control()->Execute();
  }
  if (driver_->Control()) driver_->Control()->repaint();
}

void TFullscreenForm::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TFullscreenForm::FormClose() {
  if (closing_) return;
  closing_ = true;
  FreeCoverWindows();
  music::ResetPlaylist();
  music::StopMusic();
  if (driver_) {
    if (driver_->Control()) driver_->Control()->Stop();
    driver_->Timer().stop();
  }
  SetSaverRunning(false, true);
  hide();
}

bool TFullscreenForm::NoExitEventChosen() {
  const auto& s = SaverSetting();
  return !s.MouseMove && !s.MousePress && !s.KeyboardPress && !s.OnlyEscKeyExit;
}

bool TFullscreenForm::eventFilter(QObject* watched, QEvent* event) {
  // Input reaches the program's windows first; events passed on to widgets are not counted again.
  if (!isVisible() || closing_ || !watched->isWindowType()) return false;
  const auto& s = SaverSetting();
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (s.OnlyEscKeyExit) {
        if (key->key() == Qt::Key_Escape) TryExit();
      } else if (s.ShowCursor || s.KeyboardPress || NoExitEventChosen()) {
        TryExit();
      }
      return false;
    }
    case QEvent::MouseMove:
      if (!s.ShowCursor && !s.OnlyEscKeyExit && s.MouseMove) {
        if (mouseMoveAllowance_ > 0) {
          --mouseMoveAllowance_;
        } else {
          TryExit();
        }
      }
      return false;
    case QEvent::MouseButtonPress: {
      const auto button = static_cast<QMouseEvent*>(event)->button();
      if ((button == Qt::LeftButton || button == Qt::RightButton) && !s.ShowCursor && !s.OnlyEscKeyExit &&
          s.MousePress) {
        TryExit();
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void TFullscreenForm::MouseTimerTimer() {
  mouseMoveAllowance_ = kMouseMoveAllowance;
}

void TFullscreenForm::TryExit() {
  platform::SetTopmost(HandleOf(this), false);
  platform::ShowCursor(true);
  const bool allowed = PasswordAllowsExit(true);
  if (!SaverSetting().ShowCursor) platform::ShowCursor(false);
  if (allowed) {
    // The closing lets the window go and shows the cursor for good; nothing may raise the window again
    // after it.
    close();
    return;
  }
  platform::SetTopmost(HandleOf(this), true);
  mouseMoveAllowance_ = kMouseMoveAllowance;
}

bool TFullscreenForm::PasswordAllowsExit(bool manageCursor) {
  const auto key = platform::RegistryKey::OpenCurrentUser("Control Panel\\desktop");
  if (!key) return true;
  const auto inUse = key->ReadString("ScreenSaveUsePassword");
  if (!inUse) return true;
  const auto value = key->ReadInteger("ScreenSaveUsePassword");
  if (!value || *value == 0) return true;  // absorbed: a value that is no number counts as no password

  if (manageCursor) platform::ShowCursor(true);
  bool allowed = true;
  std::string path = platform::SystemFolder();
  if (path.empty() || path.back() != '/') path += '/';
  platform::SharedLibrary library;
  if (library.Load(path + "PASSWORD.CPL")) {
    if (const auto verify = library.FunctionNamed<VerifyScreenSavePwdProc>("VerifyScreenSavePwd")) {
      // The dialog must come up over the saver: the input grabs are let go while it asks.
      releaseKeyboard();
      releaseMouse();
      allowed = (verify(HandleOf(this)) & 0xFF) != 0;
      if (!allowed) GrabInput();
    }
  }
  if (manageCursor) platform::ShowCursor(false);
  return allowed;
}

void TFullscreenForm::SetSaverRunning(bool running, bool cursorFlag) {
  // While the saver runs it holds the keyboard and the pointer, so no window behind it takes input.
  if (running) {
    GrabInput();
  } else {
    grabTimer_.stop();
    releaseKeyboard();
    releaseMouse();
  }
  if (cursorFlag) platform::ShowCursor(!running);
}

void TFullscreenForm::GrabInput() {
  QWindow* window = windowHandle();
  // A window not yet on the screen cannot take the grabs; they are tried again shortly.
  const bool grabbed = window && window->isExposed() && window->setKeyboardGrabEnabled(true) &&
                       window->setMouseGrabEnabled(true);
  if (grabbed) {
    grabTimer_.stop();
  } else if (!closing_) {
    grabTimer_.start();
  }
}

void TFullscreenForm::CreateCoverWindows() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty() || !coverWindows_.empty()) return;
  for (int k = 1; k < screens.size(); ++k) {
    auto* cover = new TMultiScreenForm(this);
    cover->show();
    cover->setGeometry(screens[k]->geometry());
    platform::SetTopmost(HandleOf(cover), true);
    coverWindows_.push_back(cover);
  }
}

void TFullscreenForm::FreeCoverWindows() {
  // The cover windows belong to the full-screen window, which deletes them with itself; closing the saver
  // hides them at once and lets them go with the next turn of the event loop.
  for (const auto& cover : coverWindows_) {
    if (!cover) continue;
    cover->hide();
    cover->deleteLater();
  }
  coverWindows_.clear();
}

// ---- TMultiScreenForm ----

TMultiScreenForm::TMultiScreenForm(TFullscreenForm* fullscreen)
    : QWidget(fullscreen, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      fullscreen_(fullscreen) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  timer1_.setInterval(kCoverInterval);
  connect(&timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  timer1_.start();
}

const QImage* TMultiScreenForm::Shown() const {
  const transition::TVorlascreen* control =
      fullscreen_ && fullscreen_->Driver() ? fullscreen_->Driver()->Control() : nullptr;
  return control && !control->PaintBuffer().isNull() ? &control->PaintBuffer() : nullptr;
}

void TMultiScreenForm::Timer1Timer() {
  // The copy is made again only when the full-screen window has painted something new (every change of
  // its paint buffer changes the buffer's key): a picture that stands costs no scaled copies.
  const QImage* shown = Shown();
  if (shown && shown->cacheKey() == mirroredKey_) return;
  update();
}

void TMultiScreenForm::paintEvent(QPaintEvent*) {
  // What the full-screen window shows now, scaled to fill this window exactly.
  QPainter painter(this);
  const QImage* shown = Shown();
  if (!shown) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  painter.drawImage(rect(), *shown);
  mirroredKey_ = shown->cacheKey();
}

}  // namespace imagesaver::show
