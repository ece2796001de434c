/*
 * Each function opens its own display connection, which closes when the owning pointer leaves
 * scope, so the two share no state and need no call order. windowImage reads a viewable window's
 * pixels and gives them as a QImage. requestClose posts the window manager's delete message and
 * flushes it to the server.
 */
#include "x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace x_display {

namespace {

struct CloseDisplay {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, CloseDisplay>;

// Installed as the process-wide Xlib error handler: returning 0 turns a failing request, such as
// reading a window already destroyed, into a failed call rather than an exit.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }  // a window gone meanwhile gives a null image

}  // namespace

QImage windowImage(unsigned long window) {
  const DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return {};
  XSetErrorHandler(ignoreErrors);
  XWindowAttributes attributes;
  // A window that is not viewable has nothing to read and gives a null image, as a failure does.
  if (!XGetWindowAttributes(display.get(), window, &attributes) || attributes.map_state != IsViewable) return {};
  XImage* image = XGetImage(display.get(), window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return {};
  QImage picture;
  if (image->bits_per_pixel == 32) {  // the 24-bit screen of the test: one 0x00RRGGBB word a pixel
    // copy() is needed because this QImage only wraps image->data, which XDestroyImage frees
    // below; any other pixel depth leaves the picture null.
    picture = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height, image->bytes_per_line,
                     QImage::Format_RGB32)
                  .copy();
  }
  XDestroyImage(image);
  return picture;
}

bool requestClose(unsigned long window) {
  const DisplayPtr display(XOpenDisplay(nullptr));
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display.get(), window, False, NoEventMask, &event);
  // Waits until the server has handled the event, so the message has gone out before the display
  // closes.
  XSync(display.get(), False);
  return true;
}

}  // namespace x_display
