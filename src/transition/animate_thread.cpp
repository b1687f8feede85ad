// The animation thread: times the frames and has each step run on the user-interface thread.
#include "transition/animate_thread.h"

#include "platform/tick_count.h"
#include "transition/vorlascreen.h"

namespace imagesaver::transition {

TAnimateThread::TAnimateThread(TCustomVorlascreen* control) : Control(control) {}

void TAnimateThread::run() {
  // The flags read here are written only by the user-interface thread; each is a single atomic field.
  while (!isInterruptionRequested() && !Control->manual_ && !Control->stopping_) {
    const uint32_t t0 = platform::TickCount();
    // DoStep absorbs its own failures: they are thrown on the interface thread, never on this one.
    QMetaObject::invokeMethod(Control, &TCustomVorlascreen::DoStep, Qt::BlockingQueuedConnection);
    const uint32_t elapsed = platform::TickCount() - t0;
    if (Control->AtEnd()) {
      requestInterruption();
    } else if (elapsed < Control->delay_) {
      msleep(Control->delay_ - elapsed);
    }
  }
}

}  // namespace imagesaver::transition
