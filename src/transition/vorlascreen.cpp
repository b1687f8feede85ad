// The transition control: properties, the transition's life (prepare, frames, complete, stop), the frame
// loops, and painting through the paint buffer.
#include "transition/vorlascreen.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <exception>
#include <vector>

#include "platform/debug_log.h"
#include "platform/tick_count.h"
#include "raster/blit.h"
#include "transition/animate_thread.h"
#include "transition/bitmap_image.h"
#include "transition/effect_extents.h"
#include "transition/effect_frame.h"

namespace imagesaver::transition {
namespace {

using raster::TBitmap;
using raster::TRect;

// The most pieces a changed area is invalidated and painted by; beyond that, by its bounding rectangle.
constexpr std::size_t kMaxPaintPieces = 64;

QRect ToQRect(const TRect& r) {
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

QThread::Priority ToQtPriority(TThreadPriority priority) {
  switch (priority) {
    case TThreadPriority::tpIdle:
      return QThread::IdlePriority;
    case TThreadPriority::tpLowest:
      return QThread::LowestPriority;
    case TThreadPriority::tpLower:
      return QThread::LowPriority;
    case TThreadPriority::tpNormal:
      return QThread::NormalPriority;
    case TThreadPriority::tpHigher:
      return QThread::HighPriority;
    case TThreadPriority::tpHighest:
      return QThread::HighestPriority;
    case TThreadPriority::tpTimeCritical:
      return QThread::TimeCriticalPriority;
  }
  return QThread::NormalPriority;
}

// Resizes keeping the old content in the top-left corner, as a bitmap's canvas does.
void ResizeKeeping(TBitmap& bitmap, raster::TSize size) {
  if (bitmap.Size() == size) return;
  TBitmap resized(size.Width, size.Height);
  raster::DrawBitmap(resized, {0, 0}, bitmap);
  bitmap = std::move(resized);
}

// The graphic drawn again and again from the rectangle's top-left corner: one tile more than fits whole in
// each direction; the painter's clip cuts off the surplus.
// The image a painter on a widget draws into, when the picture may be written into it directly: a 32-bit
// image of the window's backing store, unshared, one device pixel per pixel, reached by a plain shift.
// Otherwise (a scaled screen, another kind of device) null.
QImage* BackingImage(QPainter& canvas, QPoint& shift) {
  QPaintEngine* engine = canvas.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied &&
      format != QImage::Format_ARGB32) {
    return nullptr;
  }
  const QTransform transform = canvas.deviceTransform();
  if (!image->isDetached() || image->devicePixelRatio() != 1.0 || transform.type() > QTransform::TxTranslate)
    return nullptr;
  shift = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
  if (transform.dx() != shift.x() || transform.dy() != shift.y()) return nullptr;
  return image;
}

void TileDraw(QPainter& canvas, const TRect& rect, const QImage& graphic) {
  if (graphic.isNull() || graphic.width() == 0 || graphic.height() == 0) return;
  const int rows = rect.Height() / graphic.height();
  const int columns = rect.Width() / graphic.width();
  for (int i = 0; i <= rows; ++i) {
    for (int j = 0; j <= columns; ++j) {
      canvas.drawImage(QPoint(rect.Left + graphic.width() * j, rect.Top + graphic.height() * i), graphic);
    }
  }
}

}  // namespace

TRect ProportionalRect(const TRect& S, const TRect& T) {
  const int32_t tw = T.Width(), th = T.Height(), sw = S.Width(), sh = S.Height();
  int32_t w = 0, h = 0;
  if (static_cast<double>(th) / sh > static_cast<double>(tw) / sw) {
    w = tw;
    h = MulDiv(sh, tw, sw);
  } else {
    w = MulDiv(sw, th, sh);
    h = th;
  }
  return TRect{0, 0, w, h}.Translated(T.Left + (tw - w) / 2, T.Top + (th - h) / 2);
}

// ---- Creation and destruction ----

TCustomVorlascreen::TCustomVorlascreen(QWidget* owner) : QWidget(owner) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the control paints every pixel itself
  resize(100, 100);
  picture_.OnChange = [this] { PictureChanged(this); };
  bgPicture_.OnChange = [this] { BgPictureChanged(); };
}

