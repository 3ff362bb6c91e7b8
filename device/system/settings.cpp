// The TOLM_* settings, read from the environment once.
#include "device/system/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "device/system/ends.h"

static const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

static std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

static std::string fault;  // the first refusal of a read: one line

// The allowed value that v is (in either case), "" for an empty v. Anything
// else is a fault: the list of the values.
static std::string oneof(const char* name, std::initializer_list<const char*> allowed, const char* words) {
  std::string v = env(name);
  if (v.empty()) return v;
  for (const char* a : allowed)
    if (v == a || v == upper(a)) return a;
  if (fault.empty()) fault = std::string(name) + " must be " + words;
  return "";
}

// "" when shots can be written in the folder, else what is wrong with it.
static std::string shotsfolderfault(const std::string& dir) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return dir + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return dir + " is not a folder";
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return dir + " cannot be written in: " + std::strerror(errno);
  return "";
}

// The folder a file is to be made in ("." for a bare name).
static std::string folderof(const std::string& file) {
  std::size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

// The path of a file as its folder resolves (links and ".." followed), or the
// name as given where the folder cannot be resolved.
static std::string resolved(const std::string& file) {
  std::size_t slash = file.rfind('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  char* dir = ::realpath(folderof(file).c_str(), nullptr);
  if (!dir) return file;
  std::string whole = std::string(dir) + (std::string(dir) == "/" ? "" : "/") + name;
  std::free(dir);
  return whole;
}

// One file under two names: the same device and inode where both are there,
// else the same resolved path. A character device (a terminal, /dev/null) takes
// any number of writers and is no clash.
static bool samefile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  bool ea = ::stat(a.c_str(), &sa) == 0, eb = ::stat(b.c_str(), &sb) == 0;
  if (ea && eb) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && !S_ISCHR(sa.st_mode);
  if (ea != eb) return false;
  return resolved(a) == resolved(b);
}

// The files a run writes beside the ones it is told to, each with the words
// that name it.
struct output {
  std::string what, file;
};
static std::vector<output> outputs(const runsettings& s) {
  std::vector<output> o;
  if (!s.textlog.empty()) o.push_back({"TOLM_TEXTLOG " + s.textlog, s.textlog});
  if (!s.record.empty()) o.push_back({"TOLM_RECORD " + s.record, s.record});
  if (s.shotsok && (!s.shots.empty() || s.keysgiven)) {
    std::string folder = s.shots.empty() ? "" : s.shots.back() == '/' ? s.shots : s.shots + "/";
    o.push_back({"the end snapshot " + folder + "end.png", folder + "end.png"});
    o.push_back({"the end snapshot's text " + folder + "end.txt", folder + "end.txt"});
  }
  return o;
}

static std::string clash(const std::vector<output>& o, const std::string& what, const std::string& file) {
  for (const output& e : o)
    if (samefile(e.file, file)) return e.what + " and " + what + " are one file: each would overwrite the other";
  return "";
}

std::string outputclash(const runsettings& s, const std::string& what, const std::string& file) {
  return clash(outputs(s), what, file);
}

static std::string (*othercheck)(const runsettings&) = nullptr;
void settingscheck(std::string (*check)(const runsettings&)) { othercheck = check; }

static runsettings read() {
  runsettings s;
  s.headless = oneof("TOLM_VIDEO", {"none"}, "none (headless) or not set (a window)") == "none";
  std::string pace = env("TOLM_FPS");
  if (!pace.empty()) {
    // Digits only: a blank or a sign at either end is refused, as the other
    // settings refuse theirs.
    bool digits = true;
    for (char c : pace) digits = digits && c >= '0' && c <= '9';
    long n = digits ? std::strtol(pace.c_str(), nullptr, 10) : -1;
    if (n < 0 || n > 10000) {
      if (fault.empty()) fault = "TOLM_FPS must be a number of frames a second, 0 for no limit";
    } else {
      s.pace = int(n);
    }
  }
  if (const char* keys = std::getenv("TOLM_KEYS")) s.keysgiven = true, s.keys = keys;
  s.shots = env("TOLM_SHOTS");
  s.textlog = env("TOLM_TEXTLOG");
  std::string a = oneof("TOLM_ADAPTER", {"cga", "ega", "vga"}, "cga, ega or vga (the default)");
  if (!a.empty()) s.adapter = a;
  std::string audio = oneof("TOLM_AUDIO", {"none", "sdl"}, "none (no sound) or sdl (sound even when headless)");
  if (audio == "none") s.audio = runsettings::none;
  if (audio == "sdl") s.audio = runsettings::sdl;
  std::string lang = oneof("TOLM_LANG", {"ru", "en"}, "ru (Russian, the default) or en (English)");
  if (lang == "en") s.language = runsettings::english;
  // The folder last: a value refused above is named first.
  if (!s.shots.empty()) {
    std::string why = shotsfolderfault(s.shots);
    s.shotsok = why.empty();
    if (!s.shotsok && fault.empty()) fault = "TOLM_SHOTS must be a folder to write shots in: " + why;
  }
  s.record = env("TOLM_RECORD");
  if (!s.record.empty()) {
    std::string why = shotsfolderfault(folderof(s.record));
    if (!why.empty()) {
      if (fault.empty()) fault = "TOLM_RECORD must be a file in a folder to write in: " + why;
      s.record.clear();
    }
  }
  std::vector<output> o = outputs(s);
  if (fault.empty())
    for (std::size_t i = 1; i < o.size() && fault.empty(); ++i)
      fault = clash(std::vector<output>(o.begin(), o.begin() + std::ptrdiff_t(i)), o[i].what, o[i].file);
  if (fault.empty() && othercheck) fault = othercheck(s);
  if (!fault.empty()) s.record.clear(), s.textlog.clear(), s.shotsok = false;  // the end writes none of them
  return s;
}

static runsettings current;
static bool readyet = false;
static bool told = false;  // the refusal has ended the program

static void load() {
  if (readyet) return;
  fault.clear();
  current = read();
  readyet = true;
  told = false;
}

const std::string& settingsrefusal() {
  load();
  told = true;
  return fault;
}

// A refused value ends the program; the end itself (its snapshot) still sees
// the other settings, the refused one at its default.
const runsettings& settings() {
  load();
  if (!fault.empty() && !told) {
    told = true;
    progexit(exitcannotstart, fault);
  }
  return current;
}

void settingsreload() { readyet = false; }
