// Window test driver: one private Xvfb (and openbox, when asked) per driver, programs started
// tied to the test's life, and one Xlib connection for input (XTest), screenshots (XGetImage) and
// window-manager requests (EWMH).
#include "tests/window_driver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

// Starts programs on a display that belongs to one test, plays the user's mouse and keyboard
// there, and reads back pixels, window properties and exit codes. The constructor brings up the
// server, the connection, the keyboard map and, if asked, the window manager, in that order, and
// sets ready_ last. Start or CreateWindow then picks target_, the window that pointer coordinates,
// window shots and window-manager requests refer to. Requests are synced to the server, but a
// program or window manager reacts in its own time, so callers poll with WaitFor. Running collects
// the program's end once and keeps it in exit_status_.
extern char** environ;

namespace {

// Windows come and go under the driver (a program that ends, a dialog that closes): a request
// about a window that is gone is not an error for a test.
int IgnoreXErrors(Display*, XErrorEvent*) {
  // Xlib ignores this value. What counts is that a handler is installed, since the default one
  // ends the process. Callers notice a failed request by its own result, such as a null image from
  // XGetImage.
  return 0;
}

// Starts `argv` with DISPLAY set to `display` (unset when empty). The child is killed when the
// test process ends, also by a crash, so no server or program outlives its test.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& display, bool quiet) {
  // Everything the child needs is built before fork, so that between fork and exec it makes only a
  // few system calls and allocates nothing.
  std::vector<std::string> env_strings;
  // rfind from position 0 matches only at the start of the string, so a variable like
  // WAYLAND_DISPLAY= is passed on.
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env_strings.push_back(*e);
  if (!display.empty()) env_strings.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  // Pointers are taken once env_strings is complete: adding a string later could move the others
  // and leave envp dangling.
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> copy = argv;
  std::vector<char*> args;
  for (auto& s : copy) args.push_back(s.data());
  args.push_back(nullptr);
  // Read before the fork, so that the child can tell whether its parent is still the same process.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent ended before prctl took effect, no death signal will ever come. The child has a
  // new parent by then and ends itself here.
  if (getppid() != parent) _exit(127);
  if (quiet) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
  }
  // Looks the program up in PATH, which is how "Xvfb" and "openbox" are found, and returns only on
  // failure. _exit then skips the exit handlers and stdio buffers copied from the test process.
  execvpe(args[0], args.data(), envp.data());
  _exit(127);
}

// Decodes one UTF-8 sequence at `i`, advancing it; malformed bytes stand for themselves.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  // The lead byte tells how many bytes follow. For C3 A9, extra is 1, the mask 0x3f >> 1 keeps 3
  // of the lead byte, and (3 << 6) | 0x29 gives 0xE9.
  int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
  // A sequence cut off by the end of the string is read as a single byte, so nothing past the end
  // is touched.
  if (i + extra >= s.size()) extra = 0;
  uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (b(i + k) & 0x3f);
  i += 1 + extra;
  return cp;
}

// Keysyms of printable Latin-1 characters equal their code points. Other characters use X's
// Unicode range: U+20AC becomes 0x010020AC. Line ends, tab and backspace become the keys that type
// them.
unsigned long KeysymOf(uint32_t cp) {
  if (cp == '\n' || cp == '\r') return XK_Return;
  if (cp == '\t') return XK_Tab;
  if (cp == 0x08) return XK_BackSpace;
  if ((cp >= 0x20 && cp <= 0x7e) || (cp >= 0xa0 && cp <= 0xff)) return cp;
  return 0x01000000 | cp;
}

}  // namespace

// The Xlib side of the driver, kept out of the header. Xlib's type is written ::Window because
// WindowDriver has a method called Window that hides it in this scope.
struct WindowDriver::X {
  ::Display* dpy = nullptr;
  ::Window root = 0;
  // Set once by the constructor; Grab clips to this size.
  int screen_w = 0, screen_h = 0;
  // Where each keysym sits in the keyboard map: its key code and whether Shift reaches it.
  std::map<unsigned long, std::pair<KeyCode, bool>> keys;
  std::vector<KeyCode> spare;  // key codes with no symbols, for characters not on the map

  // Creates the atom if nobody has used the name yet, so asking for a property no program ever set
  // finds nothing instead of failing.
  Atom A(const char* name) { return XInternAtom(dpy, name, False); }

