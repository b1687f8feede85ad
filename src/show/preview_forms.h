// The preview windows: inside the window whose X11 id the command line gave (or as an ordinary window
// when it gave none), either the running show or one fixed picture chosen by the author.
#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "platform/window_order.h"
#include "show/run_vorlascreen.h"

namespace imagesaver::show {

// Common to both previews: placement inside the foreign parent window, and the end of the program when
// that window goes away.
class TPreviewBase : public QWidget {
  Q_OBJECT

 public:
  TPreviewBase(platform::WindowHandle parent, const QRect& designGeometry);

 protected:
  void showEvent(QShowEvent* event) override;
  virtual void FormShow() = 0;

 private:
  void FormCreate();
  void WatchParent();

  platform::WindowHandle parent_ = 0;
  QTimer parentWatch_;
  bool shown_ = false;
};

// The running show in the preview area: one driver, without captions, background picture or music.
class TPreviewForm : public TPreviewBase {
  Q_OBJECT

 public:
  explicit TPreviewForm(platform::WindowHandle parent);
  TRunVorlascreen* Driver() const { return driver_.get(); }

 protected:
  void FormShow() override;

 private:
  std::unique_ptr<TRunVorlascreen> driver_;
};

// The static preview: the author's picture squeezed to 152 x 112 at (4, 4), or the saver's name.
class TCommercePreviewForm : public TPreviewBase {
  Q_OBJECT

 public:
  explicit TCommercePreviewForm(platform::WindowHandle parent);
  QLabel* Image1() const { return image1_; }
  QLabel* Label1() const { return label1_; }

 protected:
  void FormShow() override;

 private:
  QLabel* image1_;
  QLabel* label1_;
};

}  // namespace imagesaver::show
