// Presenting 3-D frames on a real X server: read back into the window's shared-memory image
// where the GL draws in software, through a GL child window where that is asked for (as on a
// hardware driver). Without GLX the programs still draw, or fail as a failed device does;
// without EGL a headless run says why and fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "form/application.h"
#include "form/form.h"
#include "gfx/gl_view.h"
#include "tests/window_driver.h"

namespace {

constexpr uint32_t kViewColor = 0x102030;
constexpr int kViewX = 50, kViewY = 30, kViewW = 100, kViewH = 80;

gfx::Vertex V(float x, float y) {
  return {x, y, 0.5f, 0, 0, -1, 0, 0};
}

// One process, one display: both ways of showing frames, one after the other.
TEST(GfxViewWindow, FramesShowUprightInTheViewBothWaysAndComeBackAfterAnExpose) {
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  setenv("DISPLAY", d.Display().c_str(), 1);
  form::Application app;
  const struct {
    const char* present;
    bool window;
  } cases[] = {{"pixels", false}, {"window", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.present);
    setenv("GFX_PRESENT", c.present, 1);
    form::Form form(200, 150, std::string("view ") + c.present);
    form.SetPosition(0, 0);
    gfx::GlView view(form, kViewX, kViewY, kViewW, kViewH);
    view.SetColor(form::Rgb(0x10, 0x20, 0x30));
    form.Show();
    unsigned long id = 0;
    ASSERT_TRUE(d.WaitFor([&] {
      app.PumpEvents();
      return (id = d.FindWindow(std::string("view ") + c.present)) != 0;
    }));
    d.Target(id);
    Screenshot s;
    const auto shows = [&](auto pred) {
      return d.WaitFor([&] {
        app.PumpEvents();
        s = d.ShootWindow();
        return s.width == 200 && s.height == 150 && pred();
      });
    };
    // Before any frame the view shows its own colour.
    ASSERT_TRUE(shows([&] { return s.At(kViewX + 50, kViewY + 40) == kViewColor; }));

    std::unique_ptr<gfx::Context> ctx;
    ASSERT_EQ(view.CreateContext(ctx), gfx::kOk);
    EXPECT_EQ(view.UsesGlWindow(), c.window);
    gfx::Device& dev = ctx->GetDevice();
    ctx->SetClearColor(0x0000ff);
    ctx->Clear(gfx::kClearTarget | gfx::kClearDepth);
    dev.SetCull(gfx::Cull::None);
    // A white triangle filling the upper-left half of the top-left quarter.
    const gfx::Vertex tri[] = {V(-1, 1), V(0, 1), V(-1, 0)};
    ASSERT_EQ(dev.DrawPrimitive(gfx::Primitive::Triangles, tri, 3, gfx::kDrawUnlit), gfx::kOk);
    ASSERT_EQ(ctx->UpdateFrame(), gfx::kOk);
    const auto upright = [&] {
      return s.At(kViewX + 5, kViewY + 5) == 0xffffff &&
             s.At(kViewX + kViewW - 5, kViewY + 5) == 0x0000ff &&
             s.At(kViewX + 5, kViewY + kViewH - 5) == 0x0000ff &&
             s.At(kViewX + kViewW - 5, kViewY + kViewH - 5) == 0x0000ff &&
             s.At(kViewX - 5, kViewY + 5) != 0x0000ff && s.At(kViewX + 5, kViewY - 5) != 0x0000ff;
    };
    EXPECT_TRUE(shows(upright));

    // Unmapped and mapped again, the window has lost its pixels: the view shows the last
    // frame again without a new one.
    d.Minimize();
    ASSERT_TRUE(d.WaitFor([&] {
      app.PumpEvents();
      return !d.Viewable();
    }));
    d.Restore();
    EXPECT_TRUE(shows(upright));
    EXPECT_EQ(ctx->GetStats().presents, 1);

    // With the frame rate asked for, the figure shows at the view's bottom-left corner, white
    // on black, while the context's own back buffer keeps its blue there.
    app.SetShowFrameRate(true);
    form.SetPictureArea(&view);
    ASSERT_EQ(ctx->UpdateFrame(), gfx::kOk);
    const auto corner = [&](uint32_t colour) {
      return s.Count(kViewX, kViewY + kViewH - 12, kViewX + 60, kViewY + kViewH,
                     [&](uint32_t p) { return p == colour; });
    };
    EXPECT_TRUE(shows([&] {
      return s.At(kViewX + 5, kViewY + 5) == 0xffffff &&
             s.At(kViewX + kViewW - 5, kViewY + 5) == 0x0000ff && corner(0xffffff) > 10 &&
             corner(0) > 10;
    }));
    std::vector<uint32_t> back;
    ASSERT_TRUE(ctx->ReadPixels(back));
    EXPECT_EQ(back[static_cast<size_t>(kViewH - 3) * kViewW + 3] & 0xffffff, 0x0000ffu);
    app.SetShowFrameRate(false);
    form.SetPictureArea(nullptr);
    ctx.reset();
    form.Close();
    app.PumpEvents();
  }
  unsetenv("GFX_PRESENT");
}

bool Background(uint32_t p) {
  return p == 0x0f0f23;
}
// The GL window asked for, as on a hardware driver, or the default choice.
void ForceGlWindow(bool forced) {
  if (forced)
    setenv("GFX_PRESENT", "window", 1);
  else
    unsetenv("GFX_PRESENT");
}

bool Pale(uint32_t p) {
  return ((p >> 16) & 0xff) > 100 && ((p >> 8) & 0xff) > 100 && (p & 0xff) > 100;
}

// Without GLX: read-back draws; a GL window, where forced, cannot be had and fizz says so.
TEST(GfxWithoutGlx, FizzDrawsByReadBackOrShowsItsErrorAndAnEmptyWindow) {
  for (const bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "GL window forced" : "default");
    ForceGlWindow(forced);
    WindowDriver d(WindowDriver::kBareWithoutGlx);
    ASSERT_TRUE(d.DisplayReady());
    ASSERT_TRUE(d.Start(FIZZ_PATH, {}, forced ? "D3DX Error" : "Fizzmoor"));
    if (forced) {
      d.Key("Return");  // the message box's button
      const unsigned long main_window = d.FindWindow("Fizzmoor");
      ASSERT_TRUE(d.WaitFor([&] { return !d.FindWindow("D3DX Error"); }));
      d.Target(main_window);
    }
    Screenshot s;
    ASSERT_TRUE(d.WaitFor([&] {
      s = d.Shoot();
      if (s.width != 1280 || !Background(s.At(5, 5))) return false;
      const int pale = s.Count(0, 0, s.width, s.height, Pale);
      return forced ? pale == 0 : pale > 500;
    }));
    EXPECT_TRUE(d.Running());
    d.Key("alt+F4");
    EXPECT_EQ(d.WaitExit(), 0);
  }
  unsetenv("GFX_PRESENT");
}

