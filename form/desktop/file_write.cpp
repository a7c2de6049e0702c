// Links followed, a temporary file beside the target synced and renamed over it, or a straight
// write with SIGPIPE held back; errno values turned into the reasons a user reads.
#include "form/desktop/file_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace form {
namespace {

bool Fail(std::string* reason, const std::string& text) {
  if (reason) *reason = text;
  return false;
}

// The reason for a failed write: the errno value, else the writer's message.
bool Failed(std::string* reason, int error, const std::string& message) {
  return Fail(reason, error              ? std::strerror(error)
                      : !message.empty() ? message
                                         : "cannot write the file");
}

// Writes straight into an open descriptor that is not ours to replace (standard output, a
// device, a FIFO). A reader that went away is a failure to report, not a reason to die of
// SIGPIPE: the signal is held back during the write and a pending one taken away after.
bool WriteStraight(int fd, const WriteContent& write, int& error, std::string& message) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  sigset_t pending;
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  const bool ok = write(fd, error, message);
  if (!was_pending) {
    const timespec none{0, 0};
    while (sigtimedwait(&pipe_only, nullptr, &none) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

// The path that symbolic links at `path` lead to (itself when it is none); the final one need
// not exist yet. 0 or an errno value.
int FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = readlink(target.c_str(), buf.data(), buf.size() - 1);
    if (n < 0) return errno;
    std::string link(buf.data(), static_cast<size_t>(n));
    const size_t slash = target.rfind('/');
    if (link[0] != '/' && slash != std::string::npos) link = target.substr(0, slash + 1) + link;
    target = link;
  }
  return ELOOP;
}

// Closes `fd`; a failed close (a delayed write error) counts as the failure unless one came
// before.
bool Close(int fd, int& error) {
  if (close(fd) == 0) return true;
  if (!error) error = errno;
  return false;
}

std::string FolderOf(const std::string& target) {
  const size_t slash = target.rfind('/');
  return slash == std::string::npos ? "" : target.substr(0, slash + 1);
}

// A temporary file in `folder` (with its slash, or empty for the current one). Unnamed where
// the system allows it (`temp` left empty), so that nothing is left should the program die
// before the file is whole; else hidden under a name beside the target, put in `temp`.
int OpenTemp(const std::string& folder, const std::string& hidden_base, std::string& temp) {
  temp.clear();
  // The unnamed file gets its name later through /proc.
  if (access("/proc/self/fd", X_OK) == 0) {
    const int fd =
        open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  }
  temp = hidden_base + "XXXXXX";
  return mkostemp(temp.data(), O_CLOEXEC);
}

// Gives the unnamed file `fd` a hidden name of its own, `temp`; false with errno set.
bool NameTemp(int fd, const std::string& hidden_base, std::string& temp) {
  static unsigned counter = 0;
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  for (int tries = 0; tries < 100; ++tries) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%x%x", static_cast<unsigned>(getpid()), ++counter);
    temp = hidden_base + suffix;
    if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return false;
}

// A regular file through a temporary one beside it, renamed over `target` once complete.
bool WriteReplacing(const std::string& target, const struct stat* existing,
                    const WriteContent& write, std::string* reason) {
  if (existing && access(target.c_str(), W_OK) != 0) return Fail(reason, std::strerror(errno));
  const std::string folder = FolderOf(target);
  // Hidden, and short enough for any file name the target itself may have.
  const std::string hidden_base = folder + "." + target.substr(folder.size(), 200) + ".";
  std::string temp;
  const int fd = OpenTemp(folder, hidden_base, temp);
  if (fd < 0) return Fail(reason, std::strerror(errno));
  mode_t mode = 0;
  if (existing) {
    mode = existing->st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  int error = 0;
  std::string message;
  bool ok = fchmod(fd, mode) == 0;
  if (!ok) error = errno;
  ok = ok && write(fd, error, message);
  // On the disk before it takes the old file's place, so that no crash leaves an empty one.
  if (ok && fsync(fd) != 0) {
    error = errno;
    ok = false;
  }
  if (ok && temp.empty() && !NameTemp(fd, hidden_base, temp)) {
    error = errno;
    ok = false;
  }
  ok = Close(fd, error) && ok;
  if (ok && rename(temp.c_str(), target.c_str()) != 0) {
    error = errno;
    ok = false;
  }
  if (ok) return true;
  if (!temp.empty()) unlink(temp.c_str());
  return Failed(reason, error, message);
}

}  // namespace

int WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t done = ::write(fd, p, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return done < 0 ? errno : EIO;
    p += done;
    n -= static_cast<size_t>(done);
  }
  return 0;
}

bool WriteFileWhole(const std::string& path, const WriteContent& write, std::string* reason) {
  if (path.empty()) return Fail(reason, std::strerror(ENOENT));
  int error = 0;
  std::string message;
  if (path == "-")
    return WriteStraight(STDOUT_FILENO, write, error, message) || Failed(reason, error, message);
  std::string target;
  if (const int e = FollowLinks(path, target)) return Fail(reason, std::strerror(e));
  struct stat st;
  if (stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return Fail(reason, std::strerror(errno));
    return WriteReplacing(target, nullptr, write, reason);
  }
  if (S_ISREG(st.st_mode)) return WriteReplacing(target, &st, write, reason);
  if (S_ISDIR(st.st_mode)) return Fail(reason, std::strerror(EISDIR));
  // Not ours to replace: written into as it stands, never truncated or removed.
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Fail(reason, std::strerror(errno));
  const bool ok = WriteStraight(fd, write, error, message);
  return (Close(fd, error) && ok) || Failed(reason, error, message);
}

bool CanWriteFile(const std::string& path, std::string* reason) {
  if (path.empty()) return Fail(reason, std::strerror(ENOENT));
  if (path == "-") return true;
  std::string target;
  if (const int e = FollowLinks(path, target)) return Fail(reason, std::strerror(e));
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Fail(reason, std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode)) return true;  // a device or FIFO, opened when written
    if (access(target.c_str(), W_OK) != 0) return Fail(reason, std::strerror(errno));
  } else if (errno != ENOENT) {
    return Fail(reason, std::strerror(errno));
  }
  // The temporary file goes in the folder: it must be one, and writable.
  const std::string folder = FolderOf(target);
  const std::string dir = folder.empty() ? "." : folder;
  if (stat(dir.c_str(), &st) != 0) return Fail(reason, std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return Fail(reason, std::strerror(ENOTDIR));
  if (access(dir.c_str(), W_OK | X_OK) != 0) return Fail(reason, std::strerror(errno));
  return true;
}

}  // namespace form
