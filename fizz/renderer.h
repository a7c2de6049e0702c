// The bubble program's 3-D output on the gfx layer: a context on the main window, the fixed
// device states, and per frame the clear, fog, one directional light, the camera and the
// meshes (fizz/mesh.h). Failures it examines are shown in a message box.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fizz/mesh.h"
#include "gfx/context.h"
#include "gfx/matrix.h"
#include "gfx/result.h"

struct Vec3d {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct Color3d {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
};

constexpr Color3d kNightBlue{0.06, 0.06, 0.14};

struct Color4d {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 0.0;
};

class Camera {
 public:
  // Rebuilds the stale matrices: projection first, then view.
  void Update();
  void InvalidateView() { viewDirty = true; }
  void InvalidateProjection() { projDirty = true; }

  Vec3d eye{0.0, 0.0, 10.0};
  Vec3d at{0.0, 0.0, 0.0};
  Vec3d up{0.0, 1.0, 0.0};
  bool viewDirty = true;
  std::unique_ptr<gfx::Matrix> view;  // allocated on first use
  double fov = 0.7853981633974483;    // vertical, radians
  double znear = 0.1f;  // the float 0.100000001490116 on purpose, as the projection has it
  double zfar = 100.0;
  double aspect = 1.0;  // client height over width; CheckSize sets it before the first frame
  bool projDirty = true;
  std::unique_ptr<gfx::Matrix> proj;  // allocated on first use
};

class Renderer {
 public:
  // A texture a mesh's `texture` index may select; the program never fills the table.
  struct TextureSlot {
    const gfx::Texture* surface = nullptr;
    char name[260] = {};
  };
  // Shows a message to the user: (caption, text). Unset: written to standard error.
  using MessageBox = std::function<void(const std::string&, const std::string&)>;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Makes a context on `window` (which must outlive it), then SetupDevice.
  gfx::Result Create(gfx::View* window);
  gfx::Result SetupDevice();
  gfx::Result Release();
  gfx::Result BeginFrame();
  gfx::Result Draw(Mesh* mesh);
  void EndFrame();
  void Present();
  // After a lost context: makes a new one on the same window.
  gfx::Result Recover();
  void CheckSize();
  void ShowError(gfx::Result code);

  MessageBox messageBox;

  gfx::View* hwnd = nullptr;  // the window whose client area is drawn; not owned
  gfx::Result lastResult = gfx::kOk;
  std::unique_ptr<gfx::MatrixStack> stack;
  gfx::Device* device = nullptr;  // belongs to `context`
  std::unique_ptr<gfx::Context> context;
  bool ready = false;
  bool inScene = false;
  Camera camera;
  Color4d lightDiffuse{1.0, 1.0, 1.0, 1.0};
  Color4d lightSpecular{1.0, 1.0, 1.0, 1.0};
  Color4d lightAmbient{0.0, 0.0, 0.0, 1.0};
  Vec3d lightDir{1.0, -1.0, 1.0};  // the way the light travels
  Color4d fogColor{0.4f, 0.3f, 0.3f, 0.0};
  bool fogOn = true;
  double fogStart = 20.0;
  double fogEnd = 70.0;
  std::vector<TextureSlot> textures;
  int ntextures = 0;
  bool clearTarget = true;
  bool clearDepth = true;  // only together with depthTest
  bool depthTest = true;
  Color3d background = kNightBlue;  // in 0..1
  int clientW = 0;
  int clientH = 0;
  bool resized = false;  // the back buffer took a new size: clear it once, also in trails
  uint32_t cull = 3;     // the cull mode last given to the device: 1 none, 2 clockwise, 3 ccw
};
