// The page's address options and the start of a program's frames in the page.
#include "form/web/page.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "form/scale.h"
#include "form/web/dom.h"
#include "form/web/page_extras.h"
#include "form/web/web_controls.h"
#include "form/web/widget.h"

namespace form::web {
namespace {

// Whether the address has option `name` (?fps counts, with an empty value), and its value.
bool Option(const char* name, std::string& value) {
  char* v = web_url_option(name);
  if (!v) return false;
  value = v;
  std::free(v);
  return true;
}

// A whole decimal number from lo to hi, nothing else.
bool ReadInt(const std::string& text, long long lo, long long hi, long long& out) {
  if (text.empty() || text.size() > 18) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  out = std::stoll(text);
  return out >= lo && out <= hi;
}

// Said on the page as well as on the console: a mistyped link should not look like a fault.
void Warn(const char* name, const std::string& value, const char* expected) {
  const std::string text =
      "?" + std::string(name) + "=" + value + " was ignored: " + expected + ".";
  std::printf("%s\n", text.c_str());
  web_page_problem(text.c_str());
}

PageOptions g_options;  // as last read

}  // namespace

bool PagePictureSize(int& width, int& height) {
  if (g_options.width == 0) return false;
  width = g_options.width;
  height = g_options.height;
  return true;
}

void FillPage(Form& main) {
  const double ratio = web_device_pixel_ratio();
  const int page_w = std::max(web_viewport_width(), 1), page_h = std::max(web_viewport_height(), 0);
  int least_w = 0, least_h = 0;
  main.MinimumClientSize(main.PictureArea(), least_w, least_h);
  const int w = std::max(static_cast<int>(std::lround(page_w * ratio)), least_w);
  // The height that reaches the window's bottom at the zoom the page shows the form with.
  main.SimulateResize(w, static_cast<int>(std::lround(static_cast<double>(page_h) * w / page_w)));
}

PageOptions ReadPageOptions() {
  // The form's pixels are the device's: the controls grow with devicePixelRatio as on a
  // desktop of as many dots per inch, and a dot of the picture stays one device pixel.
  const double ratio = web_device_pixel_ratio();
  SetScale(std::isfinite(ratio) ? std::clamp(ratio, 0.5, 4.0) : 1.0);
  PageOptions o;
  std::string v;
  long long n = 0;
  if (Option("size", v)) {
    const size_t x = v.find('x');
    long long w = 0, h = 0;
    if (x != std::string::npos && ReadInt(v.substr(0, x), 1, 16384, w) &&
        ReadInt(v.substr(x + 1), 1, 16384, h)) {
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else {
      Warn("size", v, "a size is given as WIDTHxHEIGHT, each 1 to 16384, such as 400x300");
    }
  }
  if (Option("frames", v)) {
    if (ReadInt(v, 1, 100000000, n))
      o.frames = static_cast<int>(n);
    else
      Warn("frames", v, "a number of frames is 1 to 100000000");
  }
  if (Option("seed", v)) {
    if (ReadInt(v, 0, 4294967295LL, n)) {
      o.has_seed = true;
      o.seed = static_cast<uint32_t>(n);
    } else {
      Warn("seed", v, "a seed is a whole number from 0 to 4294967295");
    }
  }
  o.show_fps = Option("fps", v);
  g_options = o;
  return o;
}

void RunPage(Application& app, Form& main, Control* picture, const PageOptions& options) {
  const bool follow = options.width == 0;
  if (picture) main.SetPictureArea(picture);
  // ?size is the drawing area's size, as --size is on the desktop.
  if (follow)
    FillPage(main);
  else if (!main.SetPictureSizeKeepingControls(options.width, options.height)) {
    const Bounds b = main.PictureBounds();
    const std::string text = "?size=" + std::to_string(options.width) + "x" +
                             std::to_string(options.height) +
                             " is too small for the controls: the drawing area is " +
                             std::to_string(b.width) + "x" + std::to_string(b.height) + ".";
    std::printf("%s\n", text.c_str());
    web_page_problem(text.c_str());
  }
  const int picture_id = picture ? picture->Native()->id : main.Native()->id;
  web_set_dom_id(picture_id, "drawing");
  app.SetShowFrameRate(options.show_fps);
  SetUpPage(main, picture_id, follow, options.frames);
  web_listen_page_actions();
  app.Run(main);
}

}  // namespace form::web
