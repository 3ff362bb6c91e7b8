// The text log: created or truncated only under an exclusive lock, held until
// the process ends, so that two programs never share one log unknowingly.
#include "device/capture/textlog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "device/system/ends.h"
#include "device/system/options.h"
#include "device/system/settings.h"

static int fd = -1;
static bool started = false;
static std::string name;

[[noreturn]] static void refuse(const std::string& why) {
  progexit(exitcannotstart, settingname("TOLM_TEXTLOG") +
                                " must be a file to write the text log in: " + name + " " + why);
}

void textlogstart() {
  if (started) return;
  started = true;
  name = settings().textlog;
  if (name.empty()) return;
  // Not waiting for a reader: a pipe that nobody reads is refused, not waited on.
  int f = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (f < 0) refuse(std::string("cannot be written: ") + std::strerror(errno));
  ::fcntl(f, F_SETFL, ::fcntl(f, F_GETFL) & ~O_NONBLOCK);
  struct stat st;
  if (::fstat(f, &st) == 0 && S_ISREG(st.st_mode)) {
    // Only a plain file is locked and emptied: a terminal or a pipe is shared as it is.
    // On a file system that keeps no locks (ENOLCK) the log is written without one.
    if (::flock(f, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      ::close(f);
      refuse("is the text log of another running program");
    }
    if (::ftruncate(f, 0) != 0) {
      int err = errno;
      ::close(f);
      refuse(std::string("cannot be written: ") + std::strerror(err));
    }
  }
  fd = f;
}

bool textlogging() {
  textlogstart();
  return fd >= 0;
}

void textlogline(const std::string& line) {
  textlogstart();
  if (fd < 0) return;
  std::string s = line + "\n";
  for (std::size_t done = 0; done < s.size();) {
    ssize_t w = ::write(fd, s.data() + done, s.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // Told once; the program goes on without its log.
      std::string why = w < 0 ? std::strerror(errno) : "nothing written";
      std::string said = "TOLM_TEXTLOG " + name + " takes no more lines: " + why + "\n";
      std::fputs(said.c_str(), stderr);
      ::close(fd);
      fd = -1;
      return;
    }
    done += std::size_t(w);
  }
}
