// Vector and matrix arithmetic of yoyo's scene in 32-bit floats: row-vector matrices with the
// translation in the fourth row, the rotation of a unit quaternion and the view matrix.
#pragma once

#include "common/v3.h"
#include "yoyo/devicetypes.h"
#include "yoyo/sceneobject.h"

float Length(const v3& a);
float Dot(const v3& a, const v3& b);
v3 Cross(const v3& a, const v3& b);

D3DMATRIX IdentityMatrix();
// a then b: p * (a * b) = (p * a) * b.
D3DMATRIX MatrixMultiply(const D3DMATRIX& a, const D3DMATRIX& b);
D3DMATRIX RotationMatrix(const Quaternion& q);
// The object's placement: scaled, then rotated, then moved.
D3DMATRIX WorldMatrix(const SceneObject& o);
// p * m for a point p (w = 1), without the perspective divide.
v3 TransformPoint(const v3& p, const D3DMATRIX& m);

// The view from `eye` towards `at`. An up direction along the line of sight falls back to
// (0, 1, 0), then to (0, 0, 1). False, leaving `out` alone, when eye and at coincide or no up
// direction can be found (also for values that are not finite).
bool LookAt(const v3& eye, const v3& at, const v3& up, D3DMATRIX& out);
