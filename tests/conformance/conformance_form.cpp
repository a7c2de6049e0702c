// The conformance form and the reader of the list of user actions.
#include "tests/conformance/conformance_form.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace conformance {
namespace {

// Builds a form whose event handlers count what reaches its controls, gives the counters as one
// line of text, and reads the list of cases that line is compared with. The handlers fill private
// fields, State joins them with the live control values as key=value pairs, and StateValue picks
// one value out again. ReadCases cuts its lines with Split and Words. Both readers cut at white
// space, so no value may hold a space.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(Trim(part));
  // getline yields no last part after a closing separator, so it is added here: "a|b|" gives three
  // parts, and a case line ending in '|' still has its four fields.
  if (!s.empty() && s.back() == sep) parts.push_back("");
  return parts;
}

std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> words;
  std::istringstream in(s);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

ConformanceForm::ConformanceForm() : form::Form(280, 130, "Conformance") {
  SetColor(kFormColor);
  Digits.SetDigitsOnly(true);
  // Set after the edits got their first "5", so the counts begin at 0.
  Text.OnChange = [this](form::Edit&) { ++edit_changes_; };
  Digits.OnChange = [this](form::Edit&) { ++digits_changes_; };
  Press.OnClick = [this](form::Button&) { ++clicks_; };
  OpenBox.OnClick = [this](form::Button&) { ShowBox(); };
  OnKeyDown = [this](form::Form&, int key) {
    keys_.push_back(key);
    return false;
  };
  OnCloseQuery = [this](form::Form&) {
    // Counted before the answer, so a refused close still shows in close_asks.
    ++close_asks_;
    return AllowClose.Checked();
  };
  OnClose = [this](form::Form&) { closed_ = true; };
  SetResizable(true);
}

ConformanceForm::~ConformanceForm() = default;

void ConformanceForm::Paint() {
  GetCanvas().SetPixel(3, 4, form::clWhite);
}

void ConformanceForm::ShowBox() {
  // The box and its buttons are members, not locals: on the page ShowModal returns while the box
  // is still open.
  box_ = std::make_unique<form::Form>(200, 70, "Box");
  box_->SetDialogFrame(true);
  box_ok_ = std::make_unique<form::Button>(*box_, 20, 30, 75, 25, "OK");
  box_ok_->SetDefault(true);
  box_ok_->SetModalResult(form::mrOk);
  box_cancel_ = std::make_unique<form::Button>(*box_, 105, 30, 75, 25, "Cancel");
  box_cancel_->SetModalResult(form::mrCancel);
  // The desktop's box returns its answer; the page's returns at once and is answered later.
  const int shown = box_->ShowModal();
  if (shown != form::mrNone) box_result_ = shown;
}

std::string ConformanceForm::State() const {
  std::string keys;
  for (int k : keys_) keys += (keys.empty() ? "" : ",") + std::to_string(k);
  // A copy, as State is const: a page's answer is read from the box at each call and not stored.
  int result = box_result_;
  // A page's box ends with its modal result set and the box hidden.
  if (result < 0 && box_ && !box_->Shown() && box_->ModalResult() != form::mrNone)
    result = box_->ModalResult();
  char pixel[8];
  const form::Color c = const_cast<ConformanceForm*>(this)->GetCanvas().Pixel(3, 4);
  std::snprintf(pixel, sizeof pixel, "%06X", static_cast<unsigned>(c & 0xffffff));
  std::ostringstream s;
  s << "edit=" << Text.Text() << " edit_changes=" << edit_changes_ << " digits=" << Digits.Text()
    << " digits_changes=" << digits_changes_ << " clicks=" << clicks_
    << " checked=" << AllowClose.Checked() << " keys=" << keys
    << " box=" << (result < 0 ? std::string("none") : std::to_string(result))
    << " close_asks=" << close_asks_ << " closed=" << closed_ << " pixel=" << pixel;
  return s.str();
}

bool ConformanceForm::Where(const std::string& name, form::Bounds& out) const {
  // The cast gives the chain one type, since pointers to a button and to a check box do not
  // convert to each other. "ok" is null, and so not found, until the box was first opened.
  const form::Control* c = name == "edit"     ? &Text
                           : name == "digits" ? &Digits
                           : name == "button" ? &Press
                           : name == "check"  ? static_cast<const form::Control*>(&AllowClose)
                           : name == "box"    ? &OpenBox
                           : name == "ok"     ? box_ok_.get()
                                              : nullptr;
  if (!c) return false;
  out = {c->Left(), c->Top(), c->Width(), c->Height()};
  return true;
}

std::vector<Case> ReadCases(const std::string& text) {
  std::vector<Case> cases;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines count too, so an error names the line's place in the whole text.
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Split(line, '|');
    if (fields.size() != 4 || (fields[0] != "both" && fields[0] != "desktop"))
      throw std::runtime_error("line " + std::to_string(number) + ": " + line);
    Case c;
    c.desktop_only = fields[0] == "desktop";
    c.name = fields[1];
    // Empty steps are dropped, so a closing ';' adds no step without a verb.
    for (const std::string& step : Split(fields[2], ';'))
      if (!step.empty()) c.steps.push_back(Words(step));
    for (const std::string& pair : Words(fields[3])) {
      const size_t eq = pair.find('=');
      if (eq == std::string::npos)
        throw std::runtime_error("line " + std::to_string(number) + ": " + pair);
      // Cut at the first '=': "keys=" expects an empty value, as State writes it when no key came.
      c.expected.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
    }
    cases.push_back(std::move(c));
  }
  return cases;
}

std::string StateValue(const std::string& state, const std::string& key) {
  // The '=' is part of the match, so "edit" does not take "edit_changes=2".
  for (const std::string& pair : Words(state))
    if (pair.compare(0, key.size() + 1, key + "=") == 0) return pair.substr(key.size() + 1);
  return "?";
}

}  // namespace conformance
