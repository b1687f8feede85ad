// Window order through Xlib: the active window is read and requested through the EWMH protocol.
#include "platform/window_order.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace imagesaver::platform {
namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// A window that has gone away meanwhile raises an X error; it must not end the program.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

WindowHandle ForegroundWindow() {
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return 0;  // absorbed: no display, no foreground window
  const Atom active = XInternAtom(display.get(), "_NET_ACTIVE_WINDOW", True);
  WindowHandle result = 0;
  if (active != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), active, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &remaining, &data) == Success &&
        data) {
      if (type == XA_WINDOW && format == 32 && count == 1)
        result = static_cast<WindowHandle>(*reinterpret_cast<Window*>(data));
      XFree(data);
    }
  }
  if (result == 0) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display.get(), &focus, &revert);
    if (focus != None && focus != PointerRoot) result = static_cast<WindowHandle>(focus);
  }
  return result;
}

void SetForegroundWindow(WindowHandle window) {
  if (window == 0) return;
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return;
  const auto previousHandler = XSetErrorHandler(IgnoreXError);
  const Atom active = XInternAtom(display.get(), "_NET_ACTIVE_WINDOW", False);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = active;
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // source: a pager or tool acting for the user
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSetInputFocus(display.get(), window, RevertToParent, CurrentTime);
  XSync(display.get(), False);
  XSetErrorHandler(previousHandler);
}

void SetTopmost(WindowHandle window, bool on) {
  if (window == 0) return;
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return;
  const auto previousHandler = XSetErrorHandler(IgnoreXError);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // add or remove
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display.get(), "_NET_WM_STATE_ABOVE", False));
  event.xclient.data.l[3] = 2;
  XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  if (on) XRaiseWindow(display.get(), window);
  XSync(display.get(), False);
  XSetErrorHandler(previousHandler);
}

std::optional<TWindowRect> WindowRect(WindowHandle window) {
  if (window == 0) return std::nullopt;
  DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return std::nullopt;
  const auto previousHandler = XSetErrorHandler(IgnoreXError);
  XWindowAttributes attributes{};
  std::optional<TWindowRect> rect;
  if (XGetWindowAttributes(display.get(), window, &attributes)) {
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display.get(), window, attributes.root, 0, 0, &x, &y, &child);
    rect = TWindowRect{x, y, attributes.width, attributes.height};
  }
  XSync(display.get(), False);
  XSetErrorHandler(previousHandler);
  return rect;
}

bool DisplayReachable() {
  return DisplayPtr(XOpenDisplay(nullptr)) != nullptr;
}

}  // namespace imagesaver::platform
