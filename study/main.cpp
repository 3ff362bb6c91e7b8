// minsurf-study: the lesson's answer beside the search. For the rings of
// radius 1 at x = 0 and radius Y1 at x = X1 it gives the exact catenoids and
// the two disks, runs the program's own search for a list of N from both
// starts (one process per case, side by side), and writes the table and the
// pictures.
//
//   minsurf-study X1 Y1 [--n LIST] [--starts LIST] [--out DIR] [--jobs J]
//                       [--sweep [--points K]]
//
// Exit status: 0 done, 1 a case or a file failed or the run was interrupted
// (SIGINT, SIGTERM, SIGHUP, at any moment: nothing is written then, or, when
// the signal comes as the files are renamed into place, all of them), 2 bad
// arguments.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "device/system/ends.h"
#include "device/system/options.h"
#include "study/cases.h"
#include "study/catenoid.h"
#include "study/output.h"
#include "study/pictures.h"
#include "study/table.h"

namespace {

const char* const usage =
    "usage: minsurf-study X1 Y1 [options]\n"
    "  the rings: radius 1 at x = 0, radius Y1 at x = X1 (0 < X1, Y1 <= 1E+38)\n"
    "  --n LIST       numbers of variables, e.g. 2,3,5,10 (each 2..99;\n"
    "                 default 2,3,5,10,20,30,50,99, with --sweep 20)\n"
    "  --starts LIST  cone, disks or cone,disks (default both)\n"
    "  --out DIR      folder of the files (default the current one)\n"
    "  --jobs J       cases run at the same time (default: one per core)\n"
    "  --sweep        the least area against X1 for K values of X1 up to X1\n"
    "  --points K     the K of --sweep, 2..200 (default 20)\n"
    "  --help, --version  this text, the version\n"
    "Exit status: 0 done, 1 a case or a file failed or the run was interrupted,\n"
    "2 bad arguments.\n";

const double largest = 1E+38;  // as the program's fields take them
const int16_t fewestN = 2, mostN = 99;
const std::vector<int16_t> defaultN = {2, 3, 5, 10, 20, 30, 50, 99};
const std::vector<int16_t> defaultSweepN = {20};
const int defaultpoints = 20, mostpoints = 200;

struct badargument {
  std::string what;
};

struct studysettings {
  double X1 = 0, Y1 = 0;
  std::vector<int16_t> Ns;
  bool givenN = false;
  std::vector<start> starts = {start::cone, start::disks};
  std::string out = ".";
  int jobs = 0;
  bool sweep = false;
  int points = defaultpoints;
};

double ringcoordinate(const char* name, const std::string& text) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v))
    throw badargument{std::string(name) + " is not a number: '" + text + "'"};
  if (!(v > 0)) throw badargument{std::string(name) + " must be positive, not " + text};
  if (v > largest) throw badargument{std::string(name) + " must be at most 1E+38, not " + text};
  return v;
}

long wholenumber(const std::string& what, const std::string& text, long lo, long hi) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0)
    throw badargument{what + " is not a whole number: '" + text + "'"};
  if (v < lo || v > hi)
    throw badargument{what + " must be " + std::to_string(lo) + ".." + std::to_string(hi) +
                      ", not " + text};
  return v;
}

std::vector<std::string> splitcommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    std::size_t comma = text.find(',', at);
    parts.push_back(text.substr(at, comma - at));
    if (comma == std::string::npos) return parts;
    at = comma + 1;
  }
}

