// The one-line edit field: each typed character offered to the program first.
#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include <string>

#include "form/application.h"
#include "form/controls.h"
#include "form/fltk/controls_native.h"
#include "form/fltk/fonts.h"

namespace form {

// ---- Edit ----

// A text field that offers each typed character to its Edit first.
class EditWidget : public Fl_Input {
 public:
  EditWidget(Edit& owner, int w, int h) : Fl_Input(0, 0, w, h), owner_(owner) {
    when(FL_WHEN_CHANGED);
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD) {
      const int key = Fl::event_key();
      char c = 0;
      if (key == FL_Enter || key == FL_KP_Enter)
        c = 13;
      else if (Fl::event_length() == 1 && !(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)))
        c = Fl::event_text()[0];
      if (c != 0) {
        if (owner_.OfferKey(c)) return 1;
        if (c == 13) return 0;  // Enter edits nothing: the form may use it
      }
      // Checked on the whole text the key types: a character of several bytes never
      // reaches the one-byte path above.
      if (!(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) &&
          owner_.Refuses(Fl::event_text(), Fl::event_length(), false))
        return 1;
    }
    if (event == FL_PASTE && owner_.Refuses(Fl::event_text(), Fl::event_length(), true)) return 1;
    return Fl_Input::handle(event);
  }

 private:
  Edit& owner_;
};

namespace {

// FLTK's sunken and flat boxes with one more pixel inside on the left, so that the text
// keeps clear of the border as in the fields the forms were designed with; on the right the
// text may take the border's inner pixel, so that a narrow field shows it whole ("10.000" in
// yoyo's 38-pixel fields).
constexpr auto kSunkenEdit = FL_FREE_BOXTYPE;
constexpr auto kFlatEdit = static_cast<Fl_Boxtype>(FL_FREE_BOXTYPE + 1);

Fl_Boxtype EditBox(bool border) {
  static const bool registered = [] {
    Fl::set_boxtype(kSunkenEdit, Fl::get_boxtype(FL_DOWN_BOX), 3, 2, 4, 4);
    Fl::set_boxtype(kFlatEdit, Fl::get_boxtype(FL_FLAT_BOX), 1, 0, 1, 0);
    return true;
  }();
  (void)registered;
  return border ? kSunkenEdit : kFlatEdit;
}

}  // namespace

Edit::Edit(Container& parent, int left, int top, int width, int height, const std::string& text)
    : Control(parent, nullptr) {
  Adopt(NativeOf(new EditWidget(*this, width, height)));
  GroupOf(parent)->add(FlOf(widget_));
  Place(left, top, width, height);
  tab_stop_ = true;
  static_cast<Fl_Input*>(FlOf(widget_))->maximum_size(1 << 20);
  color_ = clWhite;
  FlOf(widget_)->color(FL_WHITE);
  FlOf(widget_)->box(EditBox(true));
  SetFont(Font{});
  static_cast<Fl_Input*>(FlOf(widget_))->value(text.c_str());
  static_cast<Fl_Input*>(FlOf(widget_))->position(0);
  FlOf(widget_)->callback([](Fl_Widget*, void* self) { Callback(self); }, this);
}

void Edit::ShowTyped(const std::string& text) {
  static_cast<Fl_Input*>(FlOf(widget_))->value(text.data(), static_cast<int>(text.size()));
}

std::string Edit::Text() const {
  const auto* in = static_cast<const Fl_Input*>(FlOf(widget_));
  return std::string(in->value(), static_cast<size_t>(in->size()));
}

void Edit::SetText(const std::string& text) {
  auto* in = static_cast<Fl_Input*>(FlOf(widget_));
  in->value(text.data(), static_cast<int>(text.size()));
  in->position(0);  // the field shows the start of a text too long for it
  Callback(this);
}

void Edit::SetFont(const Font& font) {
  auto* in = static_cast<Fl_Input*>(FlOf(widget_));
  in->textfont(FaceOf(font));
  in->textsize(SizeOf(font));
  in->textcolor(ToFl(font.color));
  in->cursor_color(ToFl(font.color));
  in->redraw();
}

void Edit::SetBorder(bool border) {
  FlOf(widget_)->box(EditBox(border));
  FlOf(widget_)->redraw();
}

}  // namespace form
