// The window host: an SDL2 window showing the emulated monitor. Every mode fills a
// 4:3 picture as on monitors of its time (640x350 and 640x200 stretched
// vertically, 640x480 square), letterboxed, scaled sharply to any size
// (framescale). Window events become key texts; a few hotkeys belong to the
// window itself.
#include <SDL.h>

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include <vector>

#include "device/screen/cp866.h"
#include "device/system/ends.h"
#include "device/screen/frame.h"
#include "device/host/controls.h"
#include "device/host/hostbackend.h"
#include "device/keys/keybuffer.h"
#include "device/keys/keycodes.h"
#include "device/capture/png.h"
#include "device/capture/recording.h"
#include "device/sound/soundqueue.h"
#include "device/system/options.h"
#include "device/system/settings.h"

std::string programname() { return program_invocation_short_name; }

// Whether a comma-separated list of SDL video drivers names driver.
static bool listed(const std::string& list, const char* driver) {
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    if (strcasecmp(list.substr(at, comma - at).c_str(), driver) == 0) return true;
    at = comma + 1;
  }
  return false;
}

// A video driver that shows a window: X11 or Wayland, or whichever one
// SDL_VIDEODRIVER names. SDL falls back by itself on `offscreen` or `dummy`
// when no display answers, and a window there is seen by no one.
static bool showswindow(const char* driver) {
  if (!driver) return false;
  if (strcasecmp(driver, "x11") == 0 || strcasecmp(driver, "wayland") == 0) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && listed(asked, driver);
}

// SDL's video started, with a second chance when X refused it: an X server
// that has just lost its last client resets and closes the connections that
// come meanwhile, unanswered. While DISPLAY's server is there, the start is
// tried again for about half a second, the server held by a connection of our
// own where it lets one in; a server that asks for authorization gets one try
// more, a display with no server none. SDL's reason in why when it fails.
static bool startvideo(const std::string& drivers, std::string& why) {
  using clock = std::chrono::steady_clock;
  const auto until = clock::now() + std::chrono::milliseconds(500);
  int held = -1;
  bool ok = false;
  for (int tries = 1;; ++tries) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      ok = true;
      break;
    }
    why = SDL_GetError();
    if (!listed(drivers, "x11") || clock::now() >= until) break;
    if (held < 0) {
      x11door door = x11knock(held);
      if (door == x11door::none || (door == x11door::locked && tries > 1)) break;
    }
    SDL_Delay(20);
  }
  if (held >= 0) close(held);
  return ok;
}

// Key text of a key that gives no character by text input ("" for none).
static std::string keytext(const SDL_Keysym& k) {
  bool ctrl = k.mod & KMOD_CTRL, shift = k.mod & KMOD_SHIFT, alt = k.mod & KMOD_ALT;
  bool numlock = k.mod & KMOD_NUM;
  SDL_Keycode s = k.sym;
  if (s >= SDLK_F1 && s <= SDLK_F10) {
    int f = int(s - SDLK_F1);
    return scan((alt ? scanaltf1 : ctrl ? scanctrlf1 : shift ? scanshiftf1 : scanf1) + f);
  }
  if (ctrl && !alt && s >= SDLK_a && s <= SDLK_z) return std::string(1, char(s - SDLK_a + 1));
  if (!numlock) switch (s) {
      case SDLK_KP_7: return scan(scanhome);
      case SDLK_KP_8: return scan(scanup);
      case SDLK_KP_9: return scan(scanpgup);
      case SDLK_KP_4: return scan(scanleft);
      case SDLK_KP_6: return scan(scanright);
      case SDLK_KP_1: return scan(scanend);
      case SDLK_KP_2: return scan(scandown);
      case SDLK_KP_3: return scan(scanpgdn);
      case SDLK_KP_0: return scan(scanins);
      case SDLK_KP_PERIOD: return scan(scandel);
      default: break;
    }
  switch (s) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return std::string(1, keyenter);
    case SDLK_ESCAPE: return std::string(1, keyesc);
    case SDLK_BACKSPACE: return std::string(1, keybackspace);
    case SDLK_TAB: return shift ? scan(scanshifttab) : std::string(1, keytab);
    case SDLK_F11: return scan(scanf11);
    case SDLK_F12: return scan(scanf12);
    case SDLK_HOME: return scan(scanhome);
    case SDLK_UP: return scan(scanup);
    case SDLK_PAGEUP: return scan(scanpgup);
    case SDLK_LEFT: return scan(scanleft);
    case SDLK_RIGHT: return scan(scanright);
    case SDLK_END: return scan(scanend);
    case SDLK_DOWN: return scan(scandown);
    case SDLK_PAGEDOWN: return scan(scanpgdn);
    case SDLK_INSERT: return scan(scanins);
    case SDLK_DELETE: return scan(scandel);
    default: return "";
  }
}

