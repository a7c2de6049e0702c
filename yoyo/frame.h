// One picture of yoyo: the turning light, the orbiting or riding camera, the three tumbling
// cubes on request, one step of the yoyos, then the cloud and the yoyos. The dialog owns the
// model, the cloud and the time, and calls this once per idle pass.
#pragma once

#include "yoyo/fieldmodel.h"
#include "yoyo/scene.h"
#include "yoyo/sceneobject.h"

// The dialog's push-like check boxes.
struct FrameSwitches {
  bool pov = false;    // ride behind the pilot yoyo
  bool stuff = false;  // the three extra cubes
  bool field = false;  // the cloud as lines along its normals
};

// Sets the scene's eye, at and up. Orbiting advances `time` by 0.003; riding leaves it.
void PlaceCamera(Scene& scene, const FieldModel& model, float& time, bool pov);

class FrameDrawer {
 public:
  FrameDrawer();
  void DrawFrame(Scene& scene, FieldModel& model, SceneObject& cloud, float& time,
                 FrameSwitches switches);

 private:
  void DrawStuff(Scene& scene, float t);
  SceneObject cube_;  // the extra cubes share one object, re-placed for each
};
