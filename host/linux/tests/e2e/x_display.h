// What the end-to-end test asks of the X server itself, through Xlib: the picture of a window, and the
// close request a window manager sends.
#pragma once

#include <QImage>

namespace x_display {

// The window's current contents (its child windows included), or a null image when it cannot be read.
QImage windowImage(unsigned long window);

// Sends the window the WM_PROTOCOLS message WM_DELETE_WINDOW, as a window manager does when the user
// closes it. False when the display cannot be opened.
bool requestClose(unsigned long window);

}  // namespace x_display
