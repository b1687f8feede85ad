// The transition control: a widget that shows one picture over a background and replaces it by the next
// through an animated transition, frame by frame, on its animation thread or in place. It also loads and
// prepares picture files for showing.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "raster/bitmap.h"
#include "raster/region.h"
#include "transition/animate_thread.h"
#include "transition/effect_catalogue.h"
#include "transition/effect_frame.h"
#include "transition/picture.h"
#include "transition/picture_preparation.h"

namespace imagesaver::transition {

class TCustomVorlascreen;

enum class TBackgroundMode { bmNone, bmTiled, bmStretched, bmCentered };
enum class TAlign { alNone, alClient };
enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

using TNotifyEvent = std::function<void(TCustomVorlascreen* Sender)>;
using TCustomDrawEvent =
    std::function<void(TCustomVorlascreen* Sender, raster::TBitmap& Picture, raster::TBitmap& Screen)>;

// The largest rectangle of S's shape that fits inside T, centred in T.
raster::TRect ProportionalRect(const raster::TRect& S, const raster::TRect& T);

class TCustomVorlascreen : public QWidget {
  Q_OBJECT

 public:
  explicit TCustomVorlascreen(QWidget* owner = nullptr);
  ~TCustomVorlascreen() override;

  // ---- Properties ----
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  TBackgroundMode BgMode() const { return bgMode_; }
  void SetBgMode(TBackgroundMode value);
  TPicture& BgPicture() { return bgPicture_; }
  bool Center() const { return center_; }
  void SetCenter(bool value);
  uint16_t Delay() const { return delay_; }
  void SetDelay(uint16_t value) { delay_ = value; }
  bool Manual() const { return manual_; }
  void SetManual(bool value);
  TPicture& Picture() { return picture_; }
  bool Reverse() const { return reverse_; }
  void SetReverse(bool value) { reverse_ = value; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool StretchFine() const { return stretchFine_; }
  void SetStretchFine(bool value);
  uint16_t Step() const { return step_; }
  void SetStep(int value);
  TShowStyle Style() const { return style_; }
  void SetStyle(TShowStyle value) { style_ = value; }
  bool Threaded() const { return threaded_; }
  void SetThreaded(bool value) { threaded_ = value; }
  TThreadPriority ThreadPriority() const { return threadPriority_; }
  void SetThreadPriority(TThreadPriority value) { threadPriority_ = value; }
  raster::TColor Color() const { return color_; }
  void SetColor(raster::TColor value);
  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);

  uint8_t Progress() const { return progress_; }
  void SetProgress(int value);
  bool Busy() const { return busy_; }
  // Paints with TransparentColor left out, so that what lies behind the control shows there.
  bool TransparentPaint() const { return transparentPaint_; }
  void SetTransparentPaint(bool value);
  raster::TColor TransparentColor = 0;

  // ---- Events ----
  TCustomDrawEvent OnBeforeNewFrame;
  TCustomDrawEvent OnAfterNewFrame;
  TCustomDrawEvent OnCustomDraw;
  TNotifyEvent OnChange;
  TNotifyEvent OnComplete;
  TNotifyEvent OnProgress;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // ---- Operations ----
  // Starts a transition from what the control shows now to Picture. Returns at once in threaded and in
  // manual mode; otherwise when the transition has ended or been interrupted.
  void Execute();
  // Ends a running or paused transition at once, without OnComplete.
  void Stop();
  // Empties the screen bitmap when no transition runs, so that only the background shows.
  void Clear();

  // ---- Picture loading and preparation ----
  bool AutoPrepare = true;
  uint8_t FitMode = 0;
  bool RandomPosition = false;
  uint8_t PictureBgMode = 0;
  std::optional<raster::TBitmap> PictureBackground;
  std::string CaptionText;
  QFont CaptionFont;
  uint8_t CaptionPosition = 0;
  int32_t CaptionX = 0;
  int32_t CaptionY = 0;
  bool PadToClient = false;
  // The caption font's colour (a font object of the platform carries no colour of its own).
  raster::TColor CaptionFontColor = 0;

