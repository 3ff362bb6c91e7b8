// Cases of a study run by the main program's search, one process each.
#include "study/cases.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "app/search.h"
#include "app/state.h"
#include "device/system/ends.h"
#include "device/host/keyboard.h"

std::string startname(start s) { return s == start::cone ? "cone" : "disks"; }

bool endednearDisks(const caseresult& r) {
  for (std::size_t k = 1; k < r.ordinates.size(); ++k)
    if (!(r.ordinates[k] < diskordinate)) return false;
  return r.ordinates.size() > 1;
}

std::string shapename(const caseresult& r) {
  if (r.minimum == penaltyarea) return "penalty";
  return endednearDisks(r) ? "disks" : "catenoid-like";
}

caseresult runcase(const studycase& c) {
  keyflush();
  searchsetup(c.N, c.X1, c.Y1, 0, static_cast<int16_t>(c.from));
  caseresult r;
  r.ok = hookeJeeves() == searchend::converged;
  if (!r.ok) r.fault = "the search was abandoned";
  r.minimum = F0;
  r.count = count;
  r.ordinates.assign(B.begin(), B.begin() + N + 1);
  r.ordinates[0] = 1;
  return r;
}

namespace {

// The result as one line of text: hexadecimal doubles keep every bit.
std::string encoderesult(const caseresult& r) {
  std::ostringstream o;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d %a %lld %zu", r.ok ? 1 : 0, r.minimum,
                static_cast<long long>(r.count), r.ordinates.size());
  o << buf;
  for (double y : r.ordinates) {
    std::snprintf(buf, sizeof buf, " %a", y);
    o << buf;
  }
  o << '\n';
  return o.str();
}

bool decoderesult(const std::string& text, caseresult& r) {
  const char* p = text.c_str();
  char* end = nullptr;
  long ok = std::strtol(p, &end, 10);
  if (end == p) return false;
  p = end;
  r.minimum = std::strtod(p, &end);
  if (end == p) return false;
  p = end;
  r.count = std::strtoll(p, &end, 10);
  if (end == p) return false;
  p = end;
  unsigned long n = std::strtoul(p, &end, 10);
  if (end == p || n > 200) return false;
  p = end;
  r.ordinates.resize(n);
  for (auto& y : r.ordinates) {
    y = std::strtod(p, &end);
    if (end == p) return false;
    p = end;
  }
  r.ok = ok == 1;
  if (!r.ok) r.fault = "the search was abandoned";
  return true;
}

void writepipe(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    done += std::size_t(n);
  }
}

struct running {
  std::size_t index;
  pid_t pid;
  int fd;
  std::string text;
};

// A rough cost of a case, to start the long ones first and to fill the bar:
// each evaluation costs N; from the cone a search takes some 6 N^2 of them,
// from the disks some 40 N.
double casecost(const studycase& c) {
  double n = c.N;
  return c.from == start::cone ? 6 * n * n * n : 40 * n * n;
}

class progressbar {
 public:
  progressbar(bool on, std::size_t total, double work) : on_(on), total_(total), work_(work) {
    begun_ = std::chrono::steady_clock::now();
    drawbar();
  }
  void caseended(double work) {
    ++finished_;
    donework_ += work;
    drawbar();
  }
  void closebar() {
    if (on_) std::fputs("\n", stderr);
  }

 private:
  void drawbar() {
    if (!on_) return;
    const int width = 40;
    double part = work_ > 0 ? donework_ / work_ : 1;
    int filled = int(part * width + 0.5);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begun_).count();
    std::fprintf(stderr, "\r[%s%s] %zu/%zu cases  %.1f s ", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), finished_, total_, seconds);
    std::fflush(stderr);
  }
  bool on_;
  std::size_t total_, finished_ = 0;
  double work_, donework_ = 0;
  std::chrono::steady_clock::time_point begun_;
};

// The case in a child process of its own, its result written to fds[1]. The
// signals are held off while it is made, so that a signal to the parent is the
// parent's alone: the child starts with no flag raised, ignores the signals
// (the parent ends it) and dies with the parent. A fork that fails for want of
// processes is tried again a few times.
pid_t startcase(const std::string& temp, const studycase& c, const int fds[2]) {
  sigset_t ends, before;
  sigemptyset(&ends);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ends, sig);
  sigprocmask(SIG_BLOCK, &ends, &before);
  pid_t parent = getpid(), pid = -1;
  for (int tries = 0; tries < 5; ++tries) {
    pid = fork();
    if (pid >= 0 || (errno != EAGAIN && errno != ENOMEM)) break;
    if (tries < 4) usleep(useconds_t(20000) << tries);  // 20, 40, 80, 160 ms
  }
  if (pid == 0) {
    interruptsforget();
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_IGN);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(fds[0]);
    setenv("TEMP", temp.c_str(), 1);
    writepipe(fds[1], encoderesult(runcase(c)));
    close(fds[1]);
    _exit(0);
  }
  int err = errno;
  sigprocmask(SIG_SETMASK, &before, nullptr);
  errno = err;
  return pid;
}

