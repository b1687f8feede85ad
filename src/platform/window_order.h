// Window order on the X display: which window has the focus now, and giving it back later.
#pragma once

#include <cstdint>

namespace imagesaver::platform {

// An X11 window id; 0 is no window.
using WindowHandle = uint32_t;

// The window the desktop reports as active (_NET_ACTIVE_WINDOW, else the input focus); 0 without a display.
WindowHandle ForegroundWindow();

// Asks the window manager to activate the window again; ignored without a display or for window 0.
void SetForegroundWindow(WindowHandle window);

}  // namespace imagesaver::platform
