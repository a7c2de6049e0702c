// The 3-D view on a form: which way frames are shown, and the read-back way. The context
// draws on EGL's surfaceless display into its framebuffer object, and each present reads that
// straight into the window's shared-memory image in the X server's layout. An expose shows the
// last frame again.
#include "form/gl_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "form/application.h"
#include "gfx/headless.h"
#include "gfx/platform.h"

namespace gfx {
namespace {

bool HeadlessApplication() {
  form::Application* app = form::Application::Current();
  return app && app->Headless();
}

// Fills [x0, width) of rows [0, y1) and every column of rows [y1, height) with black.
void BlackOutside(uint32_t* rows, size_t stride, int width, int height, int x0, int y1) {
  for (int y = 0; y < height; ++y) {
    const int from = y < y1 ? x0 : 0;
    if (from < width) std::fill(rows + y * stride + from, rows + y * stride + width, 0u);
  }
}

}  // namespace

class GlView::PixelPlatform : public Context::Platform {
 public:
  PixelPlatform(GlView& view, std::unique_ptr<Context::Platform> egl)
      : view_(view), egl_(std::move(egl)) {}
  ~PixelPlatform() override { Attach(nullptr); }

  bool MakeCurrent() override { return egl_->MakeCurrent(); }
  uint64_t Generation() const override { return egl_->Generation(); }
  void Show(unsigned, int, int) override { view_.ShowFrame(*context_); }
  void Attach(Context* context) override {
    if (context)
      view_.shown_ = context;
    else if (view_.shown_ == context_)
      view_.shown_ = nullptr;
    context_ = context;
  }

 private:
  GlView& view_;
  std::unique_ptr<Context::Platform> egl_;
  Context* context_ = nullptr;
};

GlView::GlView(form::Container& parent, int left, int top, int width, int height)
    : PixelArea(parent, left, top, width, height) {
  passes_mouse_ = true;
  OnExpose = [this](form::PixelArea&) {
    if (mode_ == Mode::Window) return window_ != nullptr;  // the window shows itself
    return shown_ && ShowFrame(*shown_);
  };
}

GlView::~GlView() = default;

int GlView::ClientWidth() const {
  return Width();
}
int GlView::ClientHeight() const {
  return Height();
}

bool GlView::ShowFrame(const Context& context) {
  return form::PixelArea::Show([&context](uint32_t* rows, size_t stride, int w, int h) {
    const int rw = std::min(w, context.Width()), rh = std::min(h, context.Height());
    if (rw <= 0 || rh <= 0 || !context.ReadRows(rows, stride, rw, rh)) {
      BlackOutside(rows, stride, w, h, 0, 0);
      return;
    }
    BlackOutside(rows, stride, w, h, rw, rh);
  });
}

Result GlView::CreateContext(std::unique_ptr<Context>& out) {
  out.reset();
  if (HeadlessApplication()) {
    if (!headless_) headless_ = std::make_unique<HeadlessView>(Width(), Height());
    headless_->SetSize(Width(), Height());
    return headless_->CreateContext(out);
  }
  if (mode_ == Mode::Unchosen) {
    const char* forced = std::getenv("GFX_PRESENT");
    if (forced && std::strcmp(forced, "window") == 0) mode_ = Mode::Window;
    if (forced && std::strcmp(forced, "pixels") == 0) mode_ = Mode::Pixels;
  }
  if (mode_ == Mode::Window) return CreateWindowContext(out);
  if (mode_ == Mode::Pixels) return CreatePixelContext(out);

  // Unchosen: software draws by read-back. A hardware driver's own window shows frames faster
  // than a read-back; and where the surfaceless display gives nothing, a window may still.
  std::unique_ptr<Context> context;
  const Result r = CreatePixelContext(context);
  if (!Failed(r) && context->IsSoftware()) {
    mode_ = Mode::Pixels;
    out = std::move(context);
    return kOk;
  }
  const bool hardware = !Failed(r);
  context.reset();
  headless_.reset();
  if (!Failed(CreateWindowContext(out))) {
    mode_ = Mode::Window;
    return kOk;
  }
  if (!hardware) return r;
  mode_ = Mode::Pixels;
  return CreatePixelContext(out);
}

Result GlView::CreatePixelContext(std::unique_ptr<Context>& out) {
  if (!headless_) headless_ = std::make_unique<HeadlessView>(Width(), Height());
  auto context =
      std::make_unique<Context>(std::make_unique<PixelPlatform>(*this, headless_->NewPlatform()));
  const Result r = context->Init(Width(), Height());
  if (Failed(r)) return r;
  out = std::move(context);
  return kOk;
}

}  // namespace gfx
