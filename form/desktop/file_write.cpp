// A temporary file beside the target, synced and renamed over it (or linked under a free name),
// links followed by the kernel alone, or a straight write with SIGPIPE held back; errno values
// turned into the reasons a user reads.
#include "form/desktop/file_write.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "form/desktop/signals.h"

namespace form {
namespace {

// How many names WriteNewFile tries before it gives up.
constexpr int kMaxNames = 10000;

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

// A hidden name beside `target`, short enough for any file name the target itself may have.
std::string HiddenBase(const std::string& target) {
  const std::string folder = FolderOf(target);
  return folder + "." + target.substr(folder.size(), 200) + ".";
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string ProcPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// The path the kernel opened `fd` at, when /proc tells it and it still names the same file.
bool OpenedPath(int fd, std::string& path) {
  struct stat opened, named;
  char buf[PATH_MAX];
  const ssize_t n = readlink(ProcPath(fd).c_str(), buf, sizeof buf);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf) || buf[0] != '/') return false;
  path.assign(buf, static_cast<size_t>(n));
  return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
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
  static std::atomic<unsigned> counter{0};
  for (int tries = 0; tries < 100; ++tries) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%x%x", static_cast<unsigned>(getpid()), ++counter);
    temp = hidden_base + suffix;
    if (linkat(AT_FDCWD, ProcPath(fd).c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return false;
}

// The whole content in a temporary file beside `target` with permissions `mode`, on the disk
// before it takes a name, so that no crash leaves an empty file. The descriptor stays open in
// `fd` (-1 when none was had); `temp` is its name, empty while it has none.
bool WriteTemp(const std::string& target, mode_t mode, const WriteContent& write, int& fd,
               std::string& temp, int& error, std::string& message) {
  fd = OpenTemp(FolderOf(target), HiddenBase(target), temp);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = fchmod(fd, mode) == 0;
  if (!ok) error = errno;
  ok = ok && write(fd, error, message);
  if (ok && fsync(fd) != 0) {
    error = errno;
    ok = false;
  }
  return ok;
}

// A regular file through a temporary one beside it, renamed over `target` once complete.
bool WriteReplacing(const std::string& target, const struct stat* existing,
                    const WriteContent& write, std::string* reason) {
  if (existing && access(target.c_str(), W_OK) != 0) return Fail(reason, std::strerror(errno));
  int fd = -1, error = 0;
  std::string temp, message;
  bool ok = WriteTemp(target, existing ? existing->st_mode & 07777 : NewFileMode(), write, fd, temp,
                      error, message);
  if (ok && temp.empty() && !NameTemp(fd, HiddenBase(target), temp)) {
    error = errno;
    ok = false;
  }
  if (fd >= 0) ok = Close(fd, error) && ok;
  if (ok && rename(temp.c_str(), target.c_str()) != 0) {
    error = errno;
    ok = false;
  }
  if (ok) return true;
  if (!temp.empty()) unlink(temp.c_str());
  return Failed(reason, error, message);
}

// Written into as it stands, never truncated or removed (a device, a FIFO, standard output).
// A FIFO without a reader, or one that stops reading, would wait for good: a stop signal ends
// the program meanwhile.
bool WriteInto(const std::string& path, const WriteContent& write, std::string* reason) {
  const StopEndsWrite stop(path == "-" ? "standard output" : path);
  int error = 0;
  std::string message;
  if (path == "-")
    return WriteStraight(STDOUT_FILENO, write, error, message) || Failed(reason, error, message);
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return Fail(reason, std::strerror(errno));
  const bool ok = WriteStraight(fd, write, error, message);
  return (Close(fd, error) && ok) || Failed(reason, error, message);
}

// What is at `path` (not a link; `st` from lstat, null when nothing is there) gets the content.
bool WriteAt(const std::string& path, const struct stat* st, const WriteContent& write,
             std::string* reason) {
  if (!st || S_ISREG(st->st_mode)) return WriteReplacing(path, st, write, reason);
  if (S_ISDIR(st->st_mode)) return Fail(reason, std::strerror(EISDIR));
  return WriteInto(path, write, reason);
}

// A symbolic link stays; the file it leads to gets the content. Whether the link may be
// followed is the kernel's to say (it refuses a link planted by another user in a sticky
// folder, or on a mount that follows none), so the kernel follows it: the program never reads
// a link to go where it leads.
bool WriteThroughLink(const std::string& path, const WriteContent& write, std::string* reason) {
  int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
  bool made = false;
  if (fd < 0 && errno == ENOENT) {
    // A link to a file not there yet: made through the link, as the kernel allows.
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    made = fd >= 0;
  }
  if (fd < 0) return Fail(reason, std::strerror(errno));
  struct stat st {};
  std::string target;
  const bool named = fstat(fd, &st) == 0 && OpenedPath(fd, target);
  close(fd);
  if (!named) {
    // Without /proc there is no name to put a whole file under: written in place, through
    // the kernel's following of the link again.
    if (made || S_ISREG(st.st_mode)) {
      const int out = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
      if (out < 0) return Fail(reason, std::strerror(errno));
      int error = 0;
      std::string message;
      const bool ok = write(out, error, message);
      return (Close(out, error) && ok) || Failed(reason, error, message);
    }
    return S_ISDIR(st.st_mode) ? Fail(reason, std::strerror(EISDIR))
                               : WriteInto(path, write, reason);
  }
  const bool ok = WriteAt(target, made ? nullptr : &st, write, reason);
  // The empty file made through the link goes again, unless another has taken its place.
  struct stat now;
  if (!ok && made && lstat(target.c_str(), &now) == 0 && now.st_dev == st.st_dev &&
      now.st_ino == st.st_ino)
    unlink(target.c_str());
  return ok;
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
  if (path == "-") return WriteInto(path, write, reason);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Fail(reason, std::strerror(errno));
    return WriteAt(path, nullptr, write, reason);
  }
  if (S_ISLNK(st.st_mode)) return WriteThroughLink(path, write, reason);
  return WriteAt(path, &st, write, reason);
}

bool WriteNewFile(const std::function<std::string(int n)>& name, const WriteContent& write,
                  std::string* taken, std::string* reason) {
  const std::string first = name(1);
  if (first.empty()) return Fail(reason, std::strerror(ENOENT));
  int fd = -1, error = 0;
  std::string temp, message;
  bool ok = WriteTemp(first, NewFileMode(), write, fd, temp, error, message);
  // The kernel puts the file under a name only while the name is free, at that instant: a
  // file that another program made meanwhile, even within the same second, is never replaced.
  bool placed = false;
  for (int n = 1; ok && !placed && n <= kMaxNames; ++n) {
    const std::string target = n == 1 ? first : name(n);
    int r = -1;
    if (temp.empty()) {
      r = linkat(AT_FDCWD, ProcPath(fd).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
    } else {
      r = renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
      // A file system without the flag: a second hard link fails on a taken name just as well.
      if (r != 0 && (errno == EINVAL || errno == ENOSYS))
        r = link(temp.c_str(), target.c_str());
      else if (r == 0)
        temp.clear();
    }
    if (r == 0) {
      placed = true;
      if (taken) *taken = target;
    } else if (errno != EEXIST) {
      error = errno;
      ok = false;
    }
  }
  if (ok && !placed) {
    error = EEXIST;
    ok = false;
  }
  if (fd >= 0) close(fd);  // synced already: a late close error loses nothing
  if (!temp.empty()) unlink(temp.c_str());
  return ok || Failed(reason, error, message);
}

bool CanWriteFile(const std::string& path, std::string* reason) {
  if (path.empty()) return Fail(reason, std::strerror(ENOENT));
  if (path == "-") return true;
  std::string target = path;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // As the write will: the kernel follows the link or refuses to.
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || Fail(reason, std::strerror(errno));
    if (!OpenedPath(fd, target)) target = path;
    close(fd);
  }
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