namespace {
class sdlwindow : public hostbackend {
 public:
  sdlwindow(std::string program, void (*setpace)(int)) : name(std::move(program)), setpace(setpace) {}
  ~sdlwindow() override {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool open(std::string& why) {
    // Unless told otherwise, SDL tries only the window systems whose display is
    // named (else it also knocks at Wayland's default socket, and says so).
    std::string drivers;
    if (const char* asked = std::getenv("SDL_VIDEODRIVER")) {
      drivers = asked;
    } else {
      if (const char* d = std::getenv("DISPLAY"); d && *d) drivers = "x11";
      if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) drivers += drivers.empty() ? "wayland" : ",wayland";
      if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (!startvideo(drivers, why)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!showswindow(driver)) {
      why = std::string("SDL's video driver ") + (driver ? driver : "(none)") + " shows no window";
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    if (strcasecmp(driver, "x11") == 0) {
      x11watch();
      // The window's own shared-memory image takes the scaled picture, with no
      // renderer between (a software one only copies it again).
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    int w = 640, h = 480;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) openingsize(usable.w, usable.h, w, h);
    window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      why = SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window, 160, 120);
    if (!SDL_GetWindowSurface(window)) {
      why = SDL_GetError();
      return false;
    }
    SDL_StartTextInput();
    if (programcommandline().fullscreen) togglefullscreen();
    return true;
  }

  bool windowed() const override { return true; }

  void present() override { show(false); }

  // The picture into the window's surface, asked for on every present (a
  // fullscreen switch may change its size before any event tells): the whole
  // of it after a change of size or an exposure, else only the part of the
  // picture that changed since it was last shown.
  void show(bool whole) {
    framerender(frame);
    if (paint(frame, whole)) std::swap(shown, frame);
  }

  // The window's marks of the halted and the recording PC, drawn again when
  // they change, over the picture last shown.
  void remark() {
    if (marks() != drawnmarks && !shown.pixels.empty()) paint(shown, true);
  }

  // The picture pic into the surface; false if nothing could be drawn. The
  // marks go over it, in the window only: the frame, the shots and the
  // recordings never hold them.
  bool paint(const framepicture& pic, bool whole) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return false;
    SDL_Rect dst = picturerect(surface->w, surface->h);
    if (dst.w <= 0 || dst.h <= 0) return false;
    int nowmarks = marks();
    whole = whole || surface->w != shownw || surface->h != shownh || nowmarks != drawnmarks;
    framebox part{0, 0, dst.w, dst.h}, changed;
    if (!whole) {
      if (!framechanged(shown, pic, changed)) return true;
      part = framescaled(changed, pic.width, dst.w, pic.height, dst.h);
    }
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const int pw = part.x1 - part.x0, ph = part.y1 - part.y0;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    uint8_t* at = static_cast<uint8_t*>(surface->pixels) + std::size_t(dst.y + part.y0) * surface->pitch +
                  std::size_t(dst.x + part.x0) * surface->format->BytesPerPixel;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
      framescalepart(pic, dst.w, dst.h, part, reinterpret_cast<uint32_t*>(at), surface->pitch / 4);
    } else {
      scaled.resize(std::size_t(pw) * ph);
      framescalepart(pic, dst.w, dst.h, part, scaled.data(), pw);
      SDL_ConvertPixels(pw, ph, SDL_PIXELFORMAT_RGB888, scaled.data(), pw * 4, surface->format->format, at,
                        surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_Rect r[2];
    int n = 0;
    r[n++] = whole ? SDL_Rect{0, 0, surface->w, surface->h} : SDL_Rect{dst.x + part.x0, dst.y + part.y0, pw, ph};
    if (nowmarks) {
      SDL_Rect m = drawmarks(surface, dst, nowmarks);
      if (!whole) r[n++] = m;
    }
    drawnmarks = nowmarks;
    SDL_UpdateWindowSurfaceRects(window, r, n);
    shownw = surface->w, shownh = surface->h;
    return true;
  }

  enum { markhalted = 1, markrecording = 2 };
  static int marks() { return (keyhalted() ? markhalted : 0) | (recording() ? markrecording : 0); }

  // The marks in the picture's top right-hand corner, each a black square of a
  // sixteenth of the picture's height (12 pixels at least), a third of it apart
  // and from the edges: the halt's two white bars in the corner, the
  // recording's red disk beside it. Returns the rectangle they cover.
  static SDL_Rect drawmarks(SDL_Surface* surface, const SDL_Rect& picture, int which) {
    const int side = markside(picture.h), gap = side / 3;
    const int top = picture.y + gap, right = picture.x + picture.w - gap;
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0), white = SDL_MapRGB(surface->format, 255, 255, 255),
                 red = SDL_MapRGB(surface->format, 255, 0, 0);
    if (which & markhalted) {
      const int x = right - side;
      SDL_Rect box{x, top, side, side};
      SDL_FillRect(surface, &box, black);
      const int bar = side / 5, y0 = top + side / 5, h = side - 2 * (side / 5);
      SDL_Rect left{x + bar, y0, bar, h}, rightbar{x + side - 2 * bar, y0, bar, h};
      SDL_FillRect(surface, &left, white);
      SDL_FillRect(surface, &rightbar, white);
    }
    if (which & markrecording) {
      const int x = right - 2 * side - gap;
      SDL_Rect box{x, top, side, side};
      SDL_FillRect(surface, &box, black);
      // A disk of radius 3/10 of the side about the square's centre, row by row.
      const double c = side / 2.0, radius = side * 0.3;
      for (int row = 0; row < side; ++row) {
        double dy = row + 0.5 - c;
        if (dy * dy > radius * radius) continue;
        double half = std::sqrt(radius * radius - dy * dy);
        int x0 = int(std::lround(c - half)), x1 = int(std::lround(c + half));
        SDL_Rect span{x + x0, top + row, x1 - x0, 1};
        SDL_FillRect(surface, &span, red);
      }
    }
    const int left = right - 2 * side - gap;
    return {left, top, right - left, side};
  }
  static int markside(int pictureh) { return std::max(12, pictureh / 16); }