// The folder of case i: its library's "temp.gi" goes there.
std::string casedir(const std::string& tempdir, std::size_t i) {
  return tempdir + "/case" + std::to_string(i);
}

// The cases, the costliest first.
std::vector<std::size_t> longestfirst(const std::vector<studycase>& cases) {
  std::vector<std::size_t> order(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return casecost(cases[a]) > casecost(cases[b]);
  });
  return order;
}

// Case i in its folder and its process, its result to come through a pipe:
// "" when it runs, else why it could not start (its folder gone again).
std::string launchcase(const studycase& c, std::size_t i, const std::string& tempdir,
                       std::vector<running>& now) {
  const std::string temp = casedir(tempdir, i);
  mkdir(temp.c_str(), 0700);
  int fds[2];
  if (pipe(fds) != 0) {
    const std::string why = std::string("no pipe: ") + std::strerror(errno);
    rmdir(temp.c_str());
    return why;
  }
  pid_t pid = startcase(temp, c, fds);
  close(fds[1]);
  if (pid < 0) {
    int err = errno;
    close(fds[0]);
    rmdir(temp.c_str());
    return std::string("no process: ") + std::strerror(err);
  }
  now.push_back({i, pid, fds[0], ""});
  return "";
}

void reap(pid_t pid, int* status) {
  while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
}

// The pipe of a case has closed: its process's result, or what went wrong.
void endcase(running& r, const std::string& tempdir, caseresult& out) {
  close(r.fd);
  int status = 0;
  reap(r.pid, &status);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    out.fault = WIFSIGNALED(status)
                    ? "the case's process was killed by signal " + std::to_string(WTERMSIG(status))
                    : "the case's process ended with status " + std::to_string(WEXITSTATUS(status));
  } else if (!decoderesult(r.text, out)) {
    out = caseresult{};
    out.fault = "the case's process handed over no result";
  }
  rmdir(casedir(tempdir, r.index).c_str());
}

// Interrupted: the cases running are ended at once.
void killcases(std::vector<running>& now, const std::string& tempdir) {
  for (running& r : now) {
    kill(r.pid, SIGKILL);
    close(r.fd);
    reap(r.pid, nullptr);
    rmdir(casedir(tempdir, r.index).c_str());
  }
  now.clear();
}

// Waits until a running case has written or ended, and takes what came; false
// when the wait itself fails.
bool takeoutput(std::vector<running>& now, const std::vector<studycase>& cases,
                const std::string& tempdir, std::vector<caseresult>& results,
                progressbar& shown) {
  std::vector<pollfd> fds;
  for (const running& r : now) fds.push_back({r.fd, POLLIN, 0});
  // A signal between the look at the flag and the poll is seen within 0.1 s.
  if (poll(fds.data(), fds.size(), 100) < 0) return errno == EINTR;
  for (std::size_t k = fds.size(); k-- > 0;) {
    if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    running& r = now[k];
    char buf[4096];
    ssize_t n = read(r.fd, buf, sizeof buf);
    if (n > 0) {
      r.text.append(buf, std::size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    endcase(r, tempdir, results[r.index]);
    shown.caseended(casecost(cases[r.index]));
    now.erase(now.begin() + std::ptrdiff_t(k));
  }
  return true;
}

}  // namespace

// Where there are no processes to start (a browser's worker), the cases run
// one after another in this one, each from the state its setting leaves.
#ifdef __EMSCRIPTEN__
constexpr bool processes = false;
#else
constexpr bool processes = true;
#endif

std::vector<caseresult> runcasesinturn(const std::vector<studycase>& cases) {
  std::vector<caseresult> results(cases.size());
  for (std::size_t i = 0; i < cases.size() && !interruptpending(); ++i) results[i] = runcase(cases[i]);
  for (caseresult& r : results)
    if (!r.ok && r.fault.empty()) r.fault = "interrupted";
  return results;
}

std::vector<caseresult> runcases(const std::vector<studycase>& cases, int jobs,
                                 const std::string& tempdir, bool bar) {
  if (!processes) return runcasesinturn(cases);
  std::vector<caseresult> results(cases.size());
  const std::vector<std::size_t> order = longestfirst(cases);
  double work = 0;
  for (const studycase& c : cases) work += casecost(c);
  progressbar shown(bar, cases.size(), work);
  std::vector<running> now;
  std::size_t next = 0;
  jobs = std::max(1, jobs);
  std::fflush(nullptr);  // nothing buffered twice by the children
  while (next < order.size() || !now.empty()) {
    // Interrupted (the first SIGINT or SIGTERM only raises the flag): the cases
    // running are ended at once, and no more are started.
    if (interrupted()) {
      killcases(now, tempdir);
      for (caseresult& r : results)
        if (!r.ok && r.fault.empty()) r.fault = "interrupted";
      break;
    }
    while (next < order.size() && int(now.size()) < jobs) {
      const std::size_t i = order[next++];
      results[i].fault = launchcase(cases[i], i, tempdir, now);
      if (!results[i].fault.empty()) shown.caseended(casecost(cases[i]));
    }
    if (!now.empty() && !takeoutput(now, cases, tempdir, results, shown)) break;
  }
  shown.closebar();
  return results;
}
