// The X connection beneath the SDL window. SDL gives no notice when it breaks
// (the X server ended, the session closed): Xlib calls its I/O-error handler,
// whose default leaves with exit(1), and the exit handlers then tear the window
// down through the dead connection, where Xlib waits for ever. Ours never
// returns: the program ends without touching X again.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "device/system/ends.h"
#include "device/host/hostbackend.h"

static int onioerror(Display*) { displaylost(); }

void x11watch() { XSetIOErrorHandler(onioerror); }

// A window manager names itself on the root window (_NET_SUPPORTING_WM_CHECK).
bool x11managed(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* d = info.info.x11.display;
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool named = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                  &after, &data) == Success &&
               data && count == 1;
  if (data) XFree(data);
  return named;
}
