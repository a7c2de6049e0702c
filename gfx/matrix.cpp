// Matrix arithmetic, the left-handed builders and the matrix stack, all in 32-bit floats.
#include "gfx/matrix.h"

#include <cmath>

namespace gfx {
namespace {

Vec3 Sub(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A zero vector comes back unchanged, which avoids dividing by zero.
Vec3 Unit(Vec3 v) {
  const float len = std::sqrt(Dot(v, v));
  if (len == 0.0f) return v;
  return {v.x / len, v.y / len, v.z / len};
}

}  // namespace

Matrix Identity() {
  Matrix m{};
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
  return m;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
  // Built apart from the operands, so MultMatrix can assign the product to one of them.
  Matrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Matrix LookAtLH(Vec3 eye, Vec3 at, Vec3 up) {
  const Vec3 z = Unit(Sub(at, eye));
  const Vec3 x = Unit(Cross(up, z));
  // Needs no Unit: z and x are perpendicular and of length 1, or one of them is zero.
  const Vec3 y = Cross(z, x);
  Matrix m{};
  // The axes fill the columns, so a row vector times the matrix gives its dot product with each;
  // the fourth row takes `eye` to the origin.
  m.m[0][0] = x.x;
  m.m[0][1] = y.x;
  m.m[0][2] = z.x;
  m.m[1][0] = x.y;
  m.m[1][1] = y.y;
  m.m[1][2] = z.y;
  m.m[2][0] = x.z;
  m.m[2][1] = y.z;
  m.m[2][2] = z.z;
  m.m[3][0] = -Dot(x, eye);
  m.m[3][1] = -Dot(y, eye);
  m.m[3][2] = -Dot(z, eye);
  m.m[3][3] = 1.0f;
  return m;
}

Matrix PerspectiveFovLH(float fovy, float aspect, float znear, float zfar) {
  const float half = fovy / 2.0f;
  const float c = std::cos(half) / std::sin(half);
  // After the divide by w = z, depth is q - q * znear / z. With planes at 1 and 101, q is 1.01: z
  // = 1 gives 0 and z = 101 gives 1. Equal planes would divide by zero.
  const float q = zfar / (zfar - znear);
  Matrix m{};
  m.m[0][0] = c * aspect;
  m.m[1][1] = c;
  m.m[2][2] = q;
  m.m[2][3] = 1.0f;
  m.m[3][2] = -q * znear;
  return m;
}

MatrixStack::MatrixStack() : stack_{Identity()} {}

void MatrixStack::LoadIdentity() {
  stack_.back() = Identity();
}

void MatrixStack::Push() {
  stack_.push_back(stack_.back());
}

bool MatrixStack::Pop() {
  // One matrix has to remain, as GetTop and the other methods read back() unchecked.
  if (stack_.size() <= 1) return false;
  stack_.pop_back();
  return true;
}

void MatrixStack::MultMatrix(const Matrix& m) {
  stack_.back() = Multiply(stack_.back(), m);
}

}  // namespace gfx
