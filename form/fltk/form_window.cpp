// The FLTK window of a form: draws the canvas under the controls, turns FLTK events on the
// client area into the form's mouse, key, resize and close events.
#include "form/fltk/form_window.h"

#include <FL/Fl.H>

#include "form/application.h"
#include "form/form.h"

namespace form {
namespace {

MouseButton ButtonOf(int fl_button) {
  switch (fl_button) {
    case FL_RIGHT_MOUSE:
      return MouseButton::Right;
    case FL_MIDDLE_MOUSE:
      return MouseButton::Middle;
    default:
      return MouseButton::Left;
  }
}

ShiftState Shift() {
  const int s = Fl::event_state();
  ShiftState out;
  out.shift = s & FL_SHIFT;
  out.ctrl = s & FL_CTRL;
  out.alt = s & FL_ALT;
  out.left = s & FL_BUTTON1;
  out.middle = s & FL_BUTTON2;
  out.right = s & FL_BUTTON3;
  return out;
}

void WindowCallback(Fl_Widget* w, void*) {
  auto* fw = static_cast<FormWindow*>(w);
  // FLTK calls a window back for Escape as well as for its close box; Escape is a key like
  // any other, offered to the form and otherwise ignored.
  if ((Fl::event() == FL_SHORTCUT || Fl::event() == FL_KEYBOARD) && Fl::event_key() == FL_Escape)
    return;
  fw->GetForm().HandleClose();
}

}  // namespace

int KeyCode() {
  // The key itself, not what it types: 'z' is the Z key (0x5a), never F11's 0x7a.
  const int key = Fl::event_key();
  if (key >= 'a' && key <= 'z') return key - 'a' + 'A';
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
  if (key >= FL_F + 1 && key <= FL_F + 12) return kF1 + (key - FL_F - 1);
  switch (key) {
    case FL_Enter:
    case FL_KP_Enter:
      return kReturn;
    case FL_Escape:
      return kEscape;
    case FL_BackSpace:
      return kBack;
    case FL_Tab:
      return kTab;
    case FL_Page_Up:
      return kPageUp;
    case FL_Page_Down:
      return kPageDown;
    case FL_End:
      return kEnd;
    case FL_Home:
      return kHome;
    case FL_Left:
      return kLeft;
    case FL_Up:
      return kUp;
    case FL_Right:
      return kRight;
    case FL_Down:
      return kDown;
    case FL_Insert:
      return kInsert;
    case FL_Delete:
      return kDelete;
    default:
      return 0;
  }
}

FormWindow::FormWindow(Form& form, int w, int h, const char* caption)
    : Fl_Window(w, h, caption), form_(form) {
  end();
  resizable(nullptr);
  callback(WindowCallback);
}

bool FormWindow::PreviewKey() {
  // Ctrl+S saves the picture wherever the focus is: no control of ours gives it a meaning.
  if (Fl::event_state(FL_CTRL) && !Fl::event_state(FL_ALT | FL_META) &&
      (Fl::event_key() == 's' || Fl::event_key() == 'S') && form_.SavesPicture()) {
    form_.SavePicture();
    return true;
  }
  const int key = KeyCode();
  return key != 0 && form_.HandleKey(key, Shift());
}

void FormWindow::draw() {
  // The canvas fills the client area; the controls are drawn over it.
  form_.MarkCanvasDirty();
  form_.Present();
  for (PaintBox* box : form_.paint_boxes_) box->GetCanvas().MarkDirty();
  draw_children();
  form_.Present();
}

void FormWindow::resize(int x, int y, int w, int h) {
  const bool sized = w != this->w() || h != this->h();
  Fl_Window::resize(x, y, w, h);
  if (sized) form_.HandleResize();
}

int FormWindow::handle(int event) {
  switch (event) {
    case FL_PUSH: {
      if (form_.OverChild(Fl::event_x(), Fl::event_y())) return Fl_Window::handle(event);
      client_press_ = true;
      const MouseButton b = ButtonOf(Fl::event_button());
      if (b == MouseButton::Left) form_.pressed_left_ = true;
      if (form_.OnMouseDown)
        Fire([&] { form_.OnMouseDown(form_, b, Shift(), Fl::event_x(), Fl::event_y()); });
      return 1;
    }
    case FL_DRAG:
      if (!client_press_) return Fl_Window::handle(event);
      if (form_.OnMouseMove)
        Fire([&] { form_.OnMouseMove(form_, Shift(), Fl::event_x(), Fl::event_y()); });
      return 1;
    case FL_RELEASE: {
      if (!client_press_) return Fl_Window::handle(event);
      if (Fl::event_buttons() == 0) client_press_ = false;
      const MouseButton b = ButtonOf(Fl::event_button());
      const int x = Fl::event_x(), y = Fl::event_y();
      const bool was_left = b == MouseButton::Left && form_.pressed_left_;
      if (b == MouseButton::Left) form_.pressed_left_ = false;
      if (form_.OnMouseUp) Fire([&] { form_.OnMouseUp(form_, b, Shift(), x, y); });
      if (was_left && x >= 0 && y >= 0 && x < w() && y < h() && form_.OnClick)
        Fire([&] { form_.OnClick(form_); });
      return 1;
    }
    case FL_MOVE: {
      const int r = Fl_Window::handle(event);
      if (!form_.OverChild(Fl::event_x(), Fl::event_y()) && form_.OnMouseMove)
        Fire([&] { form_.OnMouseMove(form_, Shift(), Fl::event_x(), Fl::event_y()); });
      return r | 1;
    }
    case FL_ENTER:
    case FL_LEAVE:
      Fl_Window::handle(event);
      return 1;
    case FL_KEYBOARD:
      // Tab that no control took: round the form's tab order, which the window's children
      // (in the order they are drawn) do not follow.
      if (Fl::event_key() == FL_Tab && !Fl::event_state(FL_CTRL | FL_ALT | FL_META))
        return form_.SelectNext(!Fl::event_state(FL_SHIFT)) ? 1 : 0;
      return Fl_Window::handle(event);
    case FL_SHORTCUT: {
      // Alt+F4 asks to close, as the window manager does where there is one to catch it.
      if (Fl::event_key() == FL_F + 4 && Fl::event_state(FL_ALT)) {
        form_.HandleClose();
        return 1;
      }
      if (Fl_Window::handle(event)) return 1;
      return 0;
    }
    default:
      return Fl_Window::handle(event);
  }
}

}  // namespace form
