// Icons drawn in code: shapes land where their unit coordinates say at every size, edges are
// blended, nothing is written outside the picture; every program's icon shows something.
#include <gtest/gtest.h>

#include <set>

#include "curlicue/icon.h"
#include "fizz/icon.h"
#include "form/icon.h"
#include "idler/icon.h"
#include "vorn/icon.h"
#include "yoyo/icon.h"

namespace {

constexpr form::Color kRed = form::Rgb(255, 0, 0);

form::Color At(const form::IconPainter& p, int x, int y) {
  return p.Pixels()[static_cast<size_t>(y) * p.Size() + x];
}

TEST(IconPainter, ShapesScaleWithTheSide) {
  for (int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    form::IconPainter p(size, form::clBlack);
    p.Dot(0.25, 0.25, 0.1, kRed);
    p.Polygon({{0.6, 0.6}, {0.9, 0.6}, {0.9, 0.9}, {0.6, 0.9}}, form::clWhite);
    ASSERT_EQ(p.Pixels().size(), static_cast<size_t>(size * size));
    EXPECT_EQ(At(p, size / 4, size / 4), kRed);                   // the dot's centre
    EXPECT_EQ(At(p, size * 3 / 4, size * 3 / 4), form::clWhite);  // inside the square
    EXPECT_EQ(At(p, size / 2, size / 2), form::clBlack);          // between them
    EXPECT_EQ(At(p, 0, size - 1), form::clBlack);
  }
}

TEST(IconPainter, EdgesBlendByCoverage) {
  form::IconPainter p(10, form::clBlack);
  // Covers x in [0, 0.45) of the side: pixels 0 to 3 whole, half of pixel 4.
  p.Polygon({{0.0, 0.0}, {0.45, 0.0}, {0.45, 1.0}, {0.0, 1.0}}, form::clWhite);
  EXPECT_EQ(At(p, 3, 5), form::clWhite);
  EXPECT_EQ(At(p, 4, 5), form::Rgb(128, 128, 128));
  EXPECT_EQ(At(p, 5, 5), form::clBlack);
  // A hair-thin line still shows as at least a pixel's worth.
  p.Line(0.75, 0.0, 0.75, 1.0, 0.0, kRed);
  EXPECT_EQ(At(p, 7, 5), kRed);
}

TEST(IconPainter, ShapesOffThePictureAreClipped) {
  form::IconPainter p(8, form::clBlack);
  p.Dot(-0.5, 1.5, 1.0, kRed);  // covers the bottom-left corner from outside
  p.Line(-3.0, -3.0, 4.0, 4.0, 0.1, form::clWhite);
  p.Polygon({{-1.0, -1.0}, {2.0, -1.0}, {2.0, 0.05}}, form::clWhite);
  EXPECT_EQ(p.Pixels().size(), 64u);
  EXPECT_EQ(At(p, 0, 7), kRed);
}

TEST(ProgramIcons, EachShowsAPictureAtEverySize) {
  for (form::IconDrawing draw : {VornIcon, IdlerIcon, CurlicueIcon, FizzIcon, YoyoIcon}) {
    for (int size : {16, 32, 256}) {
      const std::vector<form::Color> px = draw(size);
      ASSERT_EQ(px.size(), static_cast<size_t>(size * size));
      EXPECT_GT(std::set<form::Color>(px.begin(), px.end()).size(), 2u) << size;
    }
  }
}

}  // namespace
