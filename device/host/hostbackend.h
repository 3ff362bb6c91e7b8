// The two ways of presenting the emulated adapter, behind host.cpp: a window
// (host_sdl.cpp) or none at all (host_none.cpp). A backend calls nothing of the
// host above it: window events go into the key buffer, closing the window is
// progend, a display gone is displaylost, and the speed hotkeys reach the host
// through the setpace it is given.
#pragma once
#include <memory>
#include <string>

class hostbackend {
 public:
  virtual ~hostbackend() = default;
  virtual bool windowed() const = 0;
  virtual void present() = 0;            // show the visible page / text cells now
  virtual void pump(int waitms) = 0;     // events into the key buffer, waiting up to waitms for one
  virtual void retitle(int pace) = 0;   // the pace is now so many states a second (0 unthrottled)
  // Texts for listening (device/host/speech.h), by kind; only a web page speaks.
  virtual bool speaks() const { return false; }
  // The text log takes the texts drawn at (x, y) (a page follows a few places).
  virtual bool logstext(int /*x*/, int /*y*/) const { return true; }
  virtual void say(int /*kind*/, const std::string& /*utf8*/) {}
};

bool windowsystem();  // there is a display to open a window on (a web page always has one)
// Null if no window opens, why saying what refused it; setpace asks the host
// for a new pace.
std::unique_ptr<hostbackend> windowbackend(const std::string& program, void (*setpace)(int pace),
                                           std::string& why);
std::unique_ptr<hostbackend> headlessbackend();
std::string programname();  // the executable's name, e.g. "minsurf"

// The window systems beneath the SDL window (host_x11.cpp, host_wayland.cpp);
// a display that goes away is displaylost.
struct SDL_Window;
void x11watch();                          // a broken X connection is displaylost
bool x11managed(SDL_Window* window);      // a window manager runs on the window's X screen
bool waylandbroken(SDL_Window* window);   // its Wayland connection has failed
// What answers at DISPLAY's X server: nothing (no server), a connection closed
// unanswered (it resets), no answer yet, a client let in (held open in held),
// or authorization asked for.
enum class x11door { none, closed, busy, open, locked };
x11door x11knock(int& held);