TCustomVorlascreen::~TCustomVorlascreen() {
  destroying_ = true;
  *alive_ = false;
  if (thread_) {
    thread_->requestInterruption();
    WaitForThread();
  }
}

// ---- Property setters: each acts only on a real change ----

void TCustomVorlascreen::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  if (value) AdjustClientSize();
}

void TCustomVorlascreen::SetBgMode(TBackgroundMode value) {
  if (bgMode_ == value) return;
  bgMode_ = value;
  if (bgPicture_.HasGraphic() && !painting_) InvalidateControl();
}

void TCustomVorlascreen::SetCenter(bool value) {
  if (center_ == value) return;
  center_ = value;
  if (picture_.HasGraphic()) CalcPictureRect();
  if (!screen_.IsEmpty() && !painting_) InvalidateControl();
}

void TCustomVorlascreen::SetStretch(bool value) {
  if (stretch_ == value) return;
  stretch_ = value;
  if (!screen_.IsEmpty() && !painting_) InvalidateControl();
}

void TCustomVorlascreen::SetStretchFine(bool value) {
  if (stretchFine_ == value) return;
  stretchFine_ = value;
  if (!screen_.IsEmpty() && !painting_) InvalidateControl();
}

void TCustomVorlascreen::SetStep(int value) {
  step_ = static_cast<uint16_t>(std::clamp(value, 1, 100));
}

void TCustomVorlascreen::SetColor(raster::TColor value) {
  if (color_ == value) return;
  color_ = value;
  InvalidateControl();
}

void TCustomVorlascreen::SetTransparentPaint(bool value) {
  if (transparentPaint_ == value) return;
  transparentPaint_ = value;
  // Where the control leaves pixels out, what lies behind it must have been painted.
  setAttribute(Qt::WA_OpaquePaintEvent, !value);
  InvalidateControl();
}

void TCustomVorlascreen::SetAlign(TAlign value) {
  if (align_ == value) return;
  align_ = value;
  if (!parentWidget()) return;
  if (value == TAlign::alClient) {
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
  } else {
    parentWidget()->removeEventFilter(this);
  }
}

bool TCustomVorlascreen::eventFilter(QObject* watched, QEvent* event) {
  if (align_ == TAlign::alClient && watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
  }
  return QWidget::eventFilter(watched, event);
}

void TCustomVorlascreen::SetManual(bool value) {
  if (manual_ == value) return;
  if (!busy_) {
    manual_ = value;
    progress_ = reverse_ ? 100 : 0;
    return;
  }
  if (value) {
    manual_ = true;  // the running loop ends after its current step; the transition stays paused
    return;
  }
  // A thread still winding down from the pause ends first, with the transition still paused.
  if (thread_) WaitForThread();
  manual_ = false;
  RunFrameLoop();
}

// ---- The transition ----

void TCustomVorlascreen::Execute() {
  if (busy_ || !picture_.HasGraphic()) return;
  busy_ = true;
  try {
    PrepareTransition();
    if (!manual_) RunFrameLoop();
  } catch (...) {
    snapshot_.reset();
    newPicture_.reset();
    hookPicture_.reset();
    busy_ = false;
    throw;
  }
}

void TCustomVorlascreen::PrepareTransition() {
  SyncPaintBuffer();
  ResizeKeeping(screen_, picture_.Bitmap().Size());
  CalcPictureRect();

  // The snapshot: what the control last painted where the new picture will appear, at the new size.
  snapshot_.emplace(screen_.Width(), screen_.Height());
  raster::FillRect(*snapshot_, snapshot_->Bounds(), color_);
  const TRect area =
      !stretch_ ? pictureRect_ : (stretchFine_ ? ProportionalRect(pictureRect_, ClientRect()) : ClientRect());
  if (!paintBuffer_.isNull() && !area.IsEmpty()) {
    // Only the part of the area that the buffer holds is taken; the copy keeps the whole area's scale.
    const QRect shown = ToQRect(area).intersected(paintBuffer_.rect());
    if (!shown.isEmpty()) {
      const TBitmap painted = BitmapFromImage(paintBuffer_.copy(shown));
      raster::StretchCopy(*snapshot_, snapshot_->Bounds(), painted,
                          area.Translated(-shown.left(), -shown.top()));
    }
  }
  newPicture_ = picture_.SharedBitmap();
  hookPicture_.reset();
  track_ = TFrameTrack();  // the screen holds the last transition's content
  SetProgress(reverse_ ? 100 : 0);
}

