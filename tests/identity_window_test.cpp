// Each program names itself to the window manager: WM_CLASS is the program's name (what its
// desktop entry's StartupWMClass says), _NET_WM_ICON is the very picture installed in the
// icon theme, and a dialog carries the same class, transient for the main window.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "form/desktop/png_file.h"
#include "tests/window_driver.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// One connection to the driver's display, closed with the test.
struct Connection {
  explicit Connection(const std::string& name) : dpy(XOpenDisplay(name.c_str())) {}
  ~Connection() {
    if (dpy) XCloseDisplay(dpy);
  }
  Display* dpy;
};

// WM_CLASS as "instance/class", or "" when unset.
std::string ClassOf(Display* dpy, Window w) {
  XClassHint hint{};
  if (!XGetClassHint(dpy, w, &hint)) return "";
  std::string out = std::string(hint.res_name ? hint.res_name : "") + "/" +
                    (hint.res_class ? hint.res_class : "");
  XFree(hint.res_name);
  XFree(hint.res_class);
  return out;
}

// The `size` x `size` image of _NET_WM_ICON as 0x00RRGGBB pixels; empty when there is none.
std::vector<uint32_t> IconOf(Display* dpy, Window w, int size) {
  Atom type;
  int format;
  unsigned long count, rest;
  unsigned char* data = nullptr;
  const Atom prop = XInternAtom(dpy, "_NET_WM_ICON", False);
  if (XGetWindowProperty(dpy, w, prop, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count,
                         &rest, &data) != Success ||
      !data)
    return {};
  const auto* v = reinterpret_cast<const unsigned long*>(data);  // 32-bit items as longs
  std::vector<uint32_t> out;
  for (unsigned long i = 0; i + 2 <= count;) {
    const unsigned long w_ = v[i], h_ = v[i + 1];
    if (w_ == static_cast<unsigned long>(size) && h_ == w_ && i + 2 + w_ * h_ <= count) {
      for (unsigned long k = 0; k < w_ * h_; ++k) out.push_back(v[i + 2 + k] & 0xffffff);
      break;
    }
    i += 2 + w_ * h_;
  }
  XFree(data);
  return out;
}

struct Program {
  const char* name;
  const char* path;
  const char* title;
};

void PrintTo(const Program& p, std::ostream* os) {
  *os << p.name;
}

class Identity : public testing::TestWithParam<Program> {};

TEST_P(Identity, ClassAndIconNameTheProgram) {
  const Program& p = GetParam();
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(p.path, {}, p.title));
  Connection c(d.Display());
  ASSERT_NE(c.dpy, nullptr);
  const Window main = d.WindowId();
  const std::string name = p.name;
  std::string capitalised = name;
  capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
  EXPECT_EQ(ClassOf(c.dpy, main), name + "/" + capitalised);

  // The 32-pixel window icon is the installed 32x32 file, pixel for pixel.
  int w = 0, h = 0;
  std::vector<uint32_t> installed;
  ASSERT_TRUE(
      form::ReadPng(std::string(ICON_DIR) + "/32x32/apps/" + name + ".png", w, h, installed));
  EXPECT_EQ(IconOf(c.dpy, main, 32), installed);
  // Every size a panel may want is there.
  for (int size : {16, 24, 48, 64, 128})
    EXPECT_EQ(IconOf(c.dpy, main, size).size(), static_cast<size_t>(size * size)) << size;
}

INSTANTIATE_TEST_SUITE_P(Programs, Identity,
                         testing::Values(Program{"vorn", VORN_PATH, "VornDots 19981107"},
                                         Program{"idler", IDLER_PATH, "VornDots Win32"},
                                         Program{"curlicue", CURLICUE_PATH, "Spirals"},
                                         Program{"fizz", FIZZ_PATH, "Fizzmoor"},
                                         Program{"yoyo", YOYO_PATH, "yoyo"}),
                         [](const testing::TestParamInfo<Program>& info) {
                           return std::string(info.param.name);
                         });

TEST(IdentityDialog, HelpDialogBelongsToVorn) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  ASSERT_TRUE(d.Start(VORN_PATH, {}, "VornDots 19981107"));
  Connection c(d.Display());
  ASSERT_NE(c.dpy, nullptr);
  const Window main = d.WindowId();
  d.Click(20, 88);  // "Huh ?"
  Window dialog = 0;
  ASSERT_TRUE(d.WaitFor([&] { return (dialog = d.FindWindow("Ooby Blabby")) != 0; }));
  EXPECT_EQ(ClassOf(c.dpy, dialog), "vorn/Vorn");
  Window owner = 0;
  ASSERT_TRUE(XGetTransientForHint(c.dpy, dialog, &owner));
  EXPECT_EQ(owner, main);
  EXPECT_FALSE(IconOf(c.dpy, dialog, 32).empty());
}

}  // namespace
