// Internal to the window layer: the FLTK window behind a Form, and the presenter that copies
// canvases to it.
#pragma once

#include <FL/Fl_Window.H>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "form/canvas.h"

namespace form {

class Form;

struct Rect {
  int x, y, w, h;
};

// Copies pixels into a shown window: MIT-SHM when the server offers it and the visual is
// 24-bit TrueColor, else FLTK's image drawing. One window-sized image serves every area of the
// window, each at its own place, so the pixels of one frame never overwrite each other; it is
// written in place by whoever has the pixels (a canvas, a 3-D read-back).
class Presenter {
 public:
  // Writes `rows` rows of `width` pixels, 0x00RRGGBB, top to bottom, `stride` pixels apart.
  using Fill = std::function<void(uint32_t* rows, size_t stride, int width, int height)>;

  explicit Presenter(Fl_Window* window);
  ~Presenter();
  // Copies each rectangle (window coordinates) from `canvas`, whose top-left pixel lies at
  // (origin_x, origin_y) in the window.
  void Blit(const Canvas& canvas, int origin_x, int origin_y, const std::vector<Rect>& rects);
  // Fills the rectangle `r` (window coordinates, clipped to the window at its right and
  // bottom) through `fill` and queues its copy to the window.
  void Show(const Rect& r, const Fill& fill);
  // Draws the frame rate over the bottom-left corner of `area` (window coordinates).
  void Overlay(const Rect& area, double fps);
  // Sends the queued copies; the next write waits until the server has taken them.
  void Finish();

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
  // Puts the window at (x, y) on the screen, asked of the window manager as the user's place.
  void PlaceAt(int x, int y) {
    force_position(1);
    position(x, y);
  }
  Form& GetForm() { return form_; }
  Presenter& GetPresenter();

 private:
  Form& form_;
  bool client_press_ = false;  // the current press started on the client area
};

// The window manager's side of top-level windows (form_x11.cpp): whether an EWMH window
// manager runs on the display, and asking it to maximise a shown window (`just_mapped`: shown
// a moment ago, perhaps not yet managed).
bool WindowManagerRunning();
void RequestMaximized(Fl_Window* window, bool just_mapped);
// Marks a window that shows now as a dialog: _NET_WM_WINDOW_TYPE_DIALOG, transient for
// `owner` (or for none), and Motif hints that leave out minimise and maximise.
void SetDialogHints(Fl_Window* window, Fl_Window* owner);

// From now on, the X server going away (a logout, a crash) ends the program through the
// application's OnDisplayLost (display_x11.cpp).
void CatchDisplayLoss();

// What the window manager puts around a top-level window (its frame and title bar), asked
// before a window is shown: nothing without a manager; false when one runs but does not say.
bool FrameExtents(int& left, int& right, int& top, int& bottom);

// Whether the server has sent Escape, Ctrl+W or Ctrl+Q, or the window manager's close, that
// the event loop has not taken yet; leaves the queue as it is.
bool EndQueued();

// The form's Key code of the key in an FLTK key event (by the key, never by the character
// it types), or 0 for a key without one.
int KeyCode();

}  // namespace form
