// Scene arithmetic: products, the quaternion rotation and the view matrix with its fallbacks.
#include "yoyo/scenemath.h"

#include <cmath>

namespace {

v3 Sub(const v3& a, const v3& b) {
  return v3(a.x - b.x, a.y - b.y, a.z - b.z);
}
v3 Scaled(const v3& a, float s) {
  return v3(a.x * s, a.y * s, a.z * s);
}
v3 Divided(const v3& a, float d) {
  return v3(a.x / d, a.y / d, a.z / d);
}

// up without its part along the unit vector z.
v3 Orthogonal(const v3& up, const v3& z) {
  // z must have length 1, or the wrong amount is taken away. For up (0, 1, 0) and z (0, 0.6, 0.8)
  // the dot product is 0.6, which leaves (0, 0.64, -0.48).
  return Sub(up, Scaled(z, Dot(up, z)));
}

// Too short to give a direction; NaN counts as too short.
bool TooShort(float len) {
  // A comparison with NaN is false, so the negated test catches it; isfinite adds infinity, which
  // Length returns when a square overflows.
  return !(len >= 1e-6f) || !std::isfinite(len);
}

}  // namespace

float Length(const v3& a) {
  return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

float Dot(const v3& a, const v3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

v3 Cross(const v3& a, const v3& b) {
  return v3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

D3DMATRIX IdentityMatrix() {
  D3DMATRIX m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = r == c ? 1.0f : 0.0f;
  return m;
}

D3DMATRIX MatrixMultiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[r][k] * b.m[k][c];
      m.m[r][c] = s;
    }
  return m;
}

// The formula does not normalise q, so a quaternion of another length would also distort. A
// quarter turn about z (z = w = 0.7071) makes the first row (0, -1, 0), which is where the point
// (1, 0, 0) goes. With x, y and z all 0 the result is the identity, whatever w is.
D3DMATRIX RotationMatrix(const Quaternion& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  D3DMATRIX m = IdentityMatrix();
  m.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  m.m[0][1] = 2.0f * (x * y - w * z);
  m.m[0][2] = 2.0f * (x * z + w * y);
  m.m[1][0] = 2.0f * (x * y + w * z);
  m.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  m.m[1][2] = 2.0f * (y * z - w * x);
  m.m[2][0] = 2.0f * (x * z - w * y);
  m.m[2][1] = 2.0f * (y * z + w * x);
  m.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  return m;
}

D3DMATRIX WorldMatrix(const SceneObject& o) {
  D3DMATRIX s = IdentityMatrix();
  s.m[0][0] = o.scale.x;
  s.m[1][1] = o.scale.y;
  s.m[2][2] = o.scale.z;
  D3DMATRIX t = IdentityMatrix();
  t.m[3][0] = o.position.x;
  t.m[3][1] = o.position.y;
  t.m[3][2] = o.position.z;
  // The order matters: without a turn, scale 2 and position 5 take x = 1 to 7; moving first would
  // give 12.
  return MatrixMultiply(MatrixMultiply(s, RotationMatrix(o.orientation)), t);
}

v3 TransformPoint(const v3& p, const D3DMATRIX& m) {
  const float(*a)[4] = m.m;
  return v3(p.x * a[0][0] + p.y * a[1][0] + p.z * a[2][0] + a[3][0],
            p.x * a[0][1] + p.y * a[1][1] + p.z * a[2][1] + a[3][1],
            p.x * a[0][2] + p.y * a[1][2] + p.z * a[2][2] + a[3][2]);
}

bool LookAt(const v3& eye, const v3& at, const v3& up, D3DMATRIX& out) {
  v3 z = Sub(at, eye);
  float zl = Length(z);
  if (TooShort(zl)) return false;
  z = Divided(z, zl);
  v3 u = Orthogonal(up, z);
  if (TooShort(Length(u))) u = Orthogonal(v3(0.0f, 1.0f, 0.0f), z);
  // A unit z cannot lie along both the y and the z axis, so one of the two fallbacks leaves a
  // usable length.
  if (TooShort(Length(u))) u = Orthogonal(v3(0.0f, 0.0f, 1.0f), z);
  float ul = Length(u);
  if (TooShort(ul)) return false;
  u = Divided(u, ul);
  // u and z are perpendicular unit vectors, so x needs no division. For u (0, 1, 0) and z (0, 0,
  // 1) it is (1, 0, 0).
  v3 x = Cross(u, z);
  D3DMATRIX m = IdentityMatrix();
  // The axes fill the columns, so multiplying a row vector by m takes its dot product with each
  // axis.
  m.m[0][0] = x.x;
  m.m[1][0] = x.y;
  m.m[2][0] = x.z;
  m.m[0][1] = u.x;
  m.m[1][1] = u.y;
  m.m[2][1] = u.z;
  m.m[0][2] = z.x;
  m.m[1][2] = z.y;
  m.m[2][2] = z.z;
  // These terms move the eye to the origin. An eye at (0, 0, -5) looking at (0, 0, 0) gets 5 in
  // m[3][2], so the target lies at depth 5.
  m.m[3][0] = -Dot(eye, x);
  m.m[3][1] = -Dot(eye, u);
  m.m[3][2] = -Dot(eye, z);
  out = m;
  return true;
}
