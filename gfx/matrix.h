// 4 x 4 matrices in the row-vector convention (a point is a row vector multiplied on the left,
// translation in the fourth row), the left-handed view and projection builders, and a matrix
// stack. Pure arithmetic in 32-bit floats, no GL.
// offers: identity, product, look-at, perspective from a vertical field of view, stack;
// not offered: inverse, rotations, right-handed builders.
#pragma once

#include <vector>

namespace gfx {

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct Matrix {
  float m[4][4];
};

Matrix Identity();
// a then b: p * (a * b) = (p * a) * b.
Matrix Multiply(const Matrix& a, const Matrix& b);

// Left-handed view looking from `eye` to `at`: z = unit(at - eye), x = unit(up x z),
// y = z x x. A zero-length axis stays zero (no NaN) when eye = at or up is parallel to z.
Matrix LookAtLH(Vec3 eye, Vec3 at, Vec3 up);
// Left-handed perspective with depth 0 at `znear` and 1 at `zfar`. `aspect` is the client
// height over its width: the first entry is cot(fovy / 2) * aspect.
Matrix PerspectiveFovLH(float fovy, float aspect, float znear, float zfar);

// A stack of matrices whose top starts as the identity.
class MatrixStack {
 public:
  MatrixStack();
  void LoadIdentity();
  // Duplicates the top.
  void Push();
  // Drops the top; the last matrix is never dropped (returns false then).
  bool Pop();
  // top = top * m.
  void MultMatrix(const Matrix& m);
  const Matrix& GetTop() const { return stack_.back(); }
  int Depth() const { return static_cast<int>(stack_.size()); }

 private:
  std::vector<Matrix> stack_;
};

}  // namespace gfx
