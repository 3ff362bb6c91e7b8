// The output files and the environment.
//
// A file number 1..255 names an open file. Every fileput goes straight to the
// operating system with write(2): nothing waits in a buffer of ours, so no end
// of the program, not even a signal or std::exit, can lose bytes already put.
//
// File names come in the DOS form the program was written for. The name is
// mapped onto this file system by one rule (dosname):
//   - blanks at the end are dropped;
//   - a drive ("C:") at the front is dropped;
//   - every backslash becomes a slash.
// So "C:\TMP\temp.gi" is /TMP/temp.gi, "C:temp.gi" and "temp.gi" are temp.gi in
// the current directory, "C:\WORK\\temp.gi" is /WORK//temp.gi = /WORK/temp.gi,
// and a name already in the form of this system passes unchanged.
#include "device/system/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "device/system/ends.h"

static int fds[256];  // fds[n]: descriptor of file number n plus one, 0 when closed

static bool validnumber(int num) { return num >= 1 && num <= 255; }
static bool isopen(int num) { return validnumber(num) && fds[num] > 0; }

int filefree() {
  for (int n = 1; n <= 255; ++n)
    if (fds[n] == 0) return n;
  return 256;  // every number in use: fileopen then reports the bad number
}

std::string dosname(const std::string& name) {
  std::string s = name;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]))) s.erase(0, 2);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// No name at all, or characters that no DOS file name may hold (wildcards,
// redirections, control codes).
static bool badname(const std::string& path) {
  if (path.empty()) return true;
  for (unsigned char c : path)
    if (c < 32 || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' || c == '"') return true;
  return false;
}

static bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// The run-time report for a failed creation, by the system's reason.
[[noreturn]] static void openfault(int err, const std::string& path) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP: runerror("Path not found");
    case ENAMETOOLONG:
    case EINVAL: runerror("Bad file name");
    case ENOSPC:
    case EDQUOT: runerror("Disk full");
    case EROFS: runerror("Permission denied");
    case EACCES:
    case EPERM:
      // A file that is there but may not be written is an access error; a
      // directory that takes no new file is a protected place.
      if (exists(path)) runerror("Path/File access error");
      runerror("Permission denied");
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: runerror("Disk not ready");
    case EIO: runerror("Device I/O error");
    default: runerror("Path/File access error");  // a directory, a busy file, ...
  }
}

void fileopen(const std::string& name, int num) {
  if (!validnumber(num)) runerror("Bad file name or number");
  if (isopen(num)) runerror("File already open");
  std::string path = dosname(name);
  if (badname(path)) runerror("Bad file name");
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) openfault(errno, path);
  fds[num] = fd + 1;
  atend(filecloseall, alsothrown | alsolost);  // every end closes the files, a test's and a lost display's too
}

// Write all the bytes, or end the program with the reason it could not.
static void writeall(int num, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fds[num] - 1, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) {
      int err = errno;
      if (err == ENOSPC || err == EDQUOT) runerror("Disk full");
      runerror("Device I/O error");
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void fileput(int num, const std::string& bytes) {
  if (!isopen(num)) runerror("Bad file name or number");
  writeall(num, bytes.data(), bytes.size());
}

void fileclose(int num) {
  if (!isopen(num)) runerror("Bad file name or number");
  int fd = fds[num] - 1;
  fds[num] = 0;
  if (::close(fd) != 0 && (errno == ENOSPC || errno == EDQUOT)) runerror("Disk full");
}

void filecloseall() {
  for (int n = 1; n <= 255; ++n) {
    if (fds[n] == 0) continue;
    ::close(fds[n] - 1);
    fds[n] = 0;
  }
}

std::string envget(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? std::string(v) : std::string();
}
