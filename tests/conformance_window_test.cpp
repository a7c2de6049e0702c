// The list of user actions (tests/conformance/user_actions.txt) played on the desktop backend
// in-process: the conformance form shown on a private Xvfb, each action real X input through
// XTest, so that FLTK's own event path is what is tested. The page plays the same list
// (tests/web/conformance.test.js).
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "form/application.h"
#include "tests/conformance/conformance_form.h"
#include "tests/window_driver.h"

// Last: X11's macros (None) would break GoogleTest's headers.
#include <FL/x.H>

namespace {

using conformance::ConformanceForm;

std::string ReadList() {
  std::ifstream in(CONFORMANCE_LIST);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Plays a case's steps one at a time from the event loop, so that they go on while a modal
// box runs its own loop.
class Player {
 public:
  Player(WindowDriver& d, ConformanceForm& f, unsigned long window,
         const std::vector<std::vector<std::string>>& steps)
      : d_(d), f_(f), window_(window), steps_(steps) {}
  ~Player() { Fl::remove_timeout(Later, this); }
  void Start() { Next(); }
  bool Done() const { return next_ == steps_.size() || failed_; }
  std::string Failure() const { return failure_; }

 private:
  void Next() {
    if (Done()) return;
    if (Step(steps_[next_])) ++next_;  // else it waits for the modal box to show
    // Later, from the event loop: what the step sent is handled first.
    Fl::add_timeout(0.02, Later, this);
  }
  static void Later(void* self) { static_cast<Player*>(self)->Next(); }
  // Clicks `name` at its middle, or into a field at the end of its text.
  void ClickOn(const std::string& name, bool field) {
    form::Bounds b;
    if (!f_.Where(name, b)) {
      failed_ = true;
      failure_ = "no control " + name;
      return;
    }
    d_.Target(window_);
    d_.Click(field ? b.left + b.width - 4 : b.left + b.width / 2, b.top + b.height / 2);
  }
  // False while the step waits for something to show.
  bool Step(const std::vector<std::string>& s) {
    const std::string& verb = s[0];
    if (verb == "type" && s.size() == 3) {
      ClickOn(s[1], true);
      d_.Type(s[2]);
    } else if (verb == "key" && s.size() == 3 && s[1] == "dialog") {
      const unsigned long box = d_.FindWindow("Box");
      if (!f_.Box() || !f_.Box()->Shown() || !box) return false;
      d_.Target(box);
      d_.Key(s[2]);
    } else if (verb == "key" && s.size() == 3) {
      ClickOn(s[1], true);
      d_.Key(s[2]);
    } else if (verb == "click" && s.size() == 2) {
      ClickOn(s[1], false);
    } else if (verb == "resize" && s.size() == 3) {
      d_.Target(window_);
      d_.ResizeTo(std::atoi(s[1].c_str()), std::atoi(s[2].c_str()));
    } else if (verb == "paint" && s.size() == 1) {
      f_.Paint();
    } else if (verb == "close" && s.size() == 1) {
      d_.Target(window_);
      d_.Close();
    } else {
      failed_ = true;
      failure_ = "unknown step " + verb;
    }
    return true;
  }

  WindowDriver& d_;
  ConformanceForm& f_;
  unsigned long window_;
  const std::vector<std::vector<std::string>>& steps_;
  size_t next_ = 0;
  bool failed_ = false;
  std::string failure_;
};

TEST(Conformance, UserActionsLeaveTheListedStateOnTheDesktop) {
  const std::vector<conformance::Case> cases = conformance::ReadCases(ReadList());
  ASSERT_GE(cases.size(), 10u);
  WindowDriver d;
  ASSERT_TRUE(d.DisplayReady());
  setenv("DISPLAY", d.Display().c_str(), 1);
  form::Application app;
  auto pump_until = [&](const std::function<bool()>& pred) {
    return d.WaitFor([&] {
      app.PumpEvents();
      return pred();
    });
  };
  int number = 0;
  for (const conformance::Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = std::make_unique<ConformanceForm>();
    const std::string title = "Conformance " + std::to_string(++number);
    f->SetCaption(title);
    f->Show();
    ASSERT_TRUE(pump_until([&] { return d.FindWindow(title) != 0; }));
    const unsigned long window = d.FindWindow(title);
    d.Target(window);
    ASSERT_TRUE(pump_until([&] { return d.Viewable(); }));
    Player player(d, *f, window, c.steps);
    player.Start();
    auto matches = [&] {
      const std::string state = f->State();
      for (const auto& [key, value] : c.expected)
        if (conformance::StateValue(state, key) != value) return false;
      return true;
    };
    pump_until([&] { return player.Done() && matches(); });
    ASSERT_EQ(player.Failure(), "");
    // What the server sent for the last input is handled before the state is read, so that
    // an action that must change nothing had its chance to.
    for (int i = 0; i < 3; ++i) {
      XSync(fl_display, False);
      app.PumpEvents();
    }
    const std::string state = f->State();
    for (const auto& [key, value] : c.expected)
      EXPECT_EQ(conformance::StateValue(state, key), value) << key << " in " << state;
  }
}

}  // namespace
