// The field of attracting nodes on a ring: field value, gradient and force at a point, the
// sampler that finds the iso-surface as a point cloud, and the yoyos that bounce on it.
// Plain data and arithmetic; draws nothing. Random candidates come from a CRand that the caller
// owns, so that one sequence runs on through every model the program makes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "common/crand.h"
#include "common/v3.h"
#include "yoyo/sceneobject.h"

class FieldModel;

struct FieldNode {
  v3 pos;
  float mass = 1.0f;
  float pow = 2.0f;  // the distance's power in the fall-off
};

// A small cube that falls along the field's gradient and bounces on the surface.
class Yoyo {
 public:
  Yoyo();
  Yoyo(const Yoyo&) = delete;
  Yoyo& operator=(const Yoyo&) = delete;

  // One motion step; a yoyo without a model stays where it is.
  void Step();

  SceneObject body;  // its position is the yoyo's position
  v3 vel;
  float minSpeed;
  FieldModel* model;  // not owned
};

class FieldModel {
 public:
  // A push-out never takes more than this many steps in one frame: with a level the field
  // cannot fall to, the yoyo would otherwise be pushed for ever.
  static constexpr int kMaxPushOut = 100;
  // A slot gives up after this many rejected candidates.
  static constexpr int kMaxCandidates = 10000;
  // Points per FieldAtBatch.
  static constexpr int kBatch = 8;

  FieldModel();
  FieldModel(const FieldModel&) = delete;
  FieldModel& operator=(const FieldModel&) = delete;

  // Replaces the nodes by `count` nodes evenly on a ring in the z = 0 plane (one node: at the
  // origin). No nodes when count <= 0 or they cannot be allocated.
  void PlaceNodes(int32_t count, float radius, float mass, float pow);
  float FieldAt(const v3& p) const;
  // FieldAt at kBatch points at once (x, y and z in separate arrays), each value bit for bit
  // what FieldAt gives; vector instructions where the processor has them.
  void FieldAtBatch(const float* x, const float* y, const float* z, float* out) const;
  // Forward differences of the field, scaled by 0.3 / delta: points towards the nodes.
  v3 Gradient(const v3& p) const;
  // Sum over the nodes of vectors of length mass / d^pow pointing away from each node.
  v3 Force(const v3& p) const;
  // Fills cloud slots from `start` with points whose field lies in [level - range,
  // level + range], at most `batch` of them (all remaining when batch <= 0), drawing the
  // candidates from `rand`. Returns the first slot left unfilled: a slot that finds no point
  // within kMaxCandidates stops it. Stopped by giveWay, the next call from that slot goes on
  // with the candidates that slot has left, so that the points are those of one whole call.
  int32_t Sample(SceneObject& cloud, float level, float range, int32_t start, int32_t batch,
                 CRand& rand);
  // Replaces the yoyos by n new ones at rest in a row above the ring (none when n <= 0).
  void CreateYoyos(int32_t n);
  // One step of the pilot, then of every yoyo in order. Stopped by giveWay it returns false,
  // and the next call first steps the yoyos still to go in this round, then returns.
  bool UpdateYoyos();

  // Asked now and then during long work (many nodes): true when something waits that cannot
  // (the user closing the program); the work then stops where it is, to go on at the next
  // call. Unset: the work runs through.
  std::function<bool()> giveWay;

  std::unique_ptr<FieldNode[]> nodes;
  int32_t nodeCount = 0;
  float level;
  float range;
  float delta;
  std::unique_ptr<Yoyo> pilot;
  std::unique_ptr<std::unique_ptr<Yoyo>[]> yoyos;
  int32_t yoyoCount = 0;
  float radius;

 private:
  // Counts field terms worked out since giveWay was last asked; true when it says stop.
  bool GiveWay(int64_t terms);
  int64_t termsSinceAsked_ = 0;
  int32_t resumeSlot_ = -1;  // a slot whose sampling giveWay stopped, and its candidates tried
  int resumeTried_ = 0;
  int32_t resumeYoyo_ = -2;  // the next yoyo of a round giveWay stopped (-1 the pilot); -2 none
};

// One draw as the sampler takes it: 0..32767.
inline int DrawRand(CRand& rand) {
  return rand.Next() & 0x7fff;
}
