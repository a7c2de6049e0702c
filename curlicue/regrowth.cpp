// New trees for the screensaver, with settings varied from tree to tree.
#include "curlicue/regrowth.h"

#include <cstdio>

using curlicue::TForm1;

Regrowth::Regrowth(TForm1& form, uint32_t seed) : form_(form), rng_(seed) {}

bool Regrowth::Growing(const zk_spiral& root) {
  // A root that stopped no longer steps its subtree: the whole tree holds still.
  return root.active;
}

bool Regrowth::AfterFrame(Clock::time_point now) {
  if (!started_set_) {
    started_ = now;
    started_set_ = true;
  }
  const bool growing =
      (form_.RootA && Growing(*form_.RootA)) || (form_.RootB && Growing(*form_.RootB));
  if (growing) {
    still_ = false;
  } else if (!still_) {
    still_ = true;
    still_since_ = now;
  }
  if ((still_ && now - still_since_ >= kPause) || now - started_ >= kLongest) {
    NewTrees();
    started_ = now;
    still_ = false;
    return true;
  }
  return false;
}

void Regrowth::NewTrees() {
  // Spawn frequencies from 2.5 to 12 (a period of pi / f) range from a few open curls to
  // dense rosettes; out-branching children are what spreads a tree, so they always grow,
  // and the in-branching ones join in two trees out of three where they do not crowd it.
  std::uniform_real_distribution<float> frequency(2.5f, 12.0f);
  std::uniform_int_distribution<int> three(0, 2);
  std::uniform_int_distribution<int> two(0, 1);
  const float f = frequency(rng_);
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(f));
  form_.Edit1.SetText(text);
  form_.CheckBox1.SetChecked(true);
  form_.CheckBox2.SetChecked(f < 9.0f && three(rng_) != 0);
  form_.StartDir = two(rng_);
  form_.Button3.SetCaption(form_.StartDir == 1 ? "Start Out" : "Start In");
  form_.Rebuild();
}
