// The command line of minsurf and --help, --version of the other programs.
#include "device/system/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "device/system/ends.h"
#include "device/system/settings.h"
#include "minsurfversion.h"

namespace {

struct option {
  const char* name;      // without the dashes
  const char* variable;  // the setting it gives, nullptr for an option only
  const char* value;     // what it takes ("N"), nullptr for a switch
  const char* fixed;     // the variable's value for a switch
};

const option table[] = {
    {"headless", "TOLM_VIDEO", nullptr, "none"},
    {"fps", "TOLM_FPS", "N", nullptr},
    {"fullscreen", nullptr, nullptr, nullptr},
    {"mute", nullptr, nullptr, nullptr},
    {"record", "TOLM_RECORD", "FILE.gif", nullptr},
    {"adapter", "TOLM_ADAPTER", "cga|ega|vga", nullptr},
    {"lang", "TOLM_LANG", "ru|en", nullptr},
    {"shots", "TOLM_SHOTS", "DIR", nullptr},
    {"textlog", "TOLM_TEXTLOG", "FILE", nullptr},
    {"keys", "TOLM_KEYS", "SCRIPT", nullptr},
    {"keys-file", "TOLM_KEYS", "FILE", nullptr},
};

const char* const usage =
    "usage: minsurf [options]\n"
    "The surface of revolution of least area between two rings, found by Euler's\n"
    "broken lines and the Hooke-Jeeves search on an emulated 16-colour PC screen.\n"
    "\n"
    "Options (each wins over its variable; --name=value or --name value):\n"
    "  --headless         no window and no sound device           TOLM_VIDEO=none\n"
    "  --fps N            drawn states a second, 0 no limit       TOLM_FPS\n"
    "                     (default 30 in a window, no limit headless)\n"
    "  --fullscreen       open the window fullscreen (Alt+Enter leaves it)\n"
    "  --mute             start with the sound off (as Ctrl+F8)\n"
    "  --record FILE.gif  record the whole run as an animated GIF  TOLM_RECORD\n"
    "  --adapter ADAPTER  cga, ega or vga (default)                TOLM_ADAPTER\n"
    "  --lang LANG        ru (Russian, default) or en (English)    TOLM_LANG\n"
    "  --shots DIR        folder of shots, screenshots, recordings TOLM_SHOTS\n"
    "  --textlog FILE     a line for every text drawn              TOLM_TEXTLOG\n"
    "  --keys SCRIPT      keys typed on your behalf                TOLM_KEYS\n"
    "  --keys-file FILE   the key script read from FILE            TOLM_KEYS\n"
    "  --help, --version  this text, the version; --  ends the options\n"
    "Other settings: TOLM_AUDIO=none|sdl (no sound, or sound even headless),\n"
    "TEMP (folder of the picture file temp.gi).\n"
    "\n"
    "Hotkeys of the window: Alt+Enter fullscreen, Pause or Ctrl+F9 halts and\n"
    "resumes (Space steps, any other key resumes too), Ctrl+F5 screenshot,\n"
    "Ctrl+F6 quality raster, Ctrl+F7 recording on/off, Ctrl+F8 sound off/on,\n"
    "Ctrl+F11/F12 slower/faster, Ctrl+Break breaks the program.\n"
    "\n"
    "Exit status: 0 normal end, 1 STOP after an error report, 2 run-time error,\n"
    "3 key script ended, 4 cannot start (a bad option or setting, no display),\n"
    "5 the display was lost.\n";

commandline given;
std::map<std::string, std::string> bysetting;  // variable -> the option that set it

// The command line is read before anything has started: its ends leave
// without the program's clean-ups, so that no end snapshot is written.
[[noreturn]] void leave(std::FILE* to, const std::string& text, int status) {
  std::fputs(text.c_str(), to);
  std::fflush(to);
  std::exit(status);
}

[[noreturn]] void refuse(const std::string& line) {
  leave(stderr, "minsurf: " + line + " (see minsurf --help)\n", 4);
}

[[noreturn]] void answer(const std::string& text) { leave(stdout, text, 0); }

std::string version(const std::string& program) {
  std::string v = program + " " MINSURF_VERSION "\n";
  if (program != "minsurf") v = program + " (minsurf " MINSURF_VERSION ")\n";
  return v;
}

const option* find(const std::string& name) {
  for (const option& o : table)
    if (name == o.name) return &o;
  return nullptr;
}

// The whole of a key file into text: "" when read, else why it cannot be.
std::string readfile(const std::string& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string why = n < 0 ? std::strerror(errno) : "";
      ::close(fd);
      return why;
    }
    text.append(buf, std::size_t(n));
  }
}

}  // namespace

void programoptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") {
      if (i + 1 < argc) refuse(std::string("takes no arguments: '") + argv[i + 1] + "'");
      break;
    }
    if (a == "--help" || a == "-h") answer(usage);
    if (a == "--version") answer(version("minsurf"));
    if (a.rfind("--", 0) != 0) {
      if (a.size() > 1 && a[0] == '-') refuse("unknown option " + a);
      refuse("takes no arguments: '" + a + "'");
    }
    std::size_t eq = a.find('=');
    std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    const option* o = find(name);
    if (!o) refuse("unknown option --" + name);
    std::string opt = "--" + name;
    if (!o->value) {
      if (eq != std::string::npos) refuse(opt + " takes no value");
      if (o->variable) setenv(o->variable, o->fixed, 1), bysetting[o->variable] = opt;
      if (name == "fullscreen") given.fullscreen = true;
      if (name == "mute") given.mute = true;
      continue;
    }
    std::string value;
    if (eq != std::string::npos) value = a.substr(eq + 1);
    else if (i + 1 < argc) value = argv[++i];
    else refuse(opt + " needs a value: " + o->value);
    // An empty key script is a script (the program ends at its first wait);
    // any other empty value would be the setting left unset.
    if (value.empty() && name != "keys") refuse(opt + " needs a value: " + o->value);
    if (name == "keys-file") {
      std::string script;
      std::string why = readfile(value, script);
      if (!why.empty()) refuse(opt + " " + value + ": cannot be read: " + why);
      // the file's last line break ends its line, it is no key
      if (!script.empty() && script.back() == '\n') script.pop_back();
      if (!script.empty() && script.back() == '\r') script.pop_back();
      value = script;
    }
    setenv(o->variable, value.c_str(), 1);
    bysetting[o->variable] = opt;
  }
  // The settings' own checks; a refusal of a value an option gave names the
  // option, one of the environment's own is the settings' line.
  if (bysetting.empty()) return;
  std::string fault = settingsrefusal();
  for (const auto& [variable, opt] : bysetting)
    if (fault.rfind(variable + " ", 0) == 0) refuse(opt + fault.substr(variable.size()));
  if (!fault.empty()) progexit(exitcannotstart, fault);
}

const commandline& programcommandline() { return given; }

std::string settingname(const char* variable) {
  auto it = bysetting.find(variable);
  return it == bysetting.end() ? variable : it->second;
}

void aboutoptions(int argc, char** argv, const char* text, bool operands) {
  std::string program = text;
  program = program.substr(program.find(' ') + 1);
  program = program.substr(0, program.find_first_of(" \n"));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string what = a.size() > 1 && a[0] == '-' ? "unknown option " + a : "takes no arguments: '" + a + "'";
    if (a == "--") {
      if (operands || i + 1 == argc) return;
      what = std::string("takes no arguments: '") + argv[i + 1] + "'";
    } else if (a == "--help" || a == "-h") {
      answer(text);
    } else if (a == "--version") {
      answer(version(program));
    }
    if (!operands) leave(stderr, program + ": " + what + " (see " + program + " --help)\n", 4);
  }
}