  // Loads and prepares a picture file; never throws. False when the file cannot be decoded: Picture is then
  // left as it was (a failing preparation step leaves it as far as it got).
  bool LoadPicture(const std::string& FileName);
  // The preparation settings above with the control's size and colour.
  TPreparationOptions PreparationOptions() const;
  // Draws CaptionText onto a canvas of the control's size.
  void DrawCaption(QPainter& Canvas);

  // ---- Read access for the show and for tests ----
  const raster::TBitmap& ScreenBitmap() const { return screen_; }
  const raster::TRect& PictureRect() const { return pictureRect_; }
  const raster::TRect& ContentRect() const { return contentRect_; }
  const std::optional<raster::TBitmap>& LastPicture() const { return lastPicture_; }
  // What the control last painted: the paint buffer, first brought up to date where the picture was painted
  // straight into the window.
  const QImage& PaintBuffer() const;
  bool Threading() const { return thread_ != nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  virtual void Paint(const QRect& area);
  virtual void PictureChanged(TCustomVorlascreen* Sender);

 private:
  friend class TAnimateThread;

  // One step of the animation: the next step value through SetProgress. Run on the user-interface thread.
  Q_INVOKABLE void DoStep();
  // The animation thread's end notification.
  Q_INVOKABLE void CompleteTransition();

  void PrepareTransition();
  void DrawFrame();
  void RunFrameLoop();
  void RunInPlaceLoop();
  int NextStepValue() const;
  bool AtEnd() const;
  void WaitForThread();

  void CalcPictureRect();
  void InvalidateArea(raster::TRect A);
  void InvalidateRegion(const raster::TRegion& area);
  bool HasFrameHooks() const { return OnBeforeNewFrame || OnAfterNewFrame || OnCustomDraw; }
  void InvalidateControl();
  void RepaintPending();
  void BgPictureChanged();
  void DrawBackground(QPainter& buffer);
  void AdjustClientSize();
  raster::TRect ClientRect() const { return {0, 0, width(), height()}; }
  raster::TRect StretchTarget() const;

  bool autoSize_ = true;
  TBackgroundMode bgMode_ = TBackgroundMode::bmTiled;
  TPicture bgPicture_;
  bool center_ = false;
  std::atomic<uint16_t> delay_{30};
  std::atomic<bool> manual_{false};
  TPicture picture_;
  std::atomic<bool> reverse_{false};
  bool stretch_ = false;
  bool stretchFine_ = false;
  uint16_t step_ = 4;
  TShowStyle style_ = 101;
  bool threaded_ = true;
  TThreadPriority threadPriority_ = TThreadPriority::tpNormal;
  raster::TColor color_ = 0;
  TAlign align_ = TAlign::alNone;
  bool transparentPaint_ = false;

  std::atomic<uint8_t> progress_{0};
  bool busy_ = false;

  raster::TBitmap screen_;
  // The composed frame: background and picture. Where a paint put the picture straight into the window's
  // image, the buffer is left behind (`staleBuffer_`) until someone reads it.
  mutable QImage paintBuffer_;
  mutable QRegion staleBuffer_;
  void SyncPaintBuffer() const;
  std::optional<raster::TBitmap> snapshot_;
  // The new picture: Picture's own graphic, shared rather than copied. The frame hooks may change the
  // picture they receive, so while hooks are assigned the transition draws from a private copy instead.
  std::shared_ptr<const raster::TBitmap> newPicture_;
  std::optional<raster::TBitmap> hookPicture_;
  // What the last frame wrote and changed, so that the next one restores and repaints only what it must.
  TFrameTrack track_;
  raster::TRect pictureRect_;
  raster::TRect contentRect_;
  std::optional<raster::TBitmap> lastPicture_;
  QPointer<TAnimateThread> thread_;
  bool painting_ = false;
  std::atomic<bool> stopping_{false};
  bool destroying_ = false;
  QRegion pending_;
  // Shared with the in-place loop, which must not touch the control once it is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class TVorlascreen : public TCustomVorlascreen {
  Q_OBJECT

 public:
  using TCustomVorlascreen::TCustomVorlascreen;
};

}  // namespace imagesaver::transition
