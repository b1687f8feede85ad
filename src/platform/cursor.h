// The cursor display count: each hide takes it one step down, each show one step up, and the cursor is
// visible while the count is 0 or more. The user-interface layer supplies how the cursor is hidden.
#pragma once

#include <functional>

namespace imagesaver::platform {

// Moves the count one step up (show) or down (hide) and returns the new count.
int ShowCursor(bool show);
int CursorDisplayCount();
// Called with false when the count falls below 0 and with true when it returns to 0.
void SetCursorVisibilityHandler(std::function<void(bool visible)> handler);

}  // namespace imagesaver::platform
