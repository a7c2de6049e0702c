// A top-level window with a canvas covering its client area, under its child controls.
// offers: caption, position, client size, colour, mouse and keyboard events on the
//         client area, resize and close events, show, modal show, maximise, full screen,
//         presenting the canvas with the frame rate in the picture's corner, Ctrl+S saving
//         the picture;
//         not offered: menus, MDI, scrolling.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form/canvas.h"
#include "form/controls.h"
#include "form/drawing_area.h"

namespace form {

class Application;
class FormWindow;

enum class MouseButton { Left, Right, Middle };

struct ShiftState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool left = false;
  bool right = false;
  bool middle = false;
};

// Key-down codes that forms see before their controls: virtual keys, one per key on the
// keyboard whatever it types (letters 'A' to 'Z' and digits '0' to '9' by their upper-case
// ASCII codes). Typed characters are not key codes: fields receive those as text.
enum Key {
  kBack = 8,
  kTab = 9,
  kReturn = 13,
  kEscape = 27,
  kPageUp = 0x21,
  kPageDown = 0x22,
  kEnd = 0x23,
  kHome = 0x24,
  kLeft = 0x25,
  kUp = 0x26,
  kRight = 0x27,
  kDown = 0x28,
  kInsert = 0x2d,
  kDelete = 0x2e,
  kF1 = 0x70,
  kF11 = 0x7a,
  kF12 = 0x7b,
};

// A rectangle in a form's client area.
struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Modal results.
enum ModalResultCode { mrNone = 0, mrOk = 1, mrCancel = 2 };

class Form : public Container {
 public:
  // The client size as designed, scaled as the controls are (form/scale.h).
  Form(int client_width, int client_height, const std::string& caption);
  ~Form() override;

  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetPosition(int left, int top);  // outer position on the screen
  void CenterOnScreen();
  // Centre the form on the screen each time it is shown.
  void SetScreenCenter(bool centered) { screen_center_ = centered; }
  void SetClientSize(int width, int height);
  // Opens (or turns) maximised: in the window manager's maximised state, which the user may
  // restore and resize, where one runs; filling the screen's work area where none does.
  void Maximize();
  void SetColor(Color color) override;  // also the canvas's background
  // A form's children are placed from its own top-left corner.
  int OriginX() const override { return 0; }
  int OriginY() const override { return 0; }
  void SetFont(const Font& font) override;
  // Whether the user may resize the window; FLTK's default is a fixed size. A resizable
  // window is kept at MinimumSize or larger.
  void SetResizable(bool resizable);
  // The smallest client size in which every control stays whole and apart as the form lays
  // them out (Container::MinimumClientSize), the picture area shrinking to nothing.
  void MinimumSize(int& width, int& height) const;
  // A dialog's frame: the window manager is told it is a dialog, kept with `owner` (by
  // default the window that is active when it shows; none for a box of its own) and given no
  // minimise or maximise box. Set before showing.
  void SetDialogFrame(bool dialog, bool owned = true) {
    dialog_frame_ = dialog;
    dialog_owned_ = owned;
  }
  // Full screen through the window manager (_NET_WM_STATE_FULLSCREEN). OnFullScreen tells the
  // program first, so that it can show its drawing area alone.
  void SetFullScreen(bool full);
  bool FullScreen() const { return full_screen_; }
  // F11 toggles full screen; Escape leaves it when `escape_leaves`. Off until called.
  void SetFullScreenKeys(bool escape_leaves);
  // Where the picture is, for the frame-rate figure in its corner: a child control, or null
  // (the default) for the client area.
  void SetPictureArea(Control* area) { picture_area_ = area; }
  Control* PictureArea() const { return picture_area_; }
  // Where the picture lies: the picture area's place, or else the client area below the
  // bands aligned to its top.
  Bounds PictureBounds() const;
  // Sizes the client area so that the picture comes out `width` x `height` (1 or more each),
  // the controls laid out as for a resize by the user.
  void SetPictureSize(int width, int height);
  // As SetPictureSize, where the controls then stay whole; otherwise the client area takes
  // the smallest size that keeps them so, and the picture comes out larger than asked (false).
  bool SetPictureSizeKeepingControls(int width, int height);
  // Ctrl+S saves `area` as a PNG named after `program` in the user's pictures folder
  // (form/desktop/save_picture.h). Off until called.
  void SetSavePicture(const std::string& program, DrawingArea area);
  bool SavesPicture() const { return static_cast<bool>(picture_); }
  // Saves it now; the file's path, or "" when there is nothing to save or it failed.
  std::string SavePicture();

