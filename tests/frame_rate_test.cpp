// The frame cap and meter against a clock the test moves, and the frame-rate overlay's box.
#include "form/frame_rate.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "form/fps_overlay.h"

namespace {

using form::Clock;
using std::chrono::milliseconds;

TEST(FrameCap, SpacesFramesAPeriodApartWithoutBursts) {
  form::FrameCap cap(40.0);  // 25 ms
  ASSERT_TRUE(cap.Capped());
  const Clock::time_point t0{};
  cap.Start(t0);
  EXPECT_NEAR(cap.Wait(t0), 0.025, 1e-9);
  EXPECT_NEAR(cap.Wait(t0 + milliseconds(10)), 0.015, 1e-9);
  EXPECT_EQ(cap.Wait(t0 + milliseconds(25)), 0.0);
  // A frame that starts a little late keeps the schedule: the next is due at 50 ms.
  cap.Start(t0 + milliseconds(30));
  EXPECT_NEAR(cap.Wait(t0 + milliseconds(30)), 0.020, 1e-9);
  // After a long stall the schedule starts afresh instead of letting frames through at once.
  cap.Start(t0 + milliseconds(1000));
  EXPECT_NEAR(cap.Wait(t0 + milliseconds(1000)), 0.025, 1e-9);
}

TEST(FrameCap, ZeroAndNonsenseMeanNoCap) {
  for (double fps : {0.0, -5.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(fps);
    form::FrameCap cap(fps);
    EXPECT_FALSE(cap.Capped());
    cap.Start(Clock::time_point{});
    EXPECT_EQ(cap.Wait(Clock::time_point{}), 0.0);
  }
}

TEST(FrameMeter, CountsFramesOverHalfASecondOrMore) {
  form::FrameMeter meter;
  const Clock::time_point t0{};
  EXPECT_EQ(meter.Rate(), 0.0);
  for (int i = 0; i <= 30; ++i) meter.Frame(t0 + milliseconds(20 * i));  // 50 a second
  EXPECT_NEAR(meter.Rate(), 50.0, 1e-6);
  for (int i = 1; i <= 10; ++i) meter.Frame(t0 + milliseconds(600 + 100 * i));  // 10 a second
  EXPECT_NEAR(meter.Rate(), 10.0, 1e-6);
}

TEST(FrameRateOverlay, DrawsInTheBottomLeftCornerAndStaysInside) {
  struct Case {
    int w, h;
  } cases[] = {{640, 480}, {1920, 1080}, {30, 5}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const int stride = c.w + 3;  // rows padded, as an X image's may be
    std::vector<uint32_t> pixels(static_cast<size_t>(stride) * c.h + 16, 0x123456);
    const form::OverlayBox box = form::DrawFrameRate(pixels.data(), stride, c.w, c.h, 59.94);
    ASSERT_GT(box.w, 0);
    ASSERT_GT(box.h, 0);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y + box.h, c.h);
    EXPECT_LE(box.x + box.w, c.w);
    int lit = 0, other = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < stride; ++x) {
        const uint32_t p = pixels[static_cast<size_t>(y) * stride + x];
        const bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
        if (!inside) {
          other += p != 0x123456;
        } else {
          EXPECT_TRUE(p == 0xffffff || p == 0) << x << "," << y;
          lit += p == 0xffffff;
        }
      }
    EXPECT_EQ(other, 0);  // nothing drawn outside the box, padding included
    for (size_t i = static_cast<size_t>(stride) * c.h; i < pixels.size(); ++i)
      EXPECT_EQ(pixels[i], 0x123456u);
    if (c.h >= 480) {
      EXPECT_GT(lit, 40);  // "59.9 fps" in white
    }
  }
  // The large font at twice the size.
  std::vector<uint32_t> small(640 * 480), large(1920 * 1080);
  const auto a = form::DrawFrameRate(small.data(), 640, 640, 480, 1.0);
  const auto b = form::DrawFrameRate(large.data(), 1920, 1920, 1080, 1.0);
  EXPECT_EQ(b.w, 2 * a.w);
  EXPECT_EQ(b.h, 2 * a.h);
}

}  // namespace