void TCustomVorlascreen::SetProgress(int value) {
  const auto v = static_cast<uint8_t>(std::clamp(value, 0, 100));
  if (!busy_ || v == progress_) return;
  if (v < progress_ && !painting_) InvalidateArea({0, 0, screen_.Width(), screen_.Height()});
  progress_ = v;
  DrawFrame();
  if (OnProgress && !destroying_) OnProgress(this);
}

void TCustomVorlascreen::DrawFrame() {
  if (!snapshot_ || !newPicture_) return;
  if (HasFrameHooks() && !hookPicture_) hookPicture_ = *newPicture_;
  const TBitmap& picture = hookPicture_ ? *hookPicture_ : *newPicture_;
  std::function<void()> beforeEffect;
  if (OnBeforeNewFrame) beforeEffect = [this] { OnBeforeNewFrame(this, *hookPicture_, screen_); };
  const auto drawn =
      DrawEffectFrame(screen_, *snapshot_, picture, style_, step_, progress_, beforeEffect, &track_);
  if (drawn == TFrameContent::NoEffect) {
    if (OnCustomDraw) {
      OnCustomDraw(this, *hookPicture_, screen_);
    } else {
      // No effect (Style 0, or an effect that is not available): the whole picture at once, which ends the
      // transition after this frame.
      raster::DrawBitmap(screen_, {0, 0}, picture);
      progress_ = 100;
    }
  }
  raster::TWrittenArea changed = track_.Changed;
  // The after-frame hook runs once the frame is invalidated and may change the screen anywhere.
  if (OnAfterNewFrame) changed.AddEverything();
  InvalidateRegion(changed.Within(picture.Bounds()));
  if (OnAfterNewFrame) {
    OnAfterNewFrame(this, *hookPicture_, screen_);
    track_.Written.AddEverything();
  }
  if (!painting_) RepaintPending();
}

int TCustomVorlascreen::NextStepValue() const {
  if (reverse_) return progress_ < step_ ? 0 : progress_ - step_;
  return progress_ + step_;
}

bool TCustomVorlascreen::AtEnd() const {
  return reverse_ ? progress_ == 0 : progress_ == 100;
}

void TCustomVorlascreen::DoStep() {
  // The step runs on the interface thread, also when the animation thread asks for it: a failure thrown
  // there never reaches the thread, so it is absorbed here. One failed frame does not end the transition.
  try {
    SetProgress(NextStepValue());
  } catch (const std::exception& error) {
    platform::LogAbsorbed("transition frame", error.what());
  } catch (...) {
    platform::LogAbsorbed("transition frame", "unknown failure");
  }
}

void TCustomVorlascreen::RunFrameLoop() {
  if (!threaded_) {
    RunInPlaceLoop();
    return;
  }
  auto* thread = new TAnimateThread(this);
  thread_ = thread;
  connect(thread, &QThread::finished, this, [this, thread] {
    // A notification from a thread that has already been replaced concerns no running transition.
    if (thread_ == thread) CompleteTransition();
  });
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start(ToQtPriority(threadPriority_));
}

void TCustomVorlascreen::RunInPlaceLoop() {
  const std::shared_ptr<bool> alive = alive_;
  do {
    const uint32_t t0 = platform::TickCount();
    DoStep();
    while (!AtEnd()) {
      QCoreApplication::processEvents();
      // The events may have destroyed the control.
      if (!*alive) return;
      if (platform::TickCount() - t0 > delay_ || !busy_ || manual_ || stopping_) break;
      QThread::msleep(1);
    }
  } while (!AtEnd() && busy_ && !manual_ && !stopping_);
  if (AtEnd() && busy_) CompleteTransition();
}

void TCustomVorlascreen::CompleteTransition() {
  thread_ = nullptr;
  if (!stopping_ && manual_) return;  // paused: Busy and the bitmaps stay for setting Progress by hand
  busy_ = false;
  snapshot_.reset();
  newPicture_.reset();
  hookPicture_.reset();
  if (OnComplete && !destroying_ && !stopping_) OnComplete(this);
}

