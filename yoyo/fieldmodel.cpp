// Field evaluation, surface sampling and the yoyos' motion, all in 32-bit floats with the
// powers taken in double precision.
#include "yoyo/fieldmodel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// A double rounded to float; values beyond the float range become infinite rather than
// relying on an out-of-range conversion.
float ToFloat(double x) {
  if (x > FLT_MAX) return kInf;
  if (x < -FLT_MAX) return -kInf;
  return static_cast<float>(x);
}

bool Finite(const v3& a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

// One coordinate of a candidate point, -20 to 19.996 in steps of 0.004.
float Coord(int r) {
  float unit = static_cast<float>(r % 10000) * 0.0002f;
  float centred = unit - 1.0f;
  return centred * 20.0f;
}

float Distance(const v3& p, const v3& q) {
  float dx = p.x - q.x;
  float dy = p.y - q.y;
  float dz = p.z - q.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// d^p in double precision. A float squared is exact in double, so the usual power 2 needs
// no call to pow and gives the very same value.
double Power(float d, float p) {
  const double x = d;
  return p == 2.0f ? x * x : std::pow(x, static_cast<double>(p));
}

}  // namespace

Yoyo::Yoyo() {
  body.MakeCube();
  body.FillBuffers();
  body.position = v3(0.0f, 11.0f, 0.0f);
  vel = v3(0.8f, 0.0f, 0.1f);
  minSpeed = 0.02f;
  model = nullptr;
}

void Yoyo::Step() {
  if (!model) return;
  v3 p = body.position;
  v3 g = model->Gradient(p);
  // On a node (or far off at infinity) the gradient has no direction: it pushes nowhere.
  if (!Finite(g)) g = v3();
  float f = model->FieldAt(p);
  if (f > model->level) {
    vel = v3(vel.x * 0.9997f, vel.y * 0.9997f, vel.z * 0.9997f);
    for (int k = 0; k < FieldModel::kMaxPushOut; ++k) {
      v3 next(p.x - g.x, p.y - g.y, p.z - g.z);
      bool moved = next.x != p.x || next.y != p.y || next.z != p.z;
      p = next;
      body.position = p;
      f = model->FieldAt(p);
      // A push that no longer moves the point would repeat the same test for ever.
      if (!(f > model->level) || !moved) break;
    }
  }
  vel = v3(vel.x + g.x, vel.y + g.y, vel.z + g.z);
  body.position = v3(p.x + vel.x, p.y + vel.y, p.z + vel.z);
  vel = v3(vel.x * 0.98f, vel.y * 0.98f, vel.z * 0.98f);
  float speed = std::sqrt(vel.x * vel.x + vel.y * vel.y + vel.z * vel.z);
  // A velocity of zero length has no direction to stretch along and is left as it is.
  if (speed < minSpeed && speed > 0.0f) {
    float stretch = minSpeed / speed;
    vel = v3(vel.x * stretch, vel.y * stretch, vel.z * stretch);
  }
}

FieldModel::FieldModel() {
  level = 0.25f;
  range = 0.01f;
  radius = 10.0f;
  delta = 0.1f;
  PlaceNodes(6, 10.0f, 3.0f, 2.0f);
  pilot = std::make_unique<Yoyo>();
  pilot->model = this;
  CreateYoyos(44);
}

void FieldModel::PlaceNodes(int32_t count, float ringRadius, float mass, float pow) {
  nodes.reset();
  nodeCount = 0;
  radius = ringRadius;
  constexpr int64_t kMaxNodes = INT32_MAX / static_cast<int64_t>(sizeof(FieldNode));
  if (count <= 0 || count > kMaxNodes) return;
  nodes.reset(new (std::nothrow) FieldNode[count]);
  if (!nodes) return;
  nodeCount = count;
  float step = 6.2831855f / static_cast<float>(count);
  float angle = 0.0f;
  for (int32_t k = 0; k < count; ++k) {
    FieldNode& n = nodes[k];
    n.mass = mass;
    n.pow = pow;
    if (count == 1) {
      n.pos = v3(0.0f, 0.0f, 0.0f);
    } else {
      n.pos = v3(ToFloat(std::cos(static_cast<double>(angle)) * ringRadius),
                 ToFloat(std::sin(static_cast<double>(angle)) * ringRadius), 0.0f);
    }
    angle += step;
  }
}

float FieldModel::FieldAt(const v3& p) const {
  float sum = 0.0f;
  for (int32_t k = 0; k < nodeCount; ++k) {
    const FieldNode& n = nodes[k];
    float d = Distance(p, n.pos);
    sum = ToFloat(sum + n.mass / Power(d, n.pow));
  }
  return sum;
}

v3 FieldModel::Gradient(const v3& p) const {
  float f0 = FieldAt(p);
  float scale = 0.3f / delta;
  float dx = FieldAt(v3(p.x + delta, p.y, p.z)) - f0;
  float dy = FieldAt(v3(p.x, p.y + delta, p.z)) - f0;
  float dz = FieldAt(v3(p.x, p.y, p.z + delta)) - f0;
  return v3(dx * scale, dy * scale, dz * scale);
}

v3 FieldModel::Force(const v3& p) const {
  v3 f;
  for (int32_t k = 0; k < nodeCount; ++k) {
    const FieldNode& n = nodes[k];
    float d = Distance(p, n.pos);
    if (d == 0.0f) continue;  // at the node itself the push has no direction
    double fall = std::pow(static_cast<double>(d), static_cast<double>(n.pow + 1.0f));
    f.x = ToFloat(f.x + (p.x - n.pos.x) * static_cast<double>(n.mass) / fall);
    f.y = ToFloat(f.y + (p.y - n.pos.y) * static_cast<double>(n.mass) / fall);
    f.z = ToFloat(f.z + (p.z - n.pos.z) * static_cast<double>(n.mass) / fall);
  }
  return f;
}

int32_t FieldModel::Sample(SceneObject& cloud, float level_, float range_, int32_t start,
                           int32_t batch, CRand& rand) {
  float low = level_ - range_;
  float high = level_ + range_;
  if (start < 0) start = 0;
  int64_t limit = cloud.vertexCount;
  if (batch > 0 && static_cast<int64_t>(start) + batch < limit) limit = start + batch;
  if (start >= limit) return start;
  const float scale = 0.3f / delta;
  int resumed = start == resumeSlot_ ? resumeTried_ : 0;
  resumeSlot_ = -1;
  for (int32_t i = start; i < limit; ++i) {
    bool found = false;
    v3 P, n;
    int tried = std::exchange(resumed, 0);
    // Candidates are drawn and their fields evaluated kBatch at a time, then looked at in
    // order; once one is taken, the generator is put back to just after its draws, so the
    // sequence moves exactly as if they had been drawn one by one.
    while (tried < kMaxCandidates && !found) {
      const int count = std::min(kBatch, kMaxCandidates - tried);
      const CRand before = rand;
      float x[kBatch] = {}, y[kBatch] = {}, z[kBatch] = {}, H[kBatch];
      for (int j = 0; j < count; ++j) {
        z[j] = Coord(DrawRand(rand));
        y[j] = Coord(DrawRand(rand));
        x[j] = Coord(DrawRand(rand));
      }
      FieldAtBatch(x, y, z, H);
      int j = 0;
      for (; j < count && !found; ++j) {
        // On a node the field is infinite (or undefined): no surface point there.
        if (!(low <= H[j] && H[j] <= high) || !std::isfinite(H[j])) continue;
        P = v3(x[j], y[j], z[j]);
        n.x = (FieldAt(v3(P.x + delta, P.y, P.z)) - H[j]) * scale;
        n.y = (FieldAt(v3(P.x, P.y + delta, P.z)) - H[j]) * scale;
        n.z = (FieldAt(v3(P.x, P.y, P.z + delta)) - H[j]) * scale;
        float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (len != 0.0f) n = v3(n.x / len, n.y / len, n.z / len);
        found = Finite(n);  // a neighbour on a node gives no usable normal
      }
      if (found) {
        rand = before;
        rand.Skip(3 * j);
      }
      tried += count;
      if (!found && tried < kMaxCandidates && GiveWay(static_cast<int64_t>(count) * nodeCount)) {
        resumeSlot_ = i;
        resumeTried_ = tried;
        return i;
      }
    }
    if (!found) return i;
    cloud.positions[i] = P;
    cloud.normals[i] = n;
  }
  return static_cast<int32_t>(limit);
}

void FieldModel::CreateYoyos(int32_t n) {
  resumeYoyo_ = -2;
  yoyos.reset();
  yoyoCount = 0;
  constexpr int64_t kMaxYoyos = INT32_MAX / static_cast<int64_t>(sizeof(std::unique_ptr<Yoyo>));
  if (n <= 0 || n > kMaxYoyos) return;
  yoyos.reset(new (std::nothrow) std::unique_ptr<Yoyo>[n]);
  if (!yoyos) return;
  for (int32_t i = 0; i < n; ++i) {
    float t = n == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(n - 1);
    std::unique_ptr<Yoyo> y(new (std::nothrow) Yoyo);
    if (!y) return;  // keep the ones made so far
    y->model = this;
    float fourTenthsT = 0.4f * t;
    y->body.color = {t, 1.0f - t, ToFloat((std::cos(t * 12.566) + 1.0) * 0.5)};
    y->body.emissive = {0.4f - fourTenthsT, fourTenthsT,
                        ToFloat((std::cos(t * 18.849) + 1.0) * 0.2)};
    float offset = t - 0.5f;
    y->body.position = v3(offset * 33.0f, 20.0f, offset * 7.0f);
    y->vel = v3(0.0f, 0.0f, 0.0f);
    y->body.scale = v3(0.3f, 0.3f, 0.3f);
    yoyos[i] = std::move(y);
    yoyoCount = i + 1;
  }
}

bool FieldModel::GiveWay(int64_t terms) {
  // About a millisecond of work between questions: nothing to ask at a few nodes.
  termsSinceAsked_ += terms;
  if (termsSinceAsked_ < (int64_t{1} << 16) || !giveWay) return false;
  termsSinceAsked_ = 0;
  return giveWay();
}

bool FieldModel::UpdateYoyos() {
  // A yoyo's step takes its field a few times, up to kMaxPushOut more while pushed out.
  const int64_t terms_per_step = int64_t{4} * nodeCount;
  int32_t i = resumeYoyo_ == -2 ? -1 : resumeYoyo_;
  resumeYoyo_ = -2;
  for (; i < yoyoCount; ++i) {
    if (i < 0) {
      if (pilot) pilot->Step();
    } else {
      yoyos[i]->Step();
    }
    if (i + 1 < yoyoCount && GiveWay(terms_per_step)) {
      resumeYoyo_ = i + 1;
      return false;
    }
  }
  return true;
}