  // Fills keys and spare from the server's map. It must run before the first CodeFor, which would
  // otherwise find neither a key nor a spare code.
  void ReadKeyboardMap() {
    int min_code = 0, max_code = 0, per = 0;
    XDisplayKeycodes(dpy, &min_code, &max_code);
    KeySym* map =
        XGetKeyboardMapping(dpy, static_cast<KeyCode>(min_code), max_code - min_code + 1, &per);
    // Both loops run downwards because a later assignment overwrites an earlier one. Within a row
    // the unshifted column is written last, so a symbol found in both columns, as with the space
    // bar, is typed without Shift.
    for (int code = max_code; code >= min_code; --code) {
      // The map is one flat array with `per` symbols for each code, starting at min_code: with
      // min_code 8 and 7 symbols each, code 10 starts at index 14.
      const KeySym* row = map + static_cast<size_t>(code - min_code) * per;
      // A code is spare only if all its columns are empty. Symbols found beyond the first two
      // columns are not entered in keys, so CodeFor binds a spare code for them.
      bool empty = true;
      for (int i = 0; i < per; ++i) empty = empty && row[i] == NoSymbol;
      if (empty) spare.push_back(static_cast<KeyCode>(code));
      // Lower codes win, so the main block's keys are used before the keypad's.
      for (int i = std::min(per, 2) - 1; i >= 0; --i)
        if (row[i] != NoSymbol) keys[row[i]] = {static_cast<KeyCode>(code), i == 1};
    }
    XFree(map);
  }

  // A key code for `keysym`, binding a spare code to it if the map has none.
  std::pair<KeyCode, bool> CodeFor(unsigned long keysym) {
    auto it = keys.find(keysym);
    if (it != keys.end()) return it->second;
    // Code 0 means the symbol cannot be typed; FakeKey then sends nothing.
    if (spare.empty()) return {0, false};
    const KeyCode code = spare.back();
    spare.pop_back();
    // The symbol goes in both the plain and the Shift column, so it comes out the same whether or
    // not Shift is held, and `false` below is right.
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(dpy, code, 2, both, 1);
    XSync(dpy, False);
    // A binding is never undone: a program may read the key event only after a restore.
    return keys[keysym] = {code, false};
  }

