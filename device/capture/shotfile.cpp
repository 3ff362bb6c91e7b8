// Shot files: a temporary name beside the file, every byte written, then rename.
#include "device/capture/shotfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string hiddenname(const std::string& path, int n, const std::string& ending) {
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string tail(1, '.');
  tail += std::to_string(::getpid());
  tail += '-';
  tail += std::to_string(n);
  tail += ending;
  // The folder's own limit of a name (255 bytes where it cannot be asked).
  long most = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (most <= 0) most = 255;
  // The leading dot and the tail come off the limit first: with 255 and the tail ".123-0.part" (11
  // bytes), 243 bytes of the name are left, 1 + 243 + 11 = 255. The floor of 8 keeps the unsigned
  // subtraction from wrapping when the limit is tiny.
  std::size_t room = std::size_t(most) > tail.size() + 1 + 8 ? std::size_t(most) - tail.size() - 1 : 8;
  if (name.size() > room) name.resize(room);
  return folder + "." + name + tail;
}

// stat follows symbolic links, so a link to a device counts as one; a path that cannot be looked
// up gives false and goes the way of a temporary name.
bool inplace(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) ||
                                            S_ISSOCK(st.st_mode));
}

// Every byte into fd; 0 or the error.
static int writeall(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so it becomes EIO; otherwise the loop would never end.
    if (w <= 0) return w < 0 ? errno : EIO;
    done += std::size_t(w);
  }
  return 0;
}

// A device or a pipe already there is written as it is: it is no file that
// could be left half written, and renaming over it would replace it.
static std::string straight(const std::string& path, const std::string& bytes) {
  // Without O_CREAT, a device that vanished since the check is an error, not a new plain file.
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  int err = writeall(fd, bytes);
  // close may be the first to report a failed write, so it counts too, but an earlier error is
  // kept.
  if (::close(fd) != 0 && !err && errno != EINTR) err = errno;
  return err ? std::strerror(err) : "";
}

std::string shotpart(const std::string& path, const std::string& bytes, std::string& part) {
  part.clear();
  if (path.empty() || path.back() == '/') return std::strerror(EISDIR);
  if (inplace(path)) return straight(path, bytes);
  int fd = -1;
  // O_EXCL refuses a name already taken, and the next n is tried; any other error ends the search,
  // since another number would not cure it.
  for (int n = 0; fd < 0 && n < 100; ++n) {
    part = hiddenname(path, n, ".part");
    fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    int err = errno;
    part.clear();
    return std::strerror(err);
  }
  int err = writeall(fd, bytes);
  if (::close(fd) != 0 && !err && errno != EINTR) err = errno;
  if (err) {
    ::unlink(part.c_str());
    part.clear();
    return std::strerror(err);
  }
  return "";
}

std::string shotwrite(const std::string& path, const std::string& bytes) {
  std::string part;
  std::string why = shotpart(path, bytes, part);
  // No reason and no part means the bytes already went straight into a device or pipe: nothing to
  // rename.
  if (!why.empty() || part.empty()) return why;
  if (::rename(part.c_str(), path.c_str()) != 0) {
    // Kept before unlink, which may overwrite errno.
    int err = errno;
    ::unlink(part.c_str());
    return std::strerror(err);
  }
  return "";
}

void shotfailed(const std::string& path, const std::string& why) {
  std::string line = "shot " + path + " not written: " + why + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

bool shotsave(const std::string& path, const std::string& bytes) {
  std::string why = shotwrite(path, bytes);
  if (why.empty()) return true;
  shotfailed(path, why);
  return false;
}
