// The idler's window: a black form on which the swirl is drawn pixel by pixel every idle
// moment, a Trails check box, and three hidden edits that carry the start-up settings.
// Pairs with swirl.h (the simulation) and edit_text.h (reading the edits).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/rng.h"
#include "form/application.h"
#include "form/controls.h"
#include "form/form.h"
#include "idler/swirl.h"

namespace idler {

class TForm1 : public form::Form {
 public:
  // Seeds the generator with `seed`, or with the clock in seconds when none is given.
  explicit TForm1(form::Application& app, std::optional<uint32_t> seed = std::nullopt);

  form::CheckBox Trails;  // read by every frame
  form::Edit Clear;       // erase delta, hidden
  form::Edit XFreq;       // x frequency, hidden
  form::Edit YFreq;       // y frequency, hidden

  Rng rng;  // the program's generator; the swirl draws its start from it
  std::unique_ptr<Swirl> swirl;
  int32_t frame = 0;  // frames so far; wraps around after 2^31 - 1
  int32_t eraseDelta = 0;

  void AppIdle(bool& done);
  void FormClick();
  void FormMouseMove(int x, int y);
  void ClearChange(form::Edit& sender);
  void XFChange(form::Edit& sender);
  void YFChange(form::Edit& sender);

  // Read an edit's number, rewriting its text first if a character was typed that does not
  // belong there; the rewrite raises the edit's change event once more, with clean text.
  static int32_t ReadIntEdit(form::Edit& sender);
  static float ReadFloatEdit(form::Edit& sender);

  // The client size the window opens with: the original's 630 x 683 outer size less its
  // 4-pixel borders and 19-pixel caption bar.
  static constexpr int kClientWidth = 622;
  static constexpr int kClientHeight = 656;
};

}  // namespace idler
