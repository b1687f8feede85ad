// Test support: one application object for tests that need Qt's event loop, and a loop that runs until a
// condition holds.
#pragma once

#include <functional>

namespace imagesaver::test {

// Creates the process's QApplication on the offscreen platform unless one exists.
void EnsureQtApplication();
// Processes events until the condition holds or the time is up; true when it holds.
bool ProcessEventsUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
// Processes events for a while.
void ProcessEventsFor(int milliseconds);

}  // namespace imagesaver::test