studysettings parsearguments(int argc, char** argv) {
  studysettings s;
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i], value;
    bool hasvalue = false;
    if (a.rfind("--", 0) == 0) {
      std::size_t eq = a.find('=');
      if (eq != std::string::npos) {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        hasvalue = true;
      }
    }
    auto take = [&]() -> std::string {
      if (hasvalue) return value;
      if (i + 1 >= argc) throw badargument{a + " needs a value"};
      return argv[++i];
    };
    if (a == "--n") {
      std::set<int16_t> ns;
      for (const std::string& p : splitcommas(take()))
        ns.insert(static_cast<int16_t>(wholenumber("N", p, fewestN, mostN)));
      s.Ns.assign(ns.begin(), ns.end());
      s.givenN = true;
    } else if (a == "--starts") {
      s.starts.clear();
      for (const std::string& p : splitcommas(take())) {
        start st;
        if (p == "cone") st = start::cone;
        else if (p == "disks") st = start::disks;
        else throw badargument{"a start is cone or disks, not '" + p + "'"};
        if (std::find(s.starts.begin(), s.starts.end(), st) == s.starts.end()) s.starts.push_back(st);
      }
    } else if (a == "--out") {
      s.out = take();
      if (s.out.empty()) throw badargument{"--out needs a folder"};
    } else if (a == "--jobs") {
      s.jobs = int(wholenumber("--jobs", take(), 1, 1024));
    } else if (a == "--points") {
      s.points = int(wholenumber("--points", take(), 2, mostpoints));
    } else if (a == "--sweep" && !hasvalue) {
      s.sweep = true;
    } else if (a == "--help" || a == "-h") {
      std::fputs(usage, stdout);
      std::exit(0);
    } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9') && a[1] != '.') {
      throw badargument{"unknown option " + std::string(argv[i])};
    } else {
      plain.push_back(a);
    }
  }
  if (plain.size() != 2)
    throw badargument{plain.size() < 2 ? "X1 and Y1 are needed" : "too many arguments: '" + plain[2] + "'"};
  s.X1 = ringcoordinate("X1", plain[0]);
  s.Y1 = ringcoordinate("Y1", plain[1]);
  if (!s.givenN) s.Ns = s.sweep ? defaultSweepN : defaultN;
  if (s.jobs == 0) s.jobs = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
  return s;
}

// A private folder for the processes' TEMP and the library's picture file,
// short enough for the library's 40-character path.
std::string scratchfolder() {
  std::string base = "/tmp";
  const char* t = std::getenv("TMPDIR");
  if (t && *t && std::strlen(t) <= 16) base = t;
  std::string pattern = base + "/minsurf-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return "";
  return buf.data();
}

