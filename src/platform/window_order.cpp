// Window order through Xlib: the active window is read and requested through the EWMH protocol. One
// connection to the display serves every call for the life of the program (the preview asks for its
// parent's rectangle several times a second).
#include "platform/window_order.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <mutex>

namespace imagesaver::platform {
namespace {

// The program's own Xlib connection. X errors on it (a window that has gone away meanwhile) must not end
// the program: they are ignored; errors on any other Xlib connection go to the handler that was there before.
class TXConnection {
 public:
  static TXConnection& Instance() {
    static TXConnection connection;
    return connection;
  }

  // Runs `work` with the display under the connection's lock; returns `fallback` without a display.
  template <typename Work, typename Result>
  Result With(Work&& work, Result fallback) {
    std::lock_guard lock(mutex_);
    if (display_ == nullptr) return fallback;
    Result result = work(display_);
    XSync(display_, False);
    return result;
  }

 private:
  TXConnection() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;  // absorbed: no display, so no window order to keep
    ownDisplay_ = display_;
    previousHandler_ = XSetErrorHandler(HandleError);
  }
  // The connection is not closed at exit: the process's end closes it, and closing it by hand after the
  // server went away first would end the program through Xlib's fatal-error path.
  ~TXConnection() = default;

  static int HandleError(Display* display, XErrorEvent* event) {
    if (display == ownDisplay_ || previousHandler_ == nullptr) return 0;
    return previousHandler_(display, event);
  }

  std::mutex mutex_;
  Display* display_ = nullptr;
  static inline Display* ownDisplay_ = nullptr;
  static inline XErrorHandler previousHandler_ = nullptr;
};

void SendRootMessage(Display* display, Window window, Atom type, long l0, long l1, long l3) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[3] = l3;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
}

}  // namespace

WindowHandle ForegroundWindow() {
  return TXConnection::Instance().With(
      [](Display* display) {
        WindowHandle result = 0;
        const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
        if (active != None) {
          Atom type = None;
          int format = 0;
          unsigned long count = 0, remaining = 0;
          unsigned char* data = nullptr;
          if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW, &type,
                                 &format, &count, &remaining, &data) == Success &&
              data) {
            if (type == XA_WINDOW && format == 32 && count == 1)
              result = static_cast<WindowHandle>(*reinterpret_cast<Window*>(data));
            XFree(data);
          }
        }
        if (result == 0) {
          Window focus = None;
          int revert = 0;
          XGetInputFocus(display, &focus, &revert);
          if (focus != None && focus != PointerRoot) result = static_cast<WindowHandle>(focus);
        }
        return result;
      },
      WindowHandle{0});
}

void SetForegroundWindow(WindowHandle window) {
  if (window == 0) return;
  TXConnection::Instance().With(
      [window](Display* display) {
        // Source 2: a pager or tool acting for the user.
        SendRootMessage(display, window, XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 2, CurrentTime,
                        0);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        return true;
      },
      false);
}

void SetTopmost(WindowHandle window, bool on) {
  if (window == 0) return;
  TXConnection::Instance().With(
      [window, on](Display* display) {
        // Add (1) or remove (0) the "above" state; source 2 as above.
        SendRootMessage(display, window, XInternAtom(display, "_NET_WM_STATE", False), on ? 1 : 0,
                        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False)), 2);
        if (on) XRaiseWindow(display, window);
        return true;
      },
      false);
}

std::optional<raster::TRect> WindowRect(WindowHandle window) {
  if (window == 0) return std::nullopt;
  return TXConnection::Instance().With(
      [window](Display* display) -> std::optional<raster::TRect> {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
        int x = 0, y = 0;
        Window child = None;
        XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
        return raster::TRect::FromSize(x, y, attributes.width, attributes.height);
      },
      std::optional<raster::TRect>{});
}

bool DisplayReachable() {
  return TXConnection::Instance().With([](Display*) { return true; }, false);
}

}  // namespace imagesaver::platform
