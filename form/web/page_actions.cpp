// Saving the picture, full screen and the tab's icon in a page: the desktop's Ctrl+S, F11 and
// window icon in the browser's own way.
#include <emscripten/emscripten.h>

#include <ctime>
#include <vector>

#include "form/application.h"
#include "form/form.h"
#include "form/icon.h"
#include "form/picture_name.h"
#include "form/web/dom.h"
#include "form/web/page_extras.h"
#include "form/web/web_controls.h"

namespace form {

void Application::SetIdentity(const std::string&, IconDrawing icon) {
  if (!icon) return;
  constexpr int kSize = 64;  // the browser brings it down to the tab's size
  const std::vector<Color> pixels = icon(kSize);
  if (pixels.size() == static_cast<size_t>(kSize) * kSize) web_set_icon(pixels.data(), kSize);
}

void Form::SetSavePicture(const std::string& program, DrawingArea area) {
  picture_program_ = program;
  picture_ = std::move(area);
}

// The picture goes to the browser as a download named as the desktop names its file.
std::string Form::SavePicture() {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (!picture_) return "";
  if (!picture_(pixels, width, height) || width <= 0 || height <= 0) {
    web::ShowPageMessage("No picture to save: the drawing area is empty.");
    return "";
  }
  const std::string name = PictureName(picture_program_, std::time(nullptr)) + ".png";
  web_download_picture(pixels.data(), width, height, name.c_str());
  return name;
}

namespace web {

void ShowPageMessage(const std::string& text) {
  web_page_problem(text.c_str());
}

}  // namespace web
}  // namespace form

extern "C" EMSCRIPTEN_KEEPALIVE void form_web_page_action(int action) {
  using namespace form;
  // The form that takes the page's keys: with a modal box open, the box, which saves nothing
  // and has no full screen, as on the desktop.
  Form* f = web::TopForm();
  if (!f) return;
  web::NoteEvent();
  if (action == 1) {
    Fire([&] { f->SavePicture(); });
  } else if (action == 2) {
    f->HandleKey(kF11, ShiftState{});
  } else if (Form* main = web::MainForm(); action == 3 && main && main->FullScreen()) {
    main->SetFullScreen(false);
  }
}
