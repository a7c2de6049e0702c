// Our own copy of the C library's rand against the library itself, draw for draw.
#include "common/crand.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(CRand, DrawsWhatTheLibraryDraws) {
  // Unseeded, then seeds that take the other branches of seeding: 0 (taken as 1), and one
  // above 2^31, which starts the state negative.
  for (unsigned seed : {1u, 0u, 2024u, 4000000000u}) {
    SCOPED_TRACE(seed);
    CRand ours;
    if (seed != 1) ours.Seed(seed);
    std::srand(seed);
    const int draws = seed == 1 ? 5000000 : 200000;
    for (int i = 0; i < draws; ++i) ASSERT_EQ(ours.Next(), std::rand()) << "draw " << i;
  }
}

TEST(CRand, CopiesAndSkipsKeepTheSequence) {
  CRand a;
  a.Skip(40);
  CRand b = a;
  const int next = a.Next();
  EXPECT_EQ(b.Next(), next);
  CRand c;
  for (int i = 0; i < 40; ++i) c.Next();
  EXPECT_EQ(c.Next(), next);
}

}  // namespace
