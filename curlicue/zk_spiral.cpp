// The spiral's step, spawning and inheritance; see zk_spiral.h.
#include "curlicue/zk_spiral.h"

#include <cmath>
#include <utility>

namespace {
// Below this speed a spiral stops: from 1.0, decaying by 0.995, after 1053 steps.
constexpr float kStopSpeed = 0.0051131f;
// The speeds form a geometric series, which bounds a root's path: with steps of 0.41 it is at most
// 0.41 / (1 - 0.995) = 82 units long.
constexpr float kSpeedDecay = 0.995f;
// Turning hardly fades: over 1053 steps it loses about half a percent, so the shrinking speed is
// what winds the spiral inwards.
constexpr float kTurnDecay = 0.999995f;
constexpr float kWeightFloor = 1e-8f;
constexpr int kKidCapacity = 200;
}  // namespace

void rotate2d(v3& v, float angle) {
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  // Both results are computed before either is stored, since y needs the old x.
  const float x = v.x * c - v.y * s;
  const float y = v.y * c + v.x * s;
  v.x = x;
  v.y = y;
}

zk_spiral::zk_spiral(int capacity_)
    : capacity(capacity_), kids(static_cast<size_t>(capacity_ > 0 ? capacity_ : 0)) {
  next_spawn = arc + spawn_period;
}

zk_spiral::~zk_spiral() {
  // Detach every descendant into a work list before it dies, so no destructor ever finds
  // children of its own: the depth of the tree never reaches the call stack.
  std::vector<std::unique_ptr<zk_spiral>> pending;
  for (auto& k : kids)
    if (k) pending.push_back(std::move(k));
  while (!pending.empty()) {
    std::unique_ptr<zk_spiral> s = std::move(pending.back());
    pending.pop_back();
    for (auto& k : s->kids)
      if (k) pending.push_back(std::move(k));
  }
}

void zk_spiral::step(float dt) {
  if (!active) return;
  // The test uses the spiral's own speed, not the blended one, so a child can stop while its
  // parent still moves.
  if (speed < kStopSpeed) {
    active = false;
    return;
  }

  // A newborn has weight 1 and moves entirely at its parent's rates. With a decay of -0.02 its own
  // rates take over evenly and rule alone after about 50 steps.
  const float w = parent_weight;
  if (parent && w > 0.0f) {
    const float own = 1.0f - w;
    eff_speed = own * speed + w * parent->speed;
    eff_turn = own * turn + w * parent->turn;
  } else {
    eff_speed = speed;
    eff_turn = turn;
  }

  prev = pos;
  const float move = eff_speed * dt;
  pos.x += dir.x * move;
  pos.y += dir.y * move;
  pos.z += dir.z * move;
  const float angle = eff_turn * dt;
  arc += std::fabs(eff_turn) * dt;
  rotate2d(dir, angle);
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  // Scaling back to length 1 keeps rounding in the repeated rotations from building up and
  // changing the distance moved.
  if (len != 0.0f) {
    dir.x /= len;
    dir.y /= len;
    dir.z /= len;
  }

  speed *= kSpeedDecay;
  turn *= kTurnDecay;
  parent_weight += parent_decay;
  if (parent_weight < kWeightFloor) parent_weight = 0.0f;

  // Children step after this spiral's rates have decayed, so they blend with the updated ones.
  // Spawning comes last, so a newborn first moves in the next call.
  for (int i = 0; i < nkids; ++i) kids[static_cast<size_t>(i)]->step(dt);

  if (arc >= next_spawn) spawn();
}

void zk_spiral::spawn() {
  // The negated comparison also refuses a next_spawn that is not a number. One slot stays free: a
  // capacity of 200 allows 199 children.
  if (!(next_spawn > 0.0f) || nkids >= capacity - 1 || depth >= max_depth) return;
  // Adding to the due arc, not to the current one, keeps the spacing even when a step overshoots.
  next_spawn += spawn_period;
  auto& slot = kids[static_cast<size_t>(nkids)];
  slot = std::make_unique<zk_spiral>(kKidCapacity);
  slot->inherit(this);
  ++nkids;
}

void zk_spiral::inherit(zk_spiral* p) {
  parent = p;
  mode = p->mode;
  out_size = p->out_size;
  in_size = p->in_size;
  spawn_delay = p->spawn_delay;
  start_dir = p->start_dir;
  parent_decay = p->parent_decay;
  pos = p->pos;
  prev = p->pos;
  dir = p->dir;

  const int parity = p->nkids % 2;
  // With start_dir 1, child 0 branches out, child 1 in, and so on. If only bit 1 is set, every
  // child takes the in branch, whatever its parity.
  if (parity != start_dir && (mode & 1)) {
    active = true;
    speed = p->eff_speed * out_size;
    turn = -p->turn;
  } else if (mode & 2) {
    active = true;
    speed = p->eff_speed * in_size;
    turn = p->turn;
  } else {
    // An inactive child still uses up an index, so the alternation of its siblings is unchanged.
    active = false;
  }

  depth = p->depth + 1;
  arc = p->arc;
  spawn_period = p->spawn_period;
  next_spawn = spawn_period * spawn_delay + p->arc;
  parent_weight = 1.0f;
}
