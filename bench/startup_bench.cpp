// Start to first picture: from the exec of a program on the display (DISPLAY; a bare Xvfb)
// until its window first shows a picture that is not one plain colour, read with XGetImage.
// For yoyo the 3-D drawing area is watched (its controls alone would count as a picture), for
// the others the whole window. Each iteration starts the program afresh and ends it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Program {
  const char* path;
  int left;  // the watched part starts this far right of the window's left edge
};

const Program kPrograms[] = {
    {VORN_PATH, 0}, {IDLER_PATH, 0}, {CURLICUE_PATH, 0}, {FIZZ_PATH, 0}, {YOYO_PATH, 77}};

std::set<Window> TopLevels(Display* dpy) {
  Window root_return, parent;
  Window* children = nullptr;
  unsigned n = 0;
  std::set<Window> out;
  if (XQueryTree(dpy, DefaultRootWindow(dpy), &root_return, &parent, &children, &n)) {
    out.insert(children, children + n);
    XFree(children);
  }
  return out;
}

// The part of `w` from `left` on shows more than one colour.
bool ShowsAPicture(Display* dpy, Window w, int left) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, w, &a) || a.map_state != IsViewable || a.width <= left)
    return false;
  XImage* img = XGetImage(dpy, w, left, 0, static_cast<unsigned>(a.width - left),
                          static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!img) return false;
  // Pixels straight from the rows where they are 32 bits: XGetPixel on every pixel of a
  // screen-sized window takes longer than the start being measured.
  const bool direct = img->bits_per_pixel == 32;
  const auto pixel = [img, direct](int x, int y) -> unsigned long {
    if (!direct) return XGetPixel(img, x, y) & 0xffffff;
    const char* row = img->data + static_cast<size_t>(y) * img->bytes_per_line;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
  };
  const unsigned long first = pixel(0, 0);
  bool differs = false;
  for (int y = 0; y < img->height && !differs; ++y)
    for (int x = 0; x < img->width; ++x)
      if (pixel(x, y) != first) {
        differs = true;
        break;
      }
  XDestroyImage(img);
  return differs;
}

int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;  // a window may go between the listing and the look
}

void BM_StartToFirstPicture(benchmark::State& state) {
  const Program& p = kPrograms[state.range(0)];
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    state.SkipWithError("no display");
    return;
  }
  XSetErrorHandler(IgnoreErrors);
  // STARTUP_BENCH_DIR=dir times the programs of that folder instead (an older build).
  std::string path = p.path;
  const std::string name = path.substr(path.rfind('/') + 1);
  if (const char* dir = std::getenv("STARTUP_BENCH_DIR"); dir && *dir)
    path = std::string(dir) + "/" + name;
  using Clock = std::chrono::steady_clock;
  std::vector<double> times;
  for (auto _ : state) {
    const std::set<Window> before = TopLevels(dpy);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    const auto start = Clock::now();
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start the program");
      break;
    }
    bool seen = false;
    while (!seen && Clock::now() - start < std::chrono::seconds(30)) {
      for (Window w : TopLevels(dpy))
        if (!before.count(w) && ShowsAPicture(dpy, w, p.left)) seen = true;
      if (!seen) usleep(1000);
    }
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    state.SetIterationTime(times.back());
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XSync(dpy, False);
    // The X server and the kernel finish with the last run before the next one starts.
    usleep(500000);
    if (!seen) {
      state.SkipWithError("no picture within 30 s");
      break;
    }
  }
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = 1000.0 * times[times.size() / 2];
    state.counters["min_ms"] = 1000.0 * times.front();
  }
  state.SetLabel(path);
  XCloseDisplay(dpy);
}
BENCHMARK(BM_StartToFirstPicture)
    ->DenseRange(0, 4)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