void TCustomVorlascreen::Stop() {
  if (!busy_ || stopping_) return;
  stopping_ = true;
  if (thread_) {
    thread_->requestInterruption();
    WaitForThread();
  } else {
    CompleteTransition();
  }
  stopping_ = false;
}

// Waits for the animation thread to end while serving its calls to this thread (its pending step and its
// end notification): a plain blocking wait would deadlock with a thread waiting for its step.
void TCustomVorlascreen::WaitForThread() {
  const QPointer<TAnimateThread> thread = thread_;
  while (thread && !thread->wait(QDeadlineTimer(5))) {
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  }
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  if (thread_ == thread) thread_ = nullptr;
}

void TCustomVorlascreen::Clear() {
  if (busy_ || screen_.IsEmpty()) return;
  SyncPaintBuffer();
  screen_ = TBitmap();
  InvalidateControl();
}

// ---- Geometry and invalidation ----

void TCustomVorlascreen::CalcPictureRect() {
  if (screen_.IsEmpty()) return;
  SyncPaintBuffer();
  pictureRect_ = {0, 0, screen_.Width(), screen_.Height()};
  if (center_)
    pictureRect_ =
        pictureRect_.Translated((width() - screen_.Width()) / 2, (height() - screen_.Height()) / 2);
}

TRect TCustomVorlascreen::StretchTarget() const {
  return stretchFine_ ? ProportionalRect(pictureRect_, ClientRect()) : ClientRect();
}

void TCustomVorlascreen::InvalidateArea(TRect A) {
  if (stretch_) {
    const TRect T = StretchTarget();
    const int32_t pw = pictureRect_.Width(), ph = pictureRect_.Height();
    A = {T.Left + MulDiv(A.Left, T.Width(), pw), T.Top + MulDiv(A.Top, T.Height(), ph),
         T.Left + MulDiv(A.Right, T.Width(), pw), T.Top + MulDiv(A.Bottom, T.Height(), ph)};
  } else {
    if (center_) A = A.Translated(pictureRect_.Left, pictureRect_.Top);
    A = {std::clamp(A.Left, pictureRect_.Left, pictureRect_.Right),
         std::clamp(A.Top, pictureRect_.Top, pictureRect_.Bottom),
         std::clamp(A.Right, pictureRect_.Left, pictureRect_.Right),
         std::clamp(A.Bottom, pictureRect_.Top, pictureRect_.Bottom)};
  }
  if (destroying_ || A.IsEmpty()) return;
  pending_ += ToQRect(A);
  update(ToQRect(A));
}

void TCustomVorlascreen::InvalidateRegion(const raster::TRegion& area) {
  const std::vector<TRect> pieces = area.Rects();
  // A region of many small pieces is invalidated by its extents: one large paint costs less than
  // thousands of small ones.
  if (pieces.size() > kMaxPaintPieces) {
    InvalidateArea(area.Extents());
    return;
  }
  for (const TRect& piece : pieces) InvalidateArea(piece);
}

void TCustomVorlascreen::InvalidateControl() {
  if (destroying_) return;
  update();
}

void TCustomVorlascreen::RepaintPending() {
  if (destroying_ || pending_.isEmpty()) return;
  const QRegion region = pending_;
  pending_ = QRegion();
  if (isVisible()) repaint(region);
}

// ---- Painting ----

void TCustomVorlascreen::paintEvent(QPaintEvent* event) {
  if (painting_ || QThread::currentThread() != thread()) return;
  painting_ = true;
  try {
    // Only the changed pieces are converted and painted, each as its own rectangle.
    const QRegion& region = event->region();
    if (static_cast<std::size_t>(region.rectCount()) > kMaxPaintPieces) {
      Paint(region.boundingRect());
    } else {
      for (const QRect& piece : region) Paint(piece);
    }
  } catch (...) {
    // absorbed: a failed paint leaves the old content on the screen
  }
  painting_ = false;
}

