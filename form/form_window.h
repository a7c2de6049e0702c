// Internal to the window layer: the FLTK window behind a Form, and the presenter that copies
// canvases to it.
#pragma once

#include <FL/Fl_Window.H>

#include <memory>
#include <vector>

#include "form/canvas.h"

namespace form {

class Form;

struct Rect {
  int x, y, w, h;
};

// Copies canvas pixels into a shown window: MIT-SHM when the server offers it and the visual
// is 24-bit TrueColor, else FLTK's image drawing.
class Presenter {
 public:
  explicit Presenter(Fl_Window* window);
  ~Presenter();
  // Copies each rectangle (window coordinates) from `canvas`, whose top-left pixel lies at
  // (origin_x, origin_y) in the window.
  void Blit(const Canvas& canvas, int origin_x, int origin_y, const std::vector<Rect>& rects);
  // Waits until the server has taken every copy, so the next frame may draw.
  void Finish();
  bool UsesSharedMemory() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

class FormWindow : public Fl_Window {
 public:
  FormWindow(Form& form, int w, int h, const char* caption);
  int handle(int event) override;
  void draw() override;
  void resize(int x, int y, int w, int h) override;
  // Offers a typed key to the form before the focused control; true when swallowed.
  bool PreviewKey();
  Form& GetForm() { return form_; }

 private:
  Form& form_;
  bool client_press_ = false;  // the current press started on the client area
};

// Maps an FLTK key event to the form's key codes (Enter 13, Escape 27, F1 0x70, else the
// typed character), or 0.
int KeyCode();

}  // namespace form
