// The window layer with a real display (a private Xvfb): a form taken apart while shown, with
// the pointer over it, runs none of its handlers once its own destructor has begun; real key
// presses reach the form as key codes and the fields as characters.
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form/application.h"
#include "form/controls.h"
#include "form/form.h"
#include "idler/tform1.h"
#include "tests/window_driver.h"

using idler::TForm1;

namespace {

// One display for the whole process: FLTK keeps its connection once opened.
WindowDriver& Driver() {
  static WindowDriver d;
  return d;
}

// Handles events until `pred` holds (at most 60 s).
template <class Pred>
bool PumpUntil(Pred pred) {
  return Driver().WaitFor([&] {
    form::Application::Current()->PumpEvents();
    return pred();
  });
}

// A form shaped like the programs' own: controls as members, state on the heap that the
// handlers use, freed by the derived destructor before the controls go.
struct Busy : form::Form {
  explicit Busy(int& moves_after_death) : form::Form(300, 200, "Busy form") {
    OnMouseMove = [this, &moves_after_death](form::Form&, form::ShiftState, int, int) {
      if (dying) {
        ++moves_after_death;
        return;
      }
      ++*moves;
    };
    OnClick = [this](form::Form&) { ++*moves; };
    SetResizable(true);
  }
  ~Busy() override {
    dying = true;
    moves.reset();
  }
  form::Edit First{*this, 10, 10, 100, 21, "one"};
  form::CheckBox Box{*this, 10, 40, 17, 17};
  form::Edit Second{*this, 10, 70, 100, 21, "two"};
  std::unique_ptr<int> moves = std::make_unique<int>(0);
  bool dying = false;
};

class ShownForm : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Driver().DisplayReady());
    setenv("DISPLAY", Driver().Display().c_str(), 1);
  }
  // Shows `f`, puts the pointer over its client area and waits until the form has seen it.
  void ShowUnderPointer(form::Form& f, const std::string& title,
                        const std::function<bool()>& seen) {
    f.Show();
    WindowDriver& d = Driver();
    ASSERT_TRUE(PumpUntil([&] { return d.FindWindow(title) != 0; }));
    d.Target(d.FindWindow(title));
    for (int i = 0; i < 3 && !seen(); ++i) {
      d.MoveTo(200 + 10 * i, 150);
      PumpUntil([&] { return seen(); });
    }
    ASSERT_TRUE(seen());
  }
};

TEST_F(ShownForm, HandlersDoNotRunWhileTheFormIsTakenApart) {
  form::Application app;
  int moves_after_death = 0;
  auto f = std::make_unique<Busy>(moves_after_death);
  ShowUnderPointer(*f, "Busy form", [&] { return *f->moves > 0; });
  f.reset();
  EXPECT_EQ(moves_after_death, 0);
  PumpUntil([] { return true; });
}

// Wraps `handler` so that a call once `dying` is set is counted and goes no further.
template <class... Args>
void CountAfterDeath(std::function<void(Args...)>& handler, const bool& dying, int& after) {
  handler = [inner = handler, &dying, &after](Args... args) {
    if (dying) {
      ++after;
      return;
    }
    if (inner) inner(args...);
  };
}

// The idler's form, whose handlers (the mouse moves its swirl's attractor) are counted from
// the first moment of its destruction on.
struct CountedIdler : TForm1 {
  CountedIdler(form::Application& app, bool& dying, int& after) : TForm1(app, 7u), dying_(dying) {
    CountAfterDeath(OnMouseMove, dying, after);
    CountAfterDeath(OnMouseDown, dying, after);
    CountAfterDeath(OnMouseUp, dying, after);
    CountAfterDeath(OnClick, dying, after);
    CountAfterDeath(OnResize, dying, after);
    CountAfterDeath(Clear.OnChange, dying, after);
    CountAfterDeath(XFreq.OnChange, dying, after);
    CountAfterDeath(YFreq.OnChange, dying, after);
  }
  ~CountedIdler() override { dying_ = true; }
  bool& dying_;
};

TEST_F(ShownForm, IdlerFormCanBeDestroyedWhileShown) {
  form::Application app;
  bool dying = false;
  int after = 0;
  auto f = std::make_unique<CountedIdler>(app, dying, after);
  const float start = f->swirl->attractors[0].pos.x;
  ShowUnderPointer(*f, "VornDots Win32", [&] { return f->swirl->attractors[0].pos.x != start; });
  app.ClearOnIdle();
  f.reset();
  EXPECT_EQ(after, 0);
  // Events still on their way to the window find nothing to call.
  Driver().MoveTo(210, 160);
  PumpUntil([] { return true; });
  EXPECT_EQ(after, 0);
}

// Typed letters stay characters: 'z' and 'p' go into the focused field (the form sees the
// Z and P keys, never F11's or F1's codes); a digits-only field takes no character of
// another kind; F11 and Escape still work the full screen, F1 reaches the form.
TEST_F(ShownForm, KeysReachTheFormByKeyAndTheFieldsAsCharacters) {
  form::Application app;
  form::Form f(300, 120, "Keys form");
  form::Edit text(f, 10, 10, 200, 21, "");
  form::Edit digits(f, 10, 50, 200, 21, "");
  digits.SetDigitsOnly(true);
  std::vector<int> keys;
  f.OnKeyDown = [&](form::Form&, int key) {
    keys.push_back(key);
    return false;
  };
  f.SetFullScreenKeys(true);
  f.Show();
  WindowDriver& d = Driver();
  ASSERT_TRUE(PumpUntil([&] { return d.FindWindow("Keys form") != 0; }));
  d.Target(d.FindWindow("Keys form"));

  const struct {
    form::Edit* field;
    const char* typed;
    const char* key;  // pressed after the typing, or null
    std::string text;
    std::vector<int> keys;
    bool full_screen;
  } steps[] = {
      {&text, "zp", nullptr, "zp", {'Z', 'P'}, false},
      {&digits, "5\xc3\xa9\xe2\x82\xac\xc2\xb2z9", nullptr, "59", {'5', 'Z', '9'}, false},
      {&digits, "", "F1", "59", {form::kF1}, false},
      {&text, "", "F11", "zp", {}, true},
      {&text, "", "Escape", "zp", {}, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.typed + std::string(step.key ? step.key : ""));
    keys.clear();
    step.field->SetFocus();
    d.Type(step.typed);
    if (step.key) d.Key(step.key);
    // Done once the last key shows, or the full-screen state changed.
    ASSERT_TRUE(PumpUntil([&] {
      return step.keys.empty() ? f.FullScreen() == step.full_screen
                               : !keys.empty() && keys.back() == step.keys.back();
    }));
    EXPECT_EQ(step.field->Text(), step.text);
    EXPECT_EQ(keys, step.keys);  // é, € and ² are keys without a code
    EXPECT_EQ(f.FullScreen(), step.full_screen);
  }
}

}  // namespace