  // The names held in an atom-list property. A missing property comes back with format 0 and gives
  // an empty list, as does a window that is gone.
  std::vector<std::string> AtomList(::Window w, const char* property) {
    std::vector<std::string> out;
    Atom type;
    int format;
    unsigned long n = 0, rest;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, A(property), 0, 1024, False, XA_ATOM, &type, &format, &n, &rest,
                           &data) == Success &&
        data && format == 32) {
      // Xlib hands out format 32 items as C longs, even where a long has 64 bits, so they are read
      // as Atom and not as 32-bit integers.
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      for (unsigned long i = 0; i < n; ++i) {
        char* name = XGetAtomName(dpy, atoms[i]);
        if (name) out.emplace_back(name);
        XFree(name);
      }
    }
    if (data) XFree(data);
    return out;
  }

  // `kind` must be the type the property was stored with, or no items are returned: the window
  // manager's check window needs XA_WINDOW, the work area the default.
  std::vector<long> Cardinals(::Window w, const char* property, Atom kind = XA_CARDINAL) {
    std::vector<long> out;
    Atom type;
    int format;
    unsigned long n = 0, rest;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, A(property), 0, 64, False, kind, &type, &format, &n, &rest,
                           &data) == Success &&
        data && format == 32) {
      const auto* v = reinterpret_cast<const long*>(data);
      out.assign(v, v + n);
    }
    if (data) XFree(data);
    return out;
  }

  // Prefers the UTF-8 title and falls back to the older WM_NAME when that is missing or empty. The
  // length 1024 counts 4-byte units, so at most 4096 bytes are read.
  std::string Title(::Window w) {
    std::string title;
    Atom type;
    int format;
    unsigned long n = 0, rest;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, A("_NET_WM_NAME"), 0, 1024, False, A("UTF8_STRING"), &type,
                           &format, &n, &rest, &data) == Success &&
        data && n > 0)
      title.assign(reinterpret_cast<char*>(data), n);
    if (data) XFree(data);
    if (title.empty()) {
      char* name = nullptr;
      if (XFetchName(dpy, w, &name) && name) title = name;
      if (name) XFree(name);
    }
    return title;
  }

  // Viewable means that the window and all its ancestors are mapped, so a window inside an
  // unmapped frame does not count. Window 0 gives false.
  bool Viewable(::Window w) {
    XWindowAttributes a;
    return w && XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable;
  }

  // Depth first through the window tree: with a window manager the program's window is a
  // child of its frame.
  ::Window Find(::Window w, const std::string& title) {
    // The title only has to contain the text. Unmapped windows never match, so a dialog that was
    // hidden rather than destroyed counts as closed.
    if (w != root && Viewable(w) && Title(w).find(title) != std::string::npos) return w;
    ::Window r, parent, *kids = nullptr;
    unsigned int n = 0;
    // A window destroyed since its parent was listed fails here and counts as not found; the
    // search goes on with its siblings.
    if (!XQueryTree(dpy, w, &r, &parent, &kids, &n)) return 0;
    ::Window found = 0;
    for (unsigned int i = n; i-- > 0 && !found;) found = Find(kids[i], title);  // topmost first
    if (kids) XFree(kids);
    return found;
  }

  // Window managers take such requests as client messages sent to the root, though
  // e.xclient.window names the window meant. The mask delivers them to the client that manages the
  // root's children.
  void SendToRoot(::Window w, Atom message, long a0, long a1 = 0, long a2 = 0, long a3 = 0,
                  long a4 = 0) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = message;
    e.xclient.format = 32;
    e.xclient.data.l[0] = a0;
    e.xclient.data.l[1] = a1;
    e.xclient.data.l[2] = a2;
    e.xclient.data.l[3] = a3;
    e.xclient.data.l[4] = a4;
    XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(dpy, False);
  }

  // Reads from the root, so anything lying over the area is in the picture too.
  Screenshot Grab(int x, int y, int w, int h) {
    Screenshot s;
    // XGetImage fails for a rectangle that leaves the screen, so it is clipped first. A window at
    // x = -10, 100 wide, gives a shot 90 wide whose column 0 is the window's column 10. With
    // nothing on the screen the shot is empty.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, screen_w), y1 = std::min(y + h, screen_h);
    if (x1 <= x0 || y1 <= y0) return s;
    XImage* im = XGetImage(dpy, root, x0, y0, static_cast<unsigned>(x1 - x0),
                           static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
    if (!im) return s;
    s.width = im->width;
    s.height = im->height;
    s.pixels.resize(static_cast<size_t>(s.width) * s.height);
    // True when the pixels already lie in memory as 0xRRGGBB in 32-bit words; rows can then be
    // copied instead of converted pixel by pixel.
    const bool plain = im->bits_per_pixel == 32 && im->red_mask == 0xff0000 &&
                       im->green_mask == 0xff00 && im->blue_mask == 0xff &&
                       im->byte_order == LSBFirst;
    for (int row = 0; row < s.height; ++row) {
      uint32_t* out = &s.pixels[static_cast<size_t>(row) * s.width];
      if (plain) {
        // Copied row by row because the image's rows may be padded. The top byte holds no colour
        // and is cleared below, so that comparisons see colours only.
        std::memcpy(out, im->data + static_cast<size_t>(row) * im->bytes_per_line,
                    static_cast<size_t>(s.width) * 4);
        for (int col = 0; col < s.width; ++col) out[col] &= 0xffffff;
        continue;
      }
      for (int col = 0; col < s.width; ++col) {
        const unsigned long p = XGetPixel(im, col, row);
        // Moves mask and value down together until the mask starts at bit 0, then scales to
        // 0..255. With mask 0xf800, a field of 31 gives 255 and one of 16 gives 16 * 255 / 31 =
        // 131.
        auto channel = [p](unsigned long mask) {
          // An empty mask has no lowest bit, so the loop below would never end.
          if (!mask) return 0u;
          unsigned long v = p & mask;
          while (!(mask & 1)) {
            mask >>= 1;
            v >>= 1;
          }
          return static_cast<unsigned>(v * 255 / mask);
        };
        out[col] =
            channel(im->red_mask) << 16 | channel(im->green_mask) << 8 | channel(im->blue_mask);
      }
    }
    XDestroyImage(im);
    return s;
  }
};

int Screenshot::CountDiffering(const Screenshot& other) const {
  // Shots of different sizes count as wholly different, measured by this shot's area. An empty
  // shot on the left therefore gives 0, and a wait for "more than 50" goes on while the window has
  // no picture.
  if (other.width != width || other.height != height) return width * height;
  int n = 0;
  for (size_t i = 0; i < pixels.size(); ++i) n += pixels[i] != other.pixels[i] ? 1 : 0;
  return n;
}