void TCustomVorlascreen::Paint(const QRect& area) {
  QRect compose = area;
  if (paintBuffer_.size() != size()) {
    paintBuffer_ = QImage(size(), QImage::Format_RGB32);
    staleBuffer_ = QRegion();
    compose = rect();
  }
  // An unscaled picture is copied into the buffer directly; the background is composed only around it.
  const bool direct = !screen_.IsEmpty() && !stretch_;
  const QRect picture =
      direct
          ? QRect(pictureRect_.Left, pictureRect_.Top, screen_.Width(), screen_.Height()).intersected(compose)
          : QRect();
  {
    QPainter buffer(&paintBuffer_);
    const QRegion around = QRegion(compose) - picture;
    if (!around.isEmpty()) {
      buffer.setClipRegion(around);
      buffer.fillRect(rect(), ToQColor(color_));
      if (bgPicture_.HasGraphic()) DrawBackground(buffer);
      if (!screen_.IsEmpty() && stretch_) buffer.drawImage(ToQRect(StretchTarget()), ImageView(screen_));
    }
  }
  QPainter canvas(this);
  const QPoint origin(pictureRect_.Left, pictureRect_.Top);
  QPoint shift;
  QImage* backing = transparentPaint_ || picture.isEmpty() ? nullptr : BackingImage(canvas, shift);
  if (backing != nullptr && backing->rect().contains(picture.translated(shift))) {
    // The picture's pixels go straight into the window's image, converted once; only what lies around
    // the picture comes from the buffer.
    CopyIntoXrgb(screen_, origin + shift, *backing, picture.translated(shift));
    staleBuffer_ += picture;
    for (const QRect& piece : QRegion(compose) - picture)
      canvas.drawImage(piece.topLeft(), paintBuffer_, piece);
    return;
  }
  if (!picture.isEmpty()) {
    CopyIntoXrgb(screen_, origin, paintBuffer_, picture);
    staleBuffer_ -= picture;
  }
  if (transparentPaint_) {
    // Pixels of the transparent colour are left out, so that what lies behind the control shows there.
    QImage masked = paintBuffer_.copy(compose).convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = ToQColor(TransparentColor).rgb();
    for (int y = 0; y < masked.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(masked.scanLine(y));
      for (int x = 0; x < masked.width(); ++x) {
        if ((row[x] | 0xFF000000u) == transparent) row[x] = 0;
      }
    }
    canvas.drawImage(compose.topLeft(), masked);
  } else {
    canvas.drawImage(compose.topLeft(), paintBuffer_, compose);
  }
}

const QImage& TCustomVorlascreen::PaintBuffer() const {
  SyncPaintBuffer();
  return paintBuffer_;
}

void TCustomVorlascreen::SyncPaintBuffer() const {
  if (staleBuffer_.isEmpty()) return;
  // The picture as it stands where the buffer was left behind.
  const QRect picture(pictureRect_.Left, pictureRect_.Top, screen_.Width(), screen_.Height());
  const QRegion stale = staleBuffer_ & picture & paintBuffer_.rect();
  staleBuffer_ = QRegion();
  for (const QRect& piece : stale)
    CopyIntoXrgb(screen_, QPoint(pictureRect_.Left, pictureRect_.Top), paintBuffer_, piece);
}

void TCustomVorlascreen::DrawBackground(QPainter& buffer) {
  const QImage background = ImageView(bgPicture_.Bitmap());
  switch (bgMode_) {
    case TBackgroundMode::bmTiled:
      TileDraw(buffer, ClientRect(), background);
      break;
    case TBackgroundMode::bmStretched:
      buffer.drawImage(rect(), background);
      break;
    case TBackgroundMode::bmCentered:
      buffer.drawImage(QPoint((width() - background.width()) / 2, (height() - background.height()) / 2),
                       background);
      break;
    case TBackgroundMode::bmNone:
      break;
  }
}

void TCustomVorlascreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (picture_.HasGraphic()) CalcPictureRect();
  if (!screen_.IsEmpty() && !painting_) InvalidateControl();
}

void TCustomVorlascreen::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TCustomVorlascreen::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave(this);
}

// ---- Change handlers ----

void TCustomVorlascreen::PictureChanged(TCustomVorlascreen*) {
  if (destroying_) return;
  if (picture_.HasGraphic() && autoSize_) AdjustClientSize();
  if (OnChange) OnChange(this);
}

void TCustomVorlascreen::BgPictureChanged() {
  if (bgMode_ != TBackgroundMode::bmNone && !painting_) InvalidateControl();
}

void TCustomVorlascreen::AdjustClientSize() {
  if (picture_.HasGraphic() && align_ == TAlign::alNone) resize(picture_.Width(), picture_.Height());
}

}  // namespace imagesaver::transition
