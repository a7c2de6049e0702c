// PNG reading with libpng's simplified API; writing row by row through libpng's own API, so
// that every write is ours to check and the file is only put in place once it is whole.
#include "form/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace form {
namespace {

// Where the encoder's bytes go, and what went wrong.
struct Sink {
  int fd = -1;
  int error = 0;        // errno of the call that failed
  char message[128]{};  // else libpng's own complaint
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<Sink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void WriteBytes(png_structp png, png_bytep data, size_t n) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  while (n > 0) {
    const ssize_t done = write(sink->fd, data, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      sink->error = done < 0 ? errno : EIO;
      png_error(png, "write failed");
    }
    data += done;
    n -= static_cast<size_t>(done);
  }
}

void FlushNothing(png_structp) {}

// Encodes the picture into sink->fd; false with sink's error or message set.
bool Encode(Sink* sink, int width, int height, const uint32_t* pixels) {
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, OnPngError, OnPngWarning);
  if (!png) {
    sink->error = ENOMEM;
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    sink->error = ENOMEM;
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports every failure by jumping back here; nothing above needs undoing but libpng's.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, WriteBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<png_byte>(src[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Writes straight into an open descriptor that is not ours to replace (standard output, a
// device, a FIFO). A reader that went away is a failure to report, not a reason to die of
// SIGPIPE: the signal is held back during the write and a pending one taken away after.
bool EncodeStraight(Sink* sink, int width, int height, const uint32_t* pixels) {
  sigset_t pipe_only, old;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
  sigset_t pending;
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  const bool ok = Encode(sink, width, height, pixels);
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

bool Fail(std::string* reason, const std::string& text) {
  if (reason) *reason = text;
  return false;
}

bool Failed(std::string* reason, const Sink& sink) {
  return Fail(reason, sink.error        ? std::strerror(sink.error)
                      : sink.message[0] ? sink.message
                                        : "cannot encode the picture");
}

// Closes `sink`'s descriptor; a failed close (a delayed write error) counts as the failure
// unless one came before.
bool CloseSink(Sink& sink) {
  if (close(sink.fd) == 0) return true;
  if (!sink.error) sink.error = errno;
  return false;
}

// A temporary file in `folder` (with its slash, or empty for the current one). Unnamed where
// the system allows it (`temp` left empty), so that nothing is left should the program die
// before the picture is whole; else hidden under a name beside the target, put in `temp`.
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
bool WriteReplacing(const std::string& target, const struct stat* existing, int width, int height,
                    const uint32_t* pixels, std::string* reason) {
  if (existing && access(target.c_str(), W_OK) != 0) return Fail(reason, std::strerror(errno));
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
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
  Sink sink;
  sink.fd = fd;
  bool ok = fchmod(fd, mode) == 0;
  if (!ok) sink.error = errno;
  ok = ok && Encode(&sink, width, height, pixels);
  // On the disk before it takes the old file's place, so that no crash leaves an empty one.
  if (ok && fsync(fd) != 0) {
    sink.error = errno;
    ok = false;
  }
  if (ok && temp.empty() && !NameTemp(fd, hidden_base, temp)) {
    sink.error = errno;
    ok = false;
  }
  ok = CloseSink(sink) && ok;
  if (ok && rename(temp.c_str(), target.c_str()) != 0) {
    sink.error = errno;
    ok = false;
  }
  if (ok) return true;
  if (!temp.empty()) unlink(temp.c_str());
  return Failed(reason, sink);
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const uint32_t* native_pixels,
              std::string* reason) {
  if (width <= 0 || height <= 0 || !native_pixels) return Fail(reason, "no picture to write");
  if (path.empty()) return Fail(reason, std::strerror(ENOENT));
  Sink sink;
  if (path == "-") {
    sink.fd = STDOUT_FILENO;
    return EncodeStraight(&sink, width, height, native_pixels) || Failed(reason, sink);
  }
  std::string target;
  if (const int error = FollowLinks(path, target)) return Fail(reason, std::strerror(error));
  struct stat st;
  if (stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) return Fail(reason, std::strerror(errno));
    return WriteReplacing(target, nullptr, width, height, native_pixels, reason);
  }
  if (S_ISREG(st.st_mode)) return WriteReplacing(target, &st, width, height, native_pixels, reason);
  // Not ours to replace: written into as it stands, never truncated or removed.
  sink.fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (sink.fd < 0) return Fail(reason, std::strerror(errno));
  const bool ok = EncodeStraight(&sink, width, height, native_pixels);
  return (CloseSink(sink) && ok) || Failed(reason, sink);
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
  return true;
}

}  // namespace form
