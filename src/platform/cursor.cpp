// The cursor display count.
#include "platform/cursor.h"

namespace imagesaver::platform {
namespace {

struct CursorState {
  int count = 0;
  std::function<void(bool)> handler;
};

CursorState& State() {
  static CursorState state;
  return state;
}

}  // namespace

// Calls the handler only when the count crosses 0: from 0, a hide gives -1 and calls
// handler(false), and a second hide to -2 calls nothing.
int ShowCursor(bool show) {
  auto& state = State();
  const bool wasVisible = state.count >= 0;
  state.count += show ? 1 : -1;
  const bool visible = state.count >= 0;
  if (visible != wasVisible && state.handler) state.handler(visible);
  return state.count;
}

int CursorDisplayCount() {
  return State().count;
}

void SetCursorVisibilityHandler(std::function<void(bool)> handler) {
  State().handler = std::move(handler);
}

}  // namespace imagesaver::platform