// The scratch folder and all in it (the cases' folders too).
void removefolder(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// --out made with the folders above it where missing, and looked at before any
// case runs: "" when files can be written in it, else what is wrong.
std::string outfolderfault(const std::string& dir) {
  for (std::size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
    std::string upto = dir.substr(0, at);
    if (!upto.empty() && mkdir(upto.c_str(), 0777) != 0 && errno != EEXIST)
      return upto + ": " + std::strerror(errno);
    if (at == std::string::npos) break;
  }
  struct stat st;
  if (stat(dir.c_str(), &st) != 0) return dir + ": " + std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return dir + " is not a folder";
  if (faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return dir + " cannot be written in: " + std::strerror(errno);
  return "";
}

// The N whose broken lines the picture shows: the first, the last and two between.
std::vector<int16_t> fewN(const std::vector<int16_t>& Ns) {
  std::vector<int16_t> few;
  std::size_t n = Ns.size();
  for (std::size_t k : {std::size_t(0), n / 3, 2 * n / 3, n - 1})
    if (k < n && std::find(few.begin(), few.end(), Ns[k]) == few.end()) few.push_back(Ns[k]);
  return few;
}

std::string outpath(const studysettings& s, const std::string& name) {
  return s.out.back() == '/' ? s.out + name : s.out + "/" + name;
}

}  // namespace

int main(int argc, char** argv) {
  aboutoptions(argc, argv, usage, true);
  // Every signal only raises the flag: the study ends itself, in order, at the
  // next step (status 1, nothing written, no scratch left).
  interruptsunforced();
  studysettings s;
  try {
    s = parsearguments(argc, argv);
  } catch (const badargument& b) {
    std::fprintf(stderr, "minsurf-study: %s\n%s", b.what.c_str(), usage);
    return 2;
  }
  // The library and the search run headless and silent, on no one's keys.
  setenv("TOLM_VIDEO", "none", 1);
  setenv("TOLM_AUDIO", "none", 1);
  setenv("TOLM_FPS", "0", 1);
  unsetenv("TOLM_KEYS");
  unsetenv("TOLM_SHOTS");
  unsetenv("TOLM_TEXTLOG");
  std::string outfault = outfolderfault(s.out);
  if (!outfault.empty()) {
    std::fprintf(stderr, "minsurf-study: --out must be a folder to write in: %s\n", outfault.c_str());
    return 1;
  }
  std::string scratch = scratchfolder();
  if (scratch.empty()) {
    std::fprintf(stderr, "minsurf-study: no temporary folder: %s\n", std::strerror(errno));
    return 1;
  }
  auto stopped = [&scratch] {
    outputdiscard();
    removefolder(scratch);
    std::fflush(stdout);
    std::fprintf(stderr, "minsurf-study: interrupted: nothing written\n");
    return 1;
  };

  catenoid::rings exact = catenoid::analyse(s.X1, s.Y1);
  std::string analysis = exacttext(exact);
  std::fputs(analysis.c_str(), stdout);
  std::fputs("\n", stdout);

  std::vector<studycase> cases;
  std::vector<double> X1s;
  if (s.sweep)
    for (int k = 1; k <= s.points; ++k) X1s.push_back(s.X1 * k / s.points);
  else
    X1s.push_back(s.X1);
  for (double x : X1s)
    for (int16_t n : s.Ns)
      for (start st : s.starts) cases.push_back({n, st, x, s.Y1});

  auto begun = std::chrono::steady_clock::now();
  std::vector<caseresult> results = runcases(cases, s.jobs, scratch, isatty(2) != 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
  if (interrupted()) return stopped();
  std::vector<studyrow> rows;
  bool failed = false;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    double least = s.sweep ? catenoid::analyse(cases[i].X1, s.Y1).leastarea : exact.leastarea;
    rows.push_back({cases[i], results[i], least});
    failed = failed || !results[i].ok;
  }
  std::fputs(terminaltable(rows, s.sweep).c_str(), stdout);
  std::printf("%zu cases in %.3f s, at most %d at a time\n", cases.size(), seconds,
              std::min<int>(s.jobs, int(cases.size())));
  std::fflush(stdout);

  // Every file is written under its temporary name first; only when all are
  // there, and no signal came, are they renamed into place.
  std::vector<std::string> faults;
  std::string fault;
  outputstage();
  const std::string name = s.sweep ? "sweep" : "study";
  if (!writewhole(outpath(s, name + ".csv"), csvtable(rows, s.sweep), fault))
    faults.push_back(fault);
  if (!writewhole(outpath(s, "exact.txt"), analysis, fault)) faults.push_back(fault);
  picturesbegin(scratch);
  if (s.sweep) {
    fault = sweeppicture(outpath(s, "sweep"), s.Y1, s.X1, cases, results);
    if (!fault.empty()) faults.push_back(fault);
  } else {
    fault = minimumpicture(outpath(s, "minimum"), exact, cases, results);
    if (!fault.empty()) faults.push_back(fault);
    fault = linespicture(outpath(s, "lines"), exact, cases, results, fewN(s.Ns));
    if (!fault.empty()) faults.push_back(fault);
  }
  if (interrupted()) return stopped();
  if (outputwritefailed()) {
    outputdiscard();
    faults.push_back("nothing written");
  } else {
    for (const std::string& f : outputcommit()) faults.push_back(f);
  }
  removefolder(scratch);
  for (const std::string& f : faults) std::fprintf(stderr, "minsurf-study: %s\n", f.c_str());
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (!results[i].ok)
      std::fprintf(stderr, "minsurf-study: N = %d from the %s: %s\n", cases[i].N,
                   startname(cases[i].from).c_str(), results[i].fault.c_str());
  // A signal while the files were put in place let them all be written.
  if (interrupted()) {
    std::fprintf(stderr, "minsurf-study: interrupted as the files were put in place: every one written\n");
    return 1;
  }
  return failed || !faults.empty() ? 1 : 0;
}
