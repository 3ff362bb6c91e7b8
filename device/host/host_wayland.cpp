// The Wayland connection beneath the SDL window. When the compositor goes away,
// SDL finds its event dispatch failing and posts a quit event, as if the window
// had been closed; the display's error tells the two apart. Nothing is asked
// of the dead connection: the error is the library's own record.
#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include "device/host/hostbackend.h"

bool waylandbroken(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
  return info.info.wl.display && wl_display_get_error(info.info.wl.display) != 0;
}