  void pump(int waitms) override {
    SDL_Event e;
    if (waitms > 0 && SDL_WaitEventTimeout(&e, waitms)) handle(e);
    while (SDL_PollEvent(&e)) handle(e);
  }

  void retitle(int b) override {
    pace = b;
    std::string rate = b == 0 ? "unthrottled" : b == 1 ? "1 frame a second" : std::to_string(b) + " frames a second";
    std::string t = name + " (" + rate + (soundmuted() ? ", sound off)" : ")");
    if (keyhalted())  // "пауза / paused" beside the Russian texts, "paused" beside the English
      t += settings().language == runsettings::russian ? " \u043f\u0430\u0443\u0437\u0430 / paused" : " paused";
    if (recording()) t += " \u25cf rec";
    SDL_SetWindowTitle(window, t.c_str());
    remark();
  }

  // The largest 4:3 picture in the output, centred, its sides rounded to the
  // nearest pixel.
  static SDL_Rect picturerect(int ow, int oh) {
    int w, h;
    if (ow * 3 >= oh * 4) {
      h = oh, w = std::min(ow, (oh * 4 + 1) / 3);
    } else {
      w = ow, h = std::min(oh, (ow * 3 + 2) / 4);
    }
    return {(ow - w) / 2, (oh - h) / 2, w, h};
  }

  // The window opens at 4:3, about 85% of the usable screen's height (less if the
  // width is short), never below 640x480 unless the screen is.
  static void openingsize(int uw, int uh, int& w, int& h) {
    h = uh * 85 / 100;
    w = (h * 4 + 1) / 3;
    if (w > uw * 95 / 100) w = uw * 95 / 100, h = (w * 3 + 2) / 4;
    if (w < 640 && uw >= 640 && uh >= 480) w = 640, h = 480;
    if (w < 160) w = 160, h = 120;
  }