  // Shows the form modelessly. The first form shown takes the size and place given on the
  // command line (-geometry, --size); headless it takes the size and is not shown.
  void Show();
  // Shown and not yet closed; also while minimised.
  bool Shown() const;
  // Shows the form modally and runs a nested event loop until a button with a modal result
  // or the close box ends it. Idle calls continue while it is open.
  int ShowModal();
  int ModalResult() const { return modal_result_; }
  void SetModalResult(int result);  // non-zero ends a modal show
  void Close();

  // The client area's picture: everything drawn here shows around the child controls. Made
  // on first use: until then the client area shows the form's colour of its creation.
  Canvas& GetCanvas();
  // Presents the whole canvas again with the next Present (the window was uncovered).
  void MarkCanvasDirty();
  // Copies the canvas (and every paint box's) to the screen if it changed.
  void Present();

  // Mouse on the client area (not over a child control): X, Y in client pixels. While the
  // left button is held the form keeps receiving moves, also outside itself.
  std::function<void(Form&, MouseButton, ShiftState, int x, int y)> OnMouseDown;
  std::function<void(Form&, ShiftState, int x, int y)> OnMouseMove;
  std::function<void(Form&, MouseButton, ShiftState, int x, int y)> OnMouseUp;
  // A left press and release on the client area.
  std::function<void(Form&)> OnClick;
  std::function<void(Form&)> OnResize;
  std::function<void(Form&, bool full)> OnFullScreen;
  // A key pressed while the form is active, as its Key code; return true to swallow it. Keys
  // left unswallowed go on to the focused control. By default Enter presses the default
  // button, Escape does nothing, and Ctrl+W and Ctrl+Q close as the close box does (Ctrl+Q
  // the program's main form too).
  std::function<bool(Form&, int key)> OnKeyDown;
  // The close box or Alt+F4; return false to keep the form open.
  std::function<bool(Form&)> OnCloseQuery;
  std::function<void(Form&)> OnClose;

  // Test and headless hooks: deliver an event as the window would.
  void SimulateMouseDown(MouseButton b, int x, int y, ShiftState s = {});
  void SimulateMouseMove(int x, int y, ShiftState s = {});
  void SimulateMouseUp(MouseButton b, int x, int y, ShiftState s = {});
  void SimulateClick(int x, int y);
  void SimulateResize(int client_width, int client_height);
  bool SimulateKey(int key, ShiftState s = {});
  // True when (x, y) lies on a visible child control that takes the mouse, rather than on
  // the client area.
  bool OverChild(int x, int y) const;

  // Paint boxes register with their form, which presents their canvases.
  void RegisterPaintBox(PaintBox* box);
  void UnregisterPaintBox(PaintBox* box);

  // Called by the window: a new client size, a key-down offered before the controls see it,
  // the close box.
  void HandleResize();
  bool HandleKey(int key, ShiftState s);
  void HandleClose();

 private:
  friend class FormWindow;
  // The keys every form answers first: F11 and Escape for full screen where set, then the
  // program's OnKeyDown. True when taken.
  bool OfferKey(int key);
  void KeepSizeRange();
  void ApplyStartPlacement(bool headless);
  // Before the first show: a window too large for the screen's work area shrinks into it.
  void FitWorkArea();
  void FocusFirst();
  // What each backend defines for the shared behaviour in form/form.cpp (form/backend.h).
  // The client area ({0, 0, width, height}) for null, else `c`'s place in it; window pixels.
  Bounds NativeBounds(const Control* c) const;
  // The window goes away: hidden, a modal show ended.
  void HideWindow();
  // The window's client area is now `width` x `height`: what the backend itself must follow.
  void NativeResized(int width, int height);

  std::string caption_;
  Canvas canvas_;
  // Before the canvas is made it stands for a picture of `blank_` in blank_w_ x blank_h_.
  bool canvas_made_ = false;
  Color blank_ = 0;
  int blank_w_ = 0;
  int blank_h_ = 0;
  bool blank_dirty_ = true;
  std::vector<PaintBox*> paint_boxes_;
  int modal_result_ = mrNone;
  bool modal_ = false;
  bool pressed_left_ = false;
  bool screen_center_ = false;
  bool resizable_ = false;
  bool maximize_on_show_ = false;
  bool full_screen_ = false;
  bool full_screen_keys_ = false;
  bool focus_placed_ = false;  // the first show gave the first control the focus
  bool dialog_frame_ = false;
  bool size_asked_ = false;  // the command line gave the first form its size
  bool dialog_owned_ = true;
  bool escape_leaves_ = true;
  Control* picture_area_ = nullptr;
  std::string picture_program_;
  DrawingArea picture_;
  struct Presenter;
  std::unique_ptr<Presenter> presenter_;
};

}  // namespace form