// x1 and y1 are exclusive. The region is clipped to the shot, except when the sizes differ: then
// its full area is returned, so 290, 84, 310, 100 gives 20 * 16 = 320.
int Screenshot::CountDiffering(const Screenshot& other, int x0, int y0, int x1, int y1) const {
  if (other.width != width || other.height != height) return (x1 - x0) * (y1 - y0);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += At(x, y) != other.At(x, y) ? 1 : 0;
  return n;
}

void WindowDriver::Nap(int ms) {
  usleep(static_cast<useconds_t>(ms) * 1000);
}

// Throws nothing when the display fails: each early return leaves before ready_ is assigned, which
// is why tests ask DisplayReady first.
WindowDriver::WindowDriver(int screen_width, int screen_height, Desktop desktop) : x_(new X) {
  XSetErrorHandler(IgnoreXErrors);
  // Xvfb picks a free display number itself and writes it to the pipe once it accepts
  // connections, so tests running side by side never share (or steal) a display. A server
  // that then cannot be reached is replaced by a fresh one.
  for (int attempt = 0; attempt < 3 && !x_->dpy; ++attempt) {
    if (!StartXvfb(screen_width, screen_height, desktop != kBareWithoutGlx)) continue;
    x_->dpy = XOpenDisplay(display_.c_str());
    if (!x_->dpy) Stop(xvfb_pid_);
  }
  if (!x_->dpy) return;
  x_->root = DefaultRootWindow(x_->dpy);
  x_->screen_w = DisplayWidth(x_->dpy, DefaultScreen(x_->dpy));
  x_->screen_h = DisplayHeight(x_->dpy, DefaultScreen(x_->dpy));
  int event, error, major, minor;
  // Without the XTest extension no mouse or key event can be faked.
  if (!XTestQueryExtension(x_->dpy, &event, &error, &major, &minor)) return;
  x_->ReadKeyboardMap();
  ready_ = desktop != kWindowManager || StartWindowManager();
}

bool WindowDriver::StartXvfb(int screen_width, int screen_height, bool glx) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const std::string screen =
      std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24";
  // -displayfd takes the number of the pipe's write end, which the child inherits open.
  std::vector<std::string> args = {
      "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"};
  if (!glx) args.insert(args.end(), {"-extension", "GLX"});
  xvfb_pid_ = Spawn(args, "", false);
  // The parent's copy must be closed before reading, or a server that dies would never produce the
  // end of file and the read would hang.
  close(fds[1]);
  std::string number;
  char c;
  // Xvfb writes the number and a newline when ready; end of file means it failed.
  while (xvfb_pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) {
    Stop(xvfb_pid_);
    return false;
  }
  display_ = ":" + number;
  return true;
}

