// The frame of yoyo, step by step: light, camera, begin, extra cubes, yoyo step, cloud,
// yoyos, end.
#include "yoyo/frame.h"

#include <cmath>

#include "yoyo/scenemath.h"

namespace {

// A zero vector comes back unchanged, as dividing by its length would give NaN.
v3 Unit(const v3& a) {
  float len = Length(a);
  return len != 0.0f ? v3(a.x / len, a.y / len, a.z / len) : a;
}

D3DLIGHT2 TurningLight(float t) {
  D3DLIGHT2 light;
  light.type = D3DLIGHT_DIRECTIONAL;
  light.color = {1.0f, 1.0f, 1.0f, 0.0f};
  light.position = {static_cast<float>(15.0 * std::sin(3.0 * t)),
                    static_cast<float>(15.0 * std::cos(1.1 * t)),
                    static_cast<float>(1.0 + 15.0 * std::cos(3.0 * t))};
  // The direction circles in the yz plane, one turn per 2π / 0.3, about 20.9 units of time. For a
  // directional light the position above has no effect.
  light.direction = {0.0f, static_cast<float>(15.0 * std::sin(0.3 * t)),
                     static_cast<float>(15.0 * std::cos(0.3 * t))};
  light.flags = D3DLIGHT_ACTIVE;
  return light;
}

}  // namespace

void PlaceCamera(Scene& scene, const FieldModel& model, float& time, bool pov) {
  if (!pov) {
    // Time moves on only in this branch, so with pov on the light and the extra cubes stand still.
    time = static_cast<float>(time + 0.003);
    const float t = time;
    // The distance swings between 4 and 64, so the eye never meets the origin it looks at.
    float r = static_cast<float>(34.0 + 30.0 * std::sin(0.3121 * t));
    scene.eye = v3(static_cast<float>(r * std::sin(0.8 * t)), 0.0f,
                   static_cast<float>(r * std::cos(0.8 * t)));
    scene.at = v3(0.0f, 0.0f, 0.0f);
    scene.up = v3(0.0f, 1.0f, 0.0f);
  } else {
    const Yoyo& pilot = *model.pilot;
    scene.at = pilot.body.position;
    v3 v = Unit(pilot.vel);
    scene.eye = v3(scene.at.x - 20.0f * v.x, scene.at.y - 20.0f * v.y, scene.at.z - 20.0f * v.z);
    // Force points away from the nodes, so up leads away from them at the pilot's position.
    scene.up = Unit(model.Force(scene.at));
  }
  scene.up = Unit(scene.up);
}

FrameDrawer::FrameDrawer() {
  cube_.MakeCube();
  cube_.FillBuffers();
}

void FrameDrawer::DrawFrame(Scene& scene, FieldModel& model, SceneObject& cloud, float& time,
                            FrameSwitches switches) {
  // Without a renderer the whole frame is skipped: neither time nor the yoyos advance.
  if (!scene.renderer) return;
  // Set before PlaceCamera advances the time, so outside pov the light runs one step of 0.003
  // behind the extra cubes.
  scene.renderer->SetLight(1, TurningLight(time));
  PlaceCamera(scene, model, time, switches.pov);
  scene.BeginFrame();
  if (switches.stuff) DrawStuff(scene, time);
  // The camera was placed before this step, so in pov it aims at the pilot's previous position.
  // When giveWay cuts a round short, the remaining yoyos are drawn where they were and take their
  // step in the next frame.
  model.UpdateYoyos();

  cloud.scale = v3(1.0f, 1.0f, 1.0f);
  cloud.drawFaces = !switches.field;
  cloud.hairLength = switches.field ? 1.6f : 0.0f;
  scene.DrawObject(cloud);

  if (model.pilot) scene.DrawObject(model.pilot->body);
  // yoyoCount rises only after a yoyo is stored, so each pointer below it is set.
  for (int32_t i = 0; i < model.yoyoCount; ++i) scene.DrawObject(model.yoyos[i]->body);
  scene.EndFrame();
}

// Three cubes tumbling about the vectors that also place them.
void FrameDrawer::DrawStuff(Scene& scene, float t) {
  auto s = [t](double a, double b = 0.0) { return static_cast<float>(std::sin(a * t + b)); };
  auto c = [t](double a) { return static_cast<float>(std::cos(a * t)); };
  struct Cube {
    v3 place;
    float angle;
    v3 scale;
    ColorRgb color;
    ColorRgb emissive;
  };
  // The sines keep every scale factor within 0.2 to 2.2, so no cube collapses or turns inside out,
  // colours within 0 to 1 and emissive within 0 to 0.2. At t = 0 the first cube sits at (0, 2, 0)
  // with scale 1.2 on each axis.
  const Cube cubes[3] = {
      {v3(2.0f * s(1.3), 2.0f * c(1.0), 0.0f),
       1.3f,
       v3(s(0.2) + 1.2f, s(0.27) + 1.2f, s(0.32) + 1.2f),
       {(s(1.0) + 1.0f) / 2.0f, (s(1.1) + 1.0f) / 2.0f, (s(1.3) + 1.0f) / 2.0f},
       {(s(0.9) + 1.0f) * 0.1f, (s(1.1, -1.0) + 1.0f) * 0.1f, (s(1.2) + 1.0f) * 0.1f}},
      {v3(3.0f * s(1.0), 3.0f * c(1.0), 0.0f),
       0.7f,
       v3(s(0.32) + 1.2f, s(0.17) + 1.2f, s(0.12) + 1.2f),
       {(s(1.0, 1.0) + 1.0f) / 2.0f, (s(1.2) + 1.0f) / 2.0f, (s(1.1) + 1.0f) / 2.0f},
       {(s(1.0) + 1.0f) * 0.1f, (s(1.1) + 1.0f) * 0.1f, (s(1.3) + 1.0f) * 0.1f}},
      {v3(3.0f * s(0.7), 0.0f, 3.0f * c(1.0)),
       2.0f,
       v3(s(0.132) + 1.2f, s(0.417) + 1.2f, s(0.112) + 1.2f),
       {(s(2.9) + 1.0f) / 2.0f, (s(1.1, -1.0) + 1.0f) / 2.0f, (s(1.2) + 1.0f) / 2.0f},
       {(s(1.0, 1.0) + 1.0f) * 0.1f, (s(1.2) + 1.0f) * 0.1f, (s(1.1) + 1.0f) * 0.1f}},
  };
  // One mesh, built in the constructor, serves all three cubes, so each pass must overwrite every
  // property that differs before drawing.
  for (const Cube& cube : cubes) {
    cube_.position = cube.place;
    cube_.SetAxisAngle(cube.place, cube.angle);
    cube_.scale = cube.scale;
    cube_.color = cube.color;
    cube_.emissive = cube.emissive;
    scene.DrawObject(cube_);
  }
}
