// Presenting 3-D frames on a real X server: read back into the window's shared-memory image
// where the GL draws in software, through an EGL window surface where that is asked for (as on
// a hardware driver). Neither needs GLX.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "form/application.h"
#include "form/form.h"
#include "form/gl_view.h"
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
    EXPECT_EQ(view.UsesWindowSurface(), c.window);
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
bool Pale(uint32_t p) {
  return ((p >> 16) & 0xff) > 100 && ((p >> 8) & 0xff) > 100 && (p & 0xff) > 100;
}
bool White(uint32_t p) {
  return (p & 0xffffff) == 0xffffff;
}

// Nothing needs GLX: on a server without it both 3-D programs draw by read-back and through
// the EGL window surface when that is forced, as a hardware driver would choose it.
TEST(GfxWithoutGlx, BothProgramsDrawEitherWay) {
  WindowDriver d(WindowDriver::kBareWithoutGlx);
  ASSERT_TRUE(d.DisplayReady());
  for (const char* present : {"pixels", "window"}) {
    SCOPED_TRACE(present);
    setenv("GFX_PRESENT", present, 1);
    // fizz: the ring's pale points on the night blue, over the whole screen.
    ASSERT_TRUE(d.Start(FIZZ_PATH, {}, "Fizzmoor"));
    Screenshot s;
    EXPECT_TRUE(d.WaitFor([&] {
      s = d.Shoot();
      return s.width == 1280 && Background(s.At(5, 5)) &&
             s.Count(0, 0, s.width, s.height, Pale) > 500;
    }));
    d.Key("alt+F4");
    EXPECT_EQ(d.WaitExit(), 0);
    // yoyo: the cloud's white points in the drawing area right of the controls.
    ASSERT_TRUE(d.Start(YOYO_PATH, {}, "yoyo"));
    EXPECT_TRUE(d.WaitFor([&] {
      s = d.ShootWindow();
      return s.width == 393 && s.Count(77, 0, 392, 375, White) > 300;
    }));
    d.Key("Escape");
    EXPECT_EQ(d.WaitExit(), 0);
  }
  unsetenv("GFX_PRESENT");
}

}  // namespace
