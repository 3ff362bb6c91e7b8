// Recording a session: whole headless runs of the program, unthrottled, the
// search of N variables from the cone with every improvement drawn, with and
// without TOLM_RECORD. The ratio recorded / unrecorded of the two medians is the
// cost of recording (goal: at most 1.3); gif bytes per frame are counted too.
// The same search with every evaluation drawn, unrecorded, gives the cost of a
// drawn state in whole sessions: its CPU less that of the improvements-only
// session, per drawn state more (drawn counts the states, "S =" texts of a
// text log taken in one run more).
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// One run of the program with extra settings; false if it did not end with 0.
bool run(const std::vector<std::string>& settings) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("TOLM_", 0) != 0) env.push_back(*e);
  env.insert(env.end(), settings.begin(), settings.end());
  std::vector<char*> envp;
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string exe = MINSURF_BINARY_DIR "/minsurf";
  char* argv[] = {exe.data(), nullptr};
  pid_t pid;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The space after the end points switches "every evaluation drawn" on.
std::vector<std::string> session(int n, bool every) {
  return {"TOLM_VIDEO=none", "TOLM_FPS=0",
          "TOLM_KEYS={wait}{esc}" + std::to_string(n) + "{enter}1{enter}1{enter}" + (every ? " " : "") +
              "{enter} {enter}{wait}{esc}"};
}

// The drawn states of a session: the "S =" texts of its text log.
int drawnstates(std::vector<std::string> settings) {
  fs::path log = fs::temp_directory_path() / "bench-record-textlog.txt";
  settings.push_back("TOLM_TEXTLOG=" + log.string());
  int states = 0;
  if (run(settings)) {
    std::FILE* f = std::fopen(log.c_str(), "r");
    char line[512];
    while (f && std::fgets(line, sizeof line, f))
      if (std::strstr(line, "\tS =")) ++states;
    if (f) std::fclose(f);
  }
  fs::remove(log);
  return states;
}

int gifframes(const std::string& path) {
  int err = 0;
  GifFileType* g = DGifOpenFileName(path.c_str(), &err);
  if (!g) return 0;
  int frames = DGifSlurp(g) == GIF_OK ? g->ImageCount : 0;
  DGifCloseFile(g, &err);
  return frames;
}

void BM_Session(benchmark::State& state) {
  int n = int(state.range(0));
  bool record = state.range(1) != 0, every = state.range(2) != 0;
  fs::path gif = fs::temp_directory_path() / ("bench-record-" + std::to_string(n) + ".gif");
  auto settings = session(n, every);
  if (record) settings.push_back("TOLM_RECORD=" + gif.string());
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  for (auto _ : state)
    if (!run(settings)) state.SkipWithError("the session did not end with status 0");
  getrusage(RUSAGE_CHILDREN, &after);
  auto secs = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
  // The CPU time of the runs themselves (the banner's melodies are waited out, not computed).
  state.counters["cpu_ms"] = benchmark::Counter(
      1000 * (secs(after.ru_utime) + secs(after.ru_stime) - secs(before.ru_utime) - secs(before.ru_stime)),
      benchmark::Counter::kAvgIterations);
  if (!record) state.counters["drawn"] = drawnstates(settings);
  if (record) {
    int frames = gifframes(gif.string());
    state.counters["frames"] = frames;
    state.counters["bytes_per_frame"] = frames ? double(fs::file_size(gif)) / frames : 0;
    fs::remove(gif);
  }
}
BENCHMARK(BM_Session)
    ->ArgNames({"N", "recorded", "every"})
    ->Args({10, 0, 0})
    ->Args({10, 1, 0})
    ->Args({99, 0, 0})
    ->Args({99, 1, 0})
    ->Args({99, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
