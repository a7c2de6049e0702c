// A form with one control of each kind the user acts on, and its state as text, so that one
// list of user actions (user_actions.txt) can be played on every backend and compared.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "form/controls.h"
#include "form/form.h"

namespace conformance {

// The form's colour, which a picture painted afresh shows (State's pixel, as the hex digits
// of the Color value).
constexpr form::Color kFormColor = 0x603010;

class ConformanceForm : public form::Form {
 public:
  ConformanceForm();
  ~ConformanceForm() override;

  // "edit=... edit_changes=N digits=... digits_changes=N clicks=N checked=0|1 keys=27,..
  // box=none|1|2 close_asks=N closed=0|1 pixel=RRGGBB": the pixel is the picture's at (3, 4).
  std::string State() const;
  // The place of a control named as the list names it (edit, digits, button, check, box,
  // ok), in its form's client area; false for an unknown name.
  bool Where(const std::string& name, form::Bounds& out) const;
  // Draws as a program does: a white pixel at (3, 4) of the picture.
  void Paint();
  // The modal box while it is open, else null.
  form::Form* Box() const { return box_.get(); }

  form::Edit Text{*this, 10, 30, 120, 21, "5"};
  form::Edit Digits{*this, 10, 60, 120, 21, "5"};
  form::Button Press{*this, 140, 30, 75, 25, "Press"};
  form::CheckBox AllowClose{*this, 140, 64, 120, 17, "Allow close"};
  form::Button OpenBox{*this, 140, 90, 75, 25, "Box..."};

 private:
  void ShowBox();
  int edit_changes_ = 0;
  int digits_changes_ = 0;
  int clicks_ = 0;
  std::vector<int> keys_;
  int box_result_ = -1;  // none yet
  int close_asks_ = 0;
  bool closed_ = false;
  std::unique_ptr<form::Form> box_;
  std::unique_ptr<form::Button> box_ok_;
  std::unique_ptr<form::Button> box_cancel_;
};

// One case of the list: its name, whether only the desktop plays it, the steps, and the
// state keys with the values they must have after them.
struct Case {
  std::string name;
  bool desktop_only = false;
  std::vector<std::vector<std::string>> steps;  // each a verb and its words
  std::vector<std::pair<std::string, std::string>> expected;
};

// Reads the list: "both|desktop | name | step; step | key=value key=value" a line, '#'
// comments and blank lines left out. Throws std::runtime_error naming a bad line.
std::vector<Case> ReadCases(const std::string& text);

// The value of `key` in a State() text, or "?" when it has none.
std::string StateValue(const std::string& state, const std::string& key);

}  // namespace conformance
