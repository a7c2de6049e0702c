// The page's address options and the start of a program's frames in the page.
#include "form/web/page.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "form/web/dom.h"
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

void Warn(const char* name, const std::string& value) {
  std::printf("ignored ?%s=%s\n", name, value.c_str());
}

PageOptions g_options;  // as last read

}  // namespace

bool PagePictureSize(int& width, int& height) {
  if (g_options.width == 0) return false;
  width = g_options.width;
  height = g_options.height;
  return true;
}

PageOptions ReadPageOptions() {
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
      Warn("size", v);
    }
  }
  if (Option("frames", v)) {
    if (ReadInt(v, 1, 100000000, n))
      o.frames = static_cast<int>(n);
    else
      Warn("frames", v);
  }
  if (Option("seed", v)) {
    if (ReadInt(v, 0, 4294967295LL, n)) {
      o.has_seed = true;
      o.seed = static_cast<uint32_t>(n);
    } else {
      Warn("seed", v);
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
    main.SimulateResize(web_viewport_width(), web_viewport_height());
  else if (!main.SetPictureSizeKeepingControls(options.width, options.height))
    std::printf("?size=%dx%d is too small for the controls: the drawing area is %dx%d\n",
                options.width, options.height, main.PictureBounds().width,
                main.PictureBounds().height);
  const int picture_id = picture ? picture->Native()->id : main.Native()->id;
  web_set_dom_id(picture_id, "drawing");
  app.SetShowFrameRate(options.show_fps);
  SetUpPage(main, picture_id, follow, options.frames);
  app.Run(main);
}

}  // namespace form::web
