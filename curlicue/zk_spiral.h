// One growing spiral of a curlicue tree: a point moving along a turning heading with a
// shrinking speed, spawning out- and in-branching children. Drawn by TForm1 (tform1.h).
#pragma once

#include <memory>
#include <vector>

#include "common/v3.h"

class zk_spiral {
 public:
  // `capacity`: slots in the children array (every spiral of the program uses 200).
  explicit zk_spiral(int capacity);
  // Releases the whole subtree, each spiral once, without recursing per generation.
  ~zk_spiral();
  zk_spiral(const zk_spiral&) = delete;
  zk_spiral& operator=(const zk_spiral&) = delete;

  // Advances this spiral and its active subtree by `dt`; at most one child is born per call.
  void step(float dt);
  // Adds one child if `next_spawn` > 0, a slot is left and this generation may spawn.
  void spawn();
  // Sets up this newly made child from `p`, whose `nkids` is still the child's index.
  void inherit(zk_spiral* p);

  v3 pos;
  v3 prev;                   // position before the last step: the drawn segment runs prev -> pos
  v3 dir{0.0f, 1.0f, 0.0f};  // unit heading
  float turn = 0.1f;         // radians per unit of time; the sign is the sense of turning
  float speed = 1.0f;        // units per unit of time
  float arc = 0.0f;          // total |angle| turned, radians
  // Rates used in the last step; before the first step they equal the own rates.
  float eff_turn = 0.1f;
  float eff_speed = 1.0f;
  bool active = true;
  int nkids = 0;
  int capacity;
  zk_spiral* parent = nullptr;                   // not owned
  std::vector<std::unique_ptr<zk_spiral>> kids;  // `capacity` slots, first `nkids` in use
  float next_spawn = 0.0f;  // arc at which the next child is due; arc + spawn_period at start
  float spawn_period = 0.421f;
  float parent_weight = 1.0f;   // weight of the parent's speed and turn in the blend
  int depth = 1;                // generation; roots are 1
  int max_depth = 3;            // this generation spawns no children
  int mode = 3;                 // bit 0: out-branching children grow; bit 1: in-branching
  float out_size = 0.31f;       // speed factor of an out-branching child
  float in_size = 0.14f;        // speed factor of an in-branching child
  float spawn_delay = 3.5f;     // a child's first spawn comes after this many periods
  float parent_decay = -0.02f;  // added to parent_weight every step
  int start_dir = 1;            // children whose index parity differs from it branch out
};

// Rotates v's x and y by `angle` radians (counter-clockwise with y up); z is untouched.
void rotate2d(v3& v, float angle);
