// The X connection beneath the SDL window. SDL gives no notice when it breaks
// (the X server ended, the session closed): Xlib calls its I/O-error handler,
// whose default leaves with exit(1), and the exit handlers then tear the window
// down through the dead connection, where Xlib waits for ever. Ours never
// returns: the program ends without touching X again.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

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

// A socket to DISPLAY's X server, connected or -1: "[host]:N[.S]" with no host
// or "unix" is the local socket of display N (Linux's abstract name first, as
// Xlib tries it), a host its TCP port 6000 + N; a path before the colon is the
// socket itself.
static int x11socket() {
  const char* d = std::getenv("DISPLAY");
  if (!d || !*d) return -1;
  std::string name = d;
  if (auto slash = name.find('/'); slash != std::string::npos && name[0] != '/') name.erase(0, slash + 1);
  auto colon = name.rfind(':');
  if (colon == std::string::npos) return -1;
  std::string host = name.substr(0, colon), number = name.substr(colon + 1);
  if (!host.empty() && host.back() == ':') return -1;  // DECnet "host::N"
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 5) return -1;
  const int n = std::atoi(number.c_str());
  if (host.empty() || host == "unix" || host[0] == '/') {
    std::string path = host.empty() || host == "unix" ? "/tmp/.X11-unix/X" + number : host;
    for (bool abstract : {true, false}) {
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      if (path.size() + 1 >= sizeof a.sun_path) return -1;
      std::memcpy(a.sun_path + (abstract ? 1 : 0), path.data(), path.size());
      socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
      int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return -1;
      if (connect(fd, reinterpret_cast<sockaddr*>(&a), len) == 0) return fd;
      close(fd);
    }
    return -1;
  }
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  addrinfo hints{}, *found = nullptr;
  hints.ai_socktype = SOCK_STREAM;
  if (getaddrinfo(host.c_str(), std::to_string(6000 + n).c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) close(fd), fd = -1;
  }
  freeaddrinfo(found);
  return fd;
}

// An X server resets when its last client leaves, and closes the connections
// that come during the reset before any answer. The door of DISPLAY's server
// after a refused connection: a connection setup with no authorization, its
// answer read. A server that lets it in is held by it (held, closed by the
// caller): it cannot reset while the window's own connection is made.
x11door x11knock(int& held) {
  held = -1;
  int fd = x11socket();
  if (fd < 0) return x11door::none;
  const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (send(fd, setup, sizeof setup, MSG_NOSIGNAL) != ssize_t(sizeof setup)) {
    close(fd);
    return x11door::closed;
  }
  pollfd p{fd, POLLIN, 0};
  unsigned char status = 0;
  x11door door = x11door::closed;
  if (poll(&p, 1, 250) <= 0)
    door = x11door::busy;  // no answer yet: there, but slow
  else if (recv(fd, &status, 1, 0) == 1)
    door = status == 1 ? x11door::open : x11door::locked;
  if (door == x11door::open) {
    held = fd;
  } else {
    close(fd);
  }
  return door;
}
