// What a test that draws waits for before it reads or taps a screen: a page's transition ended, a popup
// shown or gone, the picture come to rest. It waits for these instead of sleeping for as long as the
// animations last on a fast machine.
#pragma once

#include <QImage>

class QQuickItem;
class QQuickWindow;

// Whether a navigator (a StackView) below the root still runs a push or pop transition.
bool navigatorBusy(QQuickItem* root);

// Whether a popup (a dialog, a drop-down's list, a menu) shows in the window, while it enters and leaves
// too: the window's overlay holds their items, and a modal one's dimmer, as long as they show.
bool popupShown(QQuickWindow* window);

// Whether a popup below the root is fully open: shown, its enter transition ended and no exit begun.
bool popupOpened(QObject* root);

struct StillPicture {
  QImage image;        // the last picture grabbed
  bool still = false;  // false when the window still moved at the timeout (a busy indicator never rests)
};

// Waits for the window's navigators to end their transitions, then grabs the window until two pictures
// 100 ms apart are the same, for at most `timeoutMs` in all: colour animations and flicks have ended too
// (a text cursor's blink leaves time for that).
StillPicture waitForStillPicture(QQuickWindow* window, int timeoutMs = 5000);
