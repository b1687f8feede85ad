// The show inside a host's window.
#include "show/hack_form.h"

#include <QWindow>
#include <cstdio>

#include "music/music.h"
#include "platform/paths.h"
#include "show/window_style.h"
#include "store/settings.h"

namespace imagesaver::show {
namespace {

constexpr int kHostWatchInterval = 250;  // ms between looks at the host window's size

}  // namespace

THostedShowForm::THostedShowForm(platform::WindowHandle host, std::function<void()> windowGone)
    : host_(host), windowGone_(std::move(windowGone)) {
  PaintBlack(this);
  setWindowFlags(Qt::FramelessWindowHint);
  setWindowTitle(QString::fromStdString(store::ShellPaths().SaverName));
  // A child of the host window: no window of its own on the desktop, no focus taken.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  winId();
  if (QWindow* foreign = QWindow::fromWinId(static_cast<WId>(host_))) windowHandle()->setParent(foreign);
  if (const auto rect = platform::WindowRect(host_)) setGeometry(0, 0, rect->Width(), rect->Height());
  hostWatch_.setInterval(kHostWatchInterval);
  connect(&hostWatch_, &QTimer::timeout, this, [this] { FollowHost(); });
  hostWatch_.start();
}

THostedShowForm::~THostedShowForm() {
  EndShow();
}

void THostedShowForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (driver_) return;
  music::StartMusic();
  driver_ = std::make_unique<TRunVorlascreen>(this, false);
}

void THostedShowForm::FollowHost() {
  const auto rect = platform::WindowRect(host_);
  if (!rect) {
    hostWatch_.stop();
    if (windowGone_) windowGone_();
    return;
  }
  if (rect->Width() != width() || rect->Height() != height())
    setGeometry(0, 0, rect->Width(), rect->Height());
}

void THostedShowForm::EndShow() {
  if (ended_) return;
  ended_ = true;
  hostWatch_.stop();
  music::ResetPlaylist();
  music::StopMusic();
  if (driver_) {
    if (driver_->Control()) driver_->Control()->Stop();
    driver_->Timer().stop();
    // A scrambled picture is unpacked into the temp image file for the moment of its loading; none may
    // stay behind.
    const std::string& picture = driver_->CurrentPicture();
    const std::string name = platform::FileNamePart(picture);
    const auto dot = name.rfind('.');
    if (store::SaverSetting().ImageEncrypt && dot != std::string::npos)
      std::remove((store::ShellPaths().TempImageFile + name.substr(dot)).c_str());
  }
}

}  // namespace imagesaver::show
