// The field at several points at once, one point per vector lane: each lane goes through the
// nodes in order with the same operations, and so the same roundings, as FieldAt. Uses the
// compiler's vector types; no platform header. Everything is written in the one function, so
// that each of its builds (AVX-512, AVX2, the baseline) keeps the vectors in its own registers.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "yoyo/fieldmodel.h"

namespace {

typedef float f8 __attribute__((vector_size(4 * FieldModel::kBatch)));
typedef double d8 __attribute__((vector_size(8 * FieldModel::kBatch)));

}  // namespace

// On x86 the processor's widest vectors are picked at run time; elsewhere (WebAssembly) the
// compiler's one build serves.
#if defined(__x86_64__) || defined(__i386__)
#define FIELD_BATCH_BUILDS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define FIELD_BATCH_BUILDS
#endif

FIELD_BATCH_BUILDS void FieldModel::FieldAtBatch(const float* px, const float* py, const float* pz,
                                                 float* out) const {
  static_assert(kBatch == 8, "the square roots below spell out eight lanes");
  f8 x, y, z;
  std::memcpy(&x, px, sizeof x);
  std::memcpy(&y, py, sizeof y);
  std::memcpy(&z, pz, sizeof z);
  const d8 big = d8{} + FLT_MAX, inf = d8{} + std::numeric_limits<double>::infinity();
  f8 sum = {};
  for (int32_t k = 0; k < nodeCount; ++k) {
    const FieldNode& n = nodes[k];
    const f8 dx = x - n.pos.x, dy = y - n.pos.y, dz = z - n.pos.z;
    const f8 dd = dx * dx + dy * dy + dz * dz;
    const f8 r = {std::sqrt(dd[0]), std::sqrt(dd[1]), std::sqrt(dd[2]), std::sqrt(dd[3]),
                  std::sqrt(dd[4]), std::sqrt(dd[5]), std::sqrt(dd[6]), std::sqrt(dd[7])};
    const d8 d = __builtin_convertvector(r, d8);
    d8 fall;
    if (n.pow == 2.0f) {
      fall = d * d;  // exact: the very value of pow(d, 2)
    } else {
      for (int i = 0; i < kBatch; ++i) fall[i] = std::pow(d[i], static_cast<double>(n.pow));
    }
    d8 s = __builtin_convertvector(sum, d8) + static_cast<double>(n.mass) / fall;
    // Rounded to float as FieldAt rounds: beyond the float range is infinite.
    s = s > big ? inf : s;
    s = s < -big ? -inf : s;
    sum = __builtin_convertvector(s, f8);
  }
  std::memcpy(out, &sum, sizeof sum);
}