bool White(uint32_t p) {
  return (p & 0xffffff) == 0xffffff;
}

TEST(GfxWithoutGlx, YoyoDrawsByReadBackOrLeavesABlankAreaInAUsableDialog) {
  for (const bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "GL window forced" : "default");
    ForceGlWindow(forced);
    WindowDriver d(WindowDriver::kBareWithoutGlx);
    ASSERT_TRUE(d.DisplayReady());
    ASSERT_TRUE(d.Start(YOYO_PATH, {}, "yoyo"));
    // The drawing area right of the controls: the cloud, or black.
    Screenshot s;
    ASSERT_TRUE(d.WaitFor([&] {
      s = d.ShootWindow();
      if (s.width != 393 || s.At(300, 5) != 0) return false;
      const int white = s.Count(77, 0, 392, 375, White);
      return forced ? true : white > 300;
    }));
    if (forced) {
      // Still black for a while (watched, not slept through), and the dialog answers: F1
      // opens the About box.
      EXPECT_FALSE(
          d.WaitFor([&] { return d.ShootWindow().Count(77, 0, 392, 375, White) > 0; }, 1.0));
      const unsigned long main_window = d.WindowId();
      d.Key("F1");
      ASSERT_TRUE(d.WaitFor([&] { return d.FindWindow("About yoyo") != 0; }));
      d.Target(d.FindWindow("About yoyo"));
      d.Key("Return");
      ASSERT_TRUE(d.WaitFor([&] { return d.FindWindow("About yoyo") == 0; }));
      d.Target(main_window);
    }
    EXPECT_TRUE(d.Running());
    d.Key("Escape");
    EXPECT_EQ(d.WaitExit(), 0);
  }
  unsetenv("GFX_PRESENT");
}

// EGL that finds no driver: both 3-D programs name the cause on stderr and exit with 1.
TEST(GfxHeadless, WithoutEglTheProgramsSayWhyAndExitOne) {
  for (const std::string& program : {std::string(FIZZ_PATH), std::string(YOYO_PATH)}) {
    SCOPED_TRACE(program);
    // Other runs of this test may share the temporary folder.
    const std::string err =
        ::testing::TempDir() + "gfx_no_egl_" + std::to_string(getpid()) + ".txt";
    const std::string cmd = "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent " + program +
                            " --headless --frames 5 > /dev/null 2> " + err;
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("no OpenGL context through EGL"), std::string::npos) << text.str();
    std::remove(err.c_str());
  }
}

}  // namespace