bool WindowDriver::StartWindowManager() {
  wm_pid_ = Spawn({"openbox", "--sm-disable"}, display_, true);
  if (wm_pid_ <= 0) return false;
  // The window manager is in charge once it names its check window on the root.
  const bool up = WaitFor([&] {
    // A nonzero result also covers the -1 that waitpid gives once an earlier poll has collected
    // the process, so the check after the probe still sees that it ended.
    if (waitpid(wm_pid_, nullptr, WNOHANG) != 0) return true;  // ended: fail below
    const auto check = x_->Cardinals(x_->root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    return !check.empty() && check[0] != 0;
  });
  // It names the check window before it handles map requests: a window mapped in between
  // would never show. A window of our own that it frames and maps proves it is ready.
  // A request that came too early is lost, so the probe is mapped again every second.
  ::Window probe = XCreateSimpleWindow(x_->dpy, x_->root, 0, 0, 8, 8, 0, 0, 0);
  int polls = 0;
  const bool managed = up && WaitFor([&] {
                         if (polls++ % 20 == 0) {
                           // Mapping a window that is already mapped does nothing, so it is
                           // unmapped first to make a new map request.
                           XUnmapWindow(x_->dpy, probe);
                           XMapWindow(x_->dpy, probe);
                           XSync(x_->dpy, False);
                         }
                         ::Window r, parent = 0, *kids = nullptr;
                         unsigned int n;
                         if (XQueryTree(x_->dpy, probe, &r, &parent, &kids, &n) && kids)
                           XFree(kids);
                         // A parent other than the root means that the window manager has put its
                         // frame around the probe.
                         return parent != x_->root && x_->Viewable(probe);
                       });
  XDestroyWindow(x_->dpy, probe);
  XSync(x_->dpy, False);
  if (!managed || waitpid(wm_pid_, nullptr, WNOHANG) != 0) {
    Stop(wm_pid_);
    return false;
  }
  return true;
}

// Waits without a time limit until the process has ended, which also collects it. The pid is
// passed by reference and set to -1, so a second Stop does nothing.
void WindowDriver::Stop(pid_t& pid) {
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

// Takes the server away abruptly while the program keeps running. The driver's own connection is
// closed first, because Xlib ends a process whose server disappears.
void WindowDriver::KillDisplay() {
  if (x_->dpy) XCloseDisplay(x_->dpy);
  x_->dpy = nullptr;
  Stop(wm_pid_);
  if (xvfb_pid_ > 0) {
    kill(xvfb_pid_, SIGKILL);
    waitpid(xvfb_pid_, nullptr, 0);
  }
  xvfb_pid_ = -1;
}

// Clients go before the server: the program, the window manager, then this connection. Otherwise
// they would lose their display while still running.
WindowDriver::~WindowDriver() {
  if (program_pid_ > 0 && Running()) {
    kill(program_pid_, SIGKILL);
    waitpid(program_pid_, nullptr, 0);
  }
  Stop(wm_pid_);
  if (x_->dpy) XCloseDisplay(x_->dpy);
  Stop(xvfb_pid_);
  delete x_;
}

bool WindowDriver::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& title) {
  if (!x_->dpy) return false;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  // A program that ends before its window shows (a display that refused it under load) is
  // started again, twice at most; one that keeps running but shows no window fails.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // -1 stands for "not ended yet". Without the reset Running would report the previous attempt's
    // end for the new process.
    exit_status_ = -1;
    target_ = 0;
    program_pid_ = Spawn(argv, display_, false);
    if (program_pid_ <= 0) return false;
    const bool shown = WaitFor(
        [&] {
          // An ended program also stops the wait, so `shown` false means only a timeout; the
          // Running check further down tells a found window from an ended program.
          if (!Running()) return true;
          target_ = FindWindow(title);
          return target_ != 0;
        },
        60.0);
    if (!shown) return false;
    if (Running()) return true;
    std::fprintf(stderr, "%s ended with status %d before its window showed\n", program.c_str(),
                 ExitStatus());
  }
  return false;
}

// Unlike Start, neither waits for a window nor changes target_.
bool WindowDriver::Launch(const std::string& program, const std::vector<std::string>& args) {
  if (!x_->dpy) return false;
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  exit_status_ = -1;
  program_pid_ = Spawn(argv, display_, false);
  return program_pid_ > 0;
}

void WindowDriver::Signal(int sig) {
  if (program_pid_ > 0 && Running()) kill(program_pid_, sig);
}

