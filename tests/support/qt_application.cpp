// Test support: the shared QApplication and event-loop helpers.
#include "support/qt_application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>

namespace imagesaver::test {

void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  // Overwrite flag 0 keeps a platform that the caller has already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // These are static because QApplication keeps references to argc and argv for its whole life;
  // the function-local static is constructed only once.
  static int argc = 1;
  static char name[] = "imagesaver_tests";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
}

bool ProcessEventsUntil(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    // Each round processes up to 5 ms of events and then sleeps 2 ms. The timeout is checked only
    // after the condition fails.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

void ProcessEventsFor(int milliseconds) {
  // A condition that never holds runs the loop until the timeout.
  ProcessEventsUntil([] { return false; }, milliseconds);
}

}  // namespace imagesaver::test