 private:
  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        if (waylandbroken(window)) displaylost();  // the compositor went away
        progend();
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) show(true);
        break;
      case SDL_KEYDOWN:
        // Pause toggles the halt: a key held down halts or resumes once.
        if (e.key.repeat && pausekey(e.key.keysym)) break;
        if (!hotkey(e.key.keysym)) keydown(e.key.keysym);
        break;
      case SDL_TEXTINPUT: typed(e.text.text); break;
      default: break;
    }
  }

  // Pause, or Ctrl+F9 for keyboards without it (Ctrl+Pause is Ctrl+Break).
  static bool pausekey(const SDL_Keysym& k) {
    bool ctrl = k.mod & KMOD_CTRL, alt = k.mod & KMOD_ALT;
    if (k.scancode == SDL_SCANCODE_PAUSE || k.sym == SDLK_PAUSE) return !ctrl;
    return k.sym == SDLK_F9 && ctrl && !alt;
  }

  void keydown(const SDL_Keysym& k) {
    if (k.scancode == SDL_SCANCODE_PAUSE || k.sym == SDLK_PAUSE) {
      if (k.mod & KMOD_CTRL)
        keypush(scan(scanbreak));
      else
        keypause();  // never a key of the program: the PC halts
      return;
    }
    std::string t = keytext(k);
    if (!t.empty()) keypush(t);
  }

  // Printable characters arrive as UTF-8 text, whatever the keyboard layout.
  void typed(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      long c = utf8next(text, i);
      int b = c < 32 ? -1 : cp866byte(char32_t(c));
      if (b >= 0) keypush(std::string(1, char(b)));
    }
  }

  bool hotkey(const SDL_Keysym& k) {
    bool ctrl = k.mod & KMOD_CTRL, alt = k.mod & KMOD_ALT;
    if (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER)) {
      togglefullscreen();
      return true;
    }
    if (!ctrl) return false;
    static const struct {
      SDL_Keycode key;
      control what;
    } controls[] = {{SDLK_F6, control::raster},
                    {SDLK_F8, control::mute},
                    {SDLK_F11, control::slower},
                    {SDLK_F12, control::faster}};
    for (const auto& c : controls)
      if (k.sym == c.key) {
        controldo(c.what, pace, setpace);
        retitle(pace);  // the sound or the pace it shows
        return true;
      }
    // The window's own: the picture as PNG, the recording as GIF; and Ctrl+F9.
    switch (k.sym) {
      case SDLK_F5: screenshot(); return true;
      case SDLK_F7:
        recordtoggle(numberedfile(name, "gif"));
        retitle(pace);
        return true;
      // The second Pause key, for keyboards without one; the title and the
      // marks change at the halt, as for Pause.
      case SDLK_F9: controldo(control::pause, pace, setpace); return true;
      default: return false;
    }
  }

  // Fullscreen is the window manager's to give. With none (a bare X server) a
  // fullscreen request changes nothing on the screen though SDL takes the new
  // size for granted, so the window itself is moved over the whole display
  // instead, and put back where it was on the way out.
  void togglefullscreen() {
    fullscreen = !fullscreen;
    if (managed()) {
      SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      return;
    }
    if (fullscreen) {
      SDL_GetWindowPosition(window, &keptx, &kepty);
      SDL_GetWindowSize(window, &keptw, &kepth);
      SDL_Rect all;
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &all) != 0) return;
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, all.x, all.y);
      SDL_SetWindowSize(window, all.w, all.h);
    } else {
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_SetWindowSize(window, keptw, kepth);
      SDL_SetWindowPosition(window, keptx, kepty);
    }
    show(true);
  }

  // A window manager runs: anywhere but on X, or on X when the root window names one.
  bool managed() const { return x11managed(window); }

  void screenshot() {
    framepicture f, big;
    framerender(f);
    framescale(f, 1280, 960, big);
    pngsave(numberedfile(name), big.width, big.height, big.pixels);
  }

  std::string name;
  void (*setpace)(int);
  int pace = 0;  // the pace the title shows
  SDL_Window* window = nullptr;
  int shownw = 0, shownh = 0;  // the surface's size when last shown
  int drawnmarks = 0;          // the marks drawn over it
  bool fullscreen = false;
  int keptx = 0, kepty = 0, keptw = 640, kepth = 480;  // the window before fullscreen (no window manager)
  framepicture frame, shown;      // the picture now and as last shown
  std::vector<uint32_t> scaled;   // for a surface of another pixel format
};
}  // namespace

bool windowsystem() {
  auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<hostbackend> windowbackend(const std::string& program, void (*setpace)(int), std::string& why) {
  auto w = std::make_unique<sdlwindow>(program, setpace);
  if (!w->open(why)) return nullptr;
  return w;
}