// The window belongs to the test's own connection and becomes the target, so later pointer
// coordinates are relative to it.
unsigned long WindowDriver::CreateWindow(int x, int y, int width, int height, uint32_t color) {
  if (!x_->dpy) return 0;
  XSetWindowAttributes a{};
  a.background_pixel = color;  // the 24-bit TrueColor screen takes it as it stands
  a.override_redirect = True;  // placed as asked, with or without a window manager
  target_ = XCreateWindow(x_->dpy, x_->root, x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
  XMapRaised(x_->dpy, target_);
  XSync(x_->dpy, False);
  return target_;
}

unsigned long WindowDriver::CreateArgbWindow(int x, int y, int width, int height) {
  XVisualInfo info;
  if (!x_->dpy || !XMatchVisualInfo(x_->dpy, DefaultScreen(x_->dpy), 32, TrueColor, &info))
    return 0;
  XSetWindowAttributes a{};
  // A window whose depth differs from its parent's needs its own colormap and border pixel; with
  // the inherited ones the server refuses to create it.
  a.colormap = XCreateColormap(x_->dpy, x_->root, info.visual, AllocNone);
  a.background_pixel = 0;
  a.border_pixel = 0;
  a.override_redirect = True;
  target_ = XCreateWindow(x_->dpy, x_->root, x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, 32, InputOutput, info.visual,
                          CWColormap | CWBackPixel | CWBorderPixel | CWOverrideRedirect, &a);
  XMapRaised(x_->dpy, target_);
  XSync(x_->dpy, False);
  return target_;
}

// Reads the target itself, not the root, so the alpha byte of a 32-bit window is kept, which Grab
// drops. A failed read also returns 0.
uint32_t WindowDriver::RawPixel(int x, int y) {
  if (!x_->dpy || !target_) return 0;
  XImage* image = XGetImage(x_->dpy, target_, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const uint32_t p = static_cast<uint32_t>(XGetPixel(image, 0, 0));
  XDestroyImage(image);
  return p;
}

void WindowDriver::DestroyTarget() {
  if (!x_->dpy || !target_) return;
  XDestroyWindow(x_->dpy, target_);
  XSync(x_->dpy, False);
  target_ = 0;
}

std::string WindowDriver::Window() const {
  return target_ ? std::to_string(target_) : "";
}

unsigned long WindowDriver::FindWindow(const std::string& title) {
  return x_->dpy ? x_->Find(x_->root, title) : 0;
}

// Coordinates are translated to the root because a framed window's own x and y are relative to its
// frame. On failure w and h stay -1.
bool WindowDriver::Geometry(int& x, int& y, int& w, int& h) {
  x = y = w = h = -1;
  XWindowAttributes a;
  ::Window child;
  if (!target_ || !XGetWindowAttributes(x_->dpy, target_, &a) ||
      !XTranslateCoordinates(x_->dpy, target_, x_->root, 0, 0, &x, &y, &child))
    return false;
  w = a.width;
  h = a.height;
  return w > 0 && h > 0;
}

bool WindowDriver::Viewable() {
  return x_->Viewable(target_);
}

// Coordinates are relative to the target's client area, or to the screen when there is no target.
void WindowDriver::MoveTo(int x, int y) {
  int rx = x, ry = y;
  ::Window child;
  if (target_) XTranslateCoordinates(x_->dpy, target_, x_->root, x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(x_->dpy, -1, rx, ry, CurrentTime);
  XSync(x_->dpy, False);
}

void WindowDriver::Click(int x, int y, int button) {
  MoveTo(x, y);
  Press(button);
  Release(button);
}

// The button stays down until Release; a MoveTo in between makes a drag.
void WindowDriver::Press(int button) {
  XTestFakeButtonEvent(x_->dpy, static_cast<unsigned>(button), True, CurrentTime);
  XSync(x_->dpy, False);
}

void WindowDriver::Release(int button) {
  XTestFakeButtonEvent(x_->dpy, static_cast<unsigned>(button), False, CurrentTime);
  XSync(x_->dpy, False);
}

// Tells whether the target holds the focus on return. With a window manager it asks and waits up
// to 10 seconds, since the manager decides.
bool WindowDriver::Focus() {
  auto focused = [&] {
    ::Window f = 0;
    int revert;
    XGetInputFocus(x_->dpy, &f, &revert);
    // The focus may sit on the target or inside it.
    for (::Window w = f; w && w != x_->root;) {
      if (w == target_) return true;
      ::Window r, parent, *kids = nullptr;
      unsigned int n;
      if (!XQueryTree(x_->dpy, w, &r, &parent, &kids, &n)) return false;
      if (kids) XFree(kids);
      w = parent;
    }
    return false;
  };
  if (!target_ || focused()) return target_ != 0;
  if (HasWindowManager()) {
    x_->SendToRoot(target_, x_->A("_NET_ACTIVE_WINDOW"), 2, CurrentTime);
    return WaitFor(focused, 10.0);
  }
  // The server refuses this for a window that is not viewable, and the error is swallowed, so the
  // result is read back.
  XSetInputFocus(x_->dpy, target_, RevertToPointerRoot, CurrentTime);
  XSync(x_->dpy, False);
  return focused();
}

// Shift goes down before the key and up after it, so that the key is read as shifted. Nothing is
// synced here; Key and Type do that once at their end.
void WindowDriver::FakeKey(unsigned long keysym, bool press) {
  const auto [code, shifted] = x_->CodeFor(keysym);
  if (!code) return;
  const KeyCode shift = XKeysymToKeycode(x_->dpy, XK_Shift_L);
  if (shifted && press) XTestFakeKeyEvent(x_->dpy, shift, True, CurrentTime);
  XTestFakeKeyEvent(x_->dpy, code, press ? True : False, CurrentTime);
  if (shifted && !press) XTestFakeKeyEvent(x_->dpy, shift, False, CurrentTime);
}

// Presses a combination such as "ctrl+shift+a" in the order given and releases it in reverse, so
// the modifiers are held around the last key.
void WindowDriver::Key(const std::string& keys) {
  Focus();
  std::vector<unsigned long> syms;
  size_t start = 0;
  while (start <= keys.size()) {
    // Searching from start + 1 keeps a plus at the start of a name: "ctrl++" splits into "ctrl"
    // and "+". An empty name, as after "ctrl+", presses nothing.
    size_t plus = keys.find('+', start + 1);  // "+" alone, or "ctrl++", names the plus key
    if (plus == std::string::npos) plus = keys.size();
    std::string name = keys.substr(start, plus - start);
    start = plus + 1;
    static const std::map<std::string, unsigned long> kModifiers = {
        {"ctrl", XK_Control_L}, {"control", XK_Control_L}, {"alt", XK_Alt_L},
        {"shift", XK_Shift_L},  {"super", XK_Super_L},     {"meta", XK_Meta_L}};
    if (auto m = kModifiers.find(name); m != kModifiers.end()) {
      syms.push_back(m->second);
      continue;
    }
    // Accepts X names such as "Return" or "F4". A text that is no such name, like "+", goes by its
    // first character instead.
    unsigned long sym = XStringToKeysym(name.c_str());
    if (sym == NoSymbol && !name.empty()) {
      size_t i = 0;
      sym = KeysymOf(NextCodePoint(name, i));
    }
    if (sym != NoSymbol) syms.push_back(sym);
  }
  for (unsigned long s : syms) FakeKey(s, true);
  for (size_t i = syms.size(); i-- > 0;) FakeKey(syms[i], false);
  XSync(x_->dpy, False);
}

// Each character is pressed and released before the next, so repeated letters arrive as separate
// keys; a newline types Return.
void WindowDriver::Type(const std::string& text) {
  Focus();
  for (size_t i = 0; i < text.size();) {
    const unsigned long sym = KeysymOf(NextCodePoint(text, i));
    FakeKey(sym, true);
    FakeKey(sym, false);
  }
  XSync(x_->dpy, False);
}

Screenshot WindowDriver::Shoot() {
  return x_->Grab(0, 0, x_->screen_w, x_->screen_h);
}

// Empty while the window is unmapped or minimized, so callers check the width or poll.
Screenshot WindowDriver::ShootWindow() {
  int x, y, w, h;
  if (!Viewable() || !Geometry(x, y, w, h)) return {};
  return x_->Grab(x, y, w, h);
}

void WindowDriver::Minimize() {
  // Being minimized is a state a window manager keeps; without one the window is just unmapped,
  // and Restore maps it again.
  if (HasWindowManager())
    XIconifyWindow(x_->dpy, target_, DefaultScreen(x_->dpy));
  else
    XUnmapWindow(x_->dpy, target_);
  XSync(x_->dpy, False);
}

void WindowDriver::Restore() {
  if (HasWindowManager()) {
    x_->SendToRoot(target_, x_->A("_NET_ACTIVE_WINDOW"), 2, CurrentTime);
  } else {
    XMapRaised(x_->dpy, target_);
    XSync(x_->dpy, False);
  }
}

// Action 1 adds and 0 removes. Two states fit in one message, so both directions of maximizing
// change in one step.
void WindowDriver::ChangeState(bool add, const char* first, const char* second) {
  x_->SendToRoot(target_, x_->A("_NET_WM_STATE"), add ? 1 : 0, static_cast<long>(x_->A(first)),
                 second ? static_cast<long>(x_->A(second)) : 0, 2);
}

void WindowDriver::SetMaximized(bool maximized) {
  ChangeState(maximized, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

void WindowDriver::ResizeTo(int client_width, int client_height) {
  if (HasWindowManager()) {
    // Gravity as the window's own, width and height given, asked for by a pager.
    const long flags = (1L << 10) | (1L << 11) | (2L << 12);
    // The two zeros are x and y. Bits 8 and 9 of the flags are clear, so they are ignored.
    x_->SendToRoot(target_, x_->A("_NET_MOVERESIZE_WINDOW"), flags, 0, 0, client_width,
                   client_height);
  } else {
    XResizeWindow(x_->dpy, target_, static_cast<unsigned>(client_width),
                  static_cast<unsigned>(client_height));
    XSync(x_->dpy, False);
  }
}

// A request, not a kill: the program may answer with a question or stay open. It returns at once;
// WaitExit waits for the end.
void WindowDriver::Close() {
  if (HasWindowManager()) {
    x_->SendToRoot(target_, x_->A("_NET_CLOSE_WINDOW"), CurrentTime, 2);
    return;
  }
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = target_;
  e.xclient.message_type = x_->A("WM_PROTOCOLS");
  e.xclient.format = 32;
  // Without a window manager the driver sends the message one would send for the close button.
  e.xclient.data.l[0] = static_cast<long>(x_->A("WM_DELETE_WINDOW"));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(x_->dpy, target_, False, NoEventMask, &e);
  XSync(x_->dpy, False);
}

// The window manager writes this property after it has acted, so following SetMaximized it must be
// polled.
std::vector<std::string> WindowDriver::WmState() {
  return x_->AtomList(target_, "_NET_WM_STATE");
}

std::vector<std::string> WindowDriver::AllowedActions() {
  return x_->AtomList(target_, "_NET_WM_ALLOWED_ACTIONS");
}

bool WindowDriver::Has(const std::vector<std::string>& names, const std::string& name) {
  for (const auto& n : names)
    if (n == name) return true;
  return false;
}

// A 0 means that the window sets no such limit; false means that it has no size hints at all.
bool WindowDriver::SizeHints(int& min_w, int& min_h, int& max_w, int& max_h) {
  min_w = min_h = max_w = max_h = 0;
  XSizeHints hints{};
  long supplied = 0;
  if (!target_ || !XGetWMNormalHints(x_->dpy, target_, &hints, &supplied)) return false;
  if (hints.flags & PMinSize) {
    min_w = hints.min_width;
    min_h = hints.min_height;
  }
  if (hints.flags & PMaxSize) {
    max_w = hints.max_width;
    max_h = hints.max_height;
  }
  return true;
}

// Replaces the whole resource text. Xlib reads it when a connection is opened, so it has to be set
// before the program starts.
void WindowDriver::SetResources(const std::string& text) {
  XChangeProperty(x_->dpy, x_->root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
  XSync(x_->dpy, False);
}

bool WindowDriver::WorkArea(int& x, int& y, int& w, int& h) {
  const auto area = x_->Cardinals(x_->root, "_NET_WORKAREA");
  // The property lists four numbers per desktop; the first desktop's are used.
  if (area.size() >= 4) {
    x = static_cast<int>(area[0]);
    y = static_cast<int>(area[1]);
    w = static_cast<int>(area[2]);
    h = static_cast<int>(area[3]);
    return true;
  }
  x = y = 0;
  w = x_->screen_w;
  h = x_->screen_h;
  // The whole screen is the true answer only without a window manager. With one, false says that
  // it has given no area.
  return !HasWindowManager();
}

bool WindowDriver::Running() {
  if (program_pid_ <= 0) return false;
  // Once collected, the pid may belong to another process, so it is not asked about again.
  if (exit_status_ != -1) return false;
  int status = 0;
  pid_t r = waitpid(program_pid_, &status, WNOHANG);
  if (r == 0) return true;
  // Death by a signal is reported as a shell does: signal 9 gives 137.
  exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

int WindowDriver::ExitStatus() {
  // Refreshes exit_status_, which stays -1 while the program runs.
  Running();
  return exit_status_;
}

double WindowDriver::CpuSeconds() {
  if (!Running()) return -1.0;
  FILE* f = std::fopen(("/proc/" + std::to_string(program_pid_) + "/stat").c_str(), "r");
  if (!f) return -1.0;
  char buf[1024];
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  // Fields 14 and 15 (utime, stime) follow the command name, which ends at the last ')'.
  const char* p = std::strrchr(buf, ')');
  unsigned long utime = 0, stime = 0;
  // Skips the eleven fields from the state to the major faults. Skipped fields are not counted by
  // sscanf, so 2 means that both times were read.
  if (!p || std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime,
                        &stime) != 2)
    return -1.0;
  // The times are in clock ticks: at 100 per second, 250 ticks are 2.5 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Returns -1 if the program is still running when the time is up, so a timeout cannot pass for a
// normal exit with 0.
int WindowDriver::WaitExit(double timeout_s) {
  WaitFor([&] { return !Running(); }, timeout_s);
  return ExitStatus();
}
