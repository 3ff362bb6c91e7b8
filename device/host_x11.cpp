// The X connection beneath the SDL window. SDL gives no notice when it breaks
// (the X server ended, the session closed): Xlib calls its I/O-error handler,
// whose default leaves with exit(1), and the exit handlers then tear the window
// down through the dead connection, where Xlib waits for ever. Ours never
// returns: the program ends without touching X again.
#include <X11/Xlib.h>

#include "device/ends.h"
#include "device/hostbackend.h"

static int onioerror(Display*) { displaylost(); }

void x11watch() { XSetIOErrorHandler(onioerror); }
