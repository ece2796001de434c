// A top-level window that is DPI aware, follows the app theme in its title bar and holds one child window
// over its whole client area. Subclasses fill in the content.
#pragma once

#include <windows.h>

#include <string>

class Win32Window {
 public:
  struct Point {
    unsigned int x;
    unsigned int y;
  };
  struct Size {
    unsigned int width;
    unsigned int height;
  };

  Win32Window();
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the window hidden, at an origin and size given in 96-DPI units and scaled by the DPI of the
  // monitor nearest the origin. True when the window exists and CompleteCreation succeeded.
  bool CreateHostWindow(const std::wstring& title, const Point& origin, const Size& size);
  // True when the window was visible before.
  bool ShowHostWindow();
  // Releases the content and destroys the window; the class is unregistered once no window object is left.
  void DestroyHostWindow();
  // Makes the child this window's content: parented, over the whole client area, with the keyboard focus.
  void SetContentWindow(HWND content);
  RECT ClientAreaRect() const;
  // Destroying the window then posts the quit message.
  void SetQuitWhenClosed(bool quit_when_closed);

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

 protected:
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Runs at the end of a successful creation.
  virtual bool CompleteCreation();
  // Runs whenever the window is destroyed and at the start of every creation.
  virtual void ReleaseContent();

 private:
  bool quitWhenClosed = false;
  HWND windowHandle = nullptr;
  HWND contentWindow = nullptr;
};

// Gives the window a dark title bar when the user's apps use the dark theme, a light one when they use the
// light theme, and leaves it alone when the setting is missing.
void ApplyTitleBarTheme(HWND window);

// The desktop window manager's attribute setter that ApplyTitleBarTheme calls (DwmSetWindowAttribute);
// tests replace it to see what is asked for.
using WindowAttributeSetter = HRESULT(WINAPI*)(HWND window, DWORD attribute, LPCVOID value, DWORD value_size);
extern WindowAttributeSetter SetWindowAttribute;
