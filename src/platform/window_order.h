// Window order on the X display: which window has the focus now, and giving it back later.
#pragma once

#include <cstdint>
#include <optional>

#include "raster/geometry.h"

namespace imagesaver::platform {

// An X11 window id; 0 is no window.
using WindowHandle = uint32_t;

// The window the desktop reports as active (_NET_ACTIVE_WINDOW, else the input focus); 0 without a display.
WindowHandle ForegroundWindow();

// Asks the window manager to activate the window again; ignored without a display or for window 0.
void SetForegroundWindow(WindowHandle window);

// Keeps the window above all others (or lets it go back among them), without moving, sizing or
// activating it: the window manager's "above" state, and a raise when it is put on top.
void SetTopmost(WindowHandle window, bool on);

// The window's rectangle on the screen; nothing when the window does not exist (or there is no display).
std::optional<raster::TRect> WindowRect(WindowHandle window);

// True when the X display that $DISPLAY names accepts a connection.
bool DisplayReachable();

}  // namespace imagesaver::platform
