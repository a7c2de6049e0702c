// Controls of the window layer, each a thin owner of one widget of the backend's toolkit placed
// in a parent (a form or a panel) at a position in pixels relative to that parent. A constructor
// takes the design's place and size, in pixels of a 96-dpi screen, and scales them (form/scale.h);
// everything read back or set later (Left, Width, SetBounds, ClientWidth) is in screen pixels.
// offers: panel, label, static text, button, toggle and radio buttons, track bar, check box,
//         edit field, paint box with its own canvas, read-only text box, bevel, timer;
//         keyboard focus with a tab order that goes round the whole form;
// not offered: menus, lists, scroll bars. Events fire for the user's actions; see each class
// for whether a program's own change fires them too.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form/canvas.h"
#include "form/scale.h"

namespace form {

// The backend's own widget behind a control (an FLTK widget on the desktop, the record of an
// HTML element in the browser); only the backend looks inside.
class NativeWidget;

class Container;

// A font by its face name as the forms give it ("MS Sans Serif", "Verdana", "Times New Roman",
// "Courier New", "Small Fonts"), mapped to an installed face of the same style; `height` is
// the character height in design pixels (scaled as places are).
struct Font {
  std::string name = "MS Sans Serif";
  int height = 11;
  bool bold = false;
  bool italic = false;
  Color color = clBlack;
};

// Where a control sits when its parent changes size.
enum class Align { None, Top, Right, Client };

class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  void SetHint(const std::string& hint);  // shown as a tooltip
  const std::string& Hint() const { return hint_; }
  // Keyboard focus. Tab stops at edits, buttons, check boxes and track bars.
  void SetFocus();
  bool Focused() const;
  bool TabStop() const { return tab_stop_; }
  virtual void SetFont(const Font& font);
  virtual void SetColor(Color color);
  Color GetColor() const { return color_; }

  Align GetAlign() const { return align_; }
  void SetAlign(Align align);

  // True for a control that leaves the mouse to its form, as a plain drawing area does: the
  // form's mouse events fire over it as over the client area.
  bool PassesMouse() const { return passes_mouse_; }

  Container* Parent() const { return parent_; }
  NativeWidget* Native() const { return widget_; }
  // Takes the parent's colour unless the control was given its own.
  virtual void ParentColorChanged(Color color);

 protected:
  Control(Container& parent, NativeWidget* widget);
  Control() = default;  // a form: its window is no one's child
  void Adopt(NativeWidget* widget) { widget_ = widget; }
  // Puts the control where the design puts it, at the screen's scale: edge by edge, so that
  // neighbours in the design stay neighbours.
  void Place(int left, int top, int width, int height) {
    SetBounds(Scaled(left), Scaled(top), Scaled(left + width) - Scaled(left),
              Scaled(top + height) - Scaled(top));
  }

  Container* parent_ = nullptr;
  NativeWidget* widget_ = nullptr;
  std::string hint_;
  Color color_ = 0;
  Align align_ = Align::None;
  bool visible_ = true;
  bool enabled_ = true;
  bool parent_color_ = false;  // follows the parent's colour until given its own
  bool tab_stop_ = false;
  bool passes_mouse_ = false;
};

// A control that holds others: a form or a panel. Lays out aligned children when resized.
class Container : public Control {
 public:
  void Add(Control& child);
  void Remove(Control& child);
  // Keyboard focus moves through the children in this order (those left out follow, in the
  // order they were made). Drawing keeps the order they were made: a later control lies
  // over an earlier one.
  void SetTabOrder(const std::vector<Control*>& order);
  std::vector<Control*> TabOrder() const;
  // Moves the focus to the next (or previous) visible, enabled tab stop inside this
  // container, in tab order through nested panels, round from the last to the first: what
  // Tab and Shift+Tab do in a form. False when there is no tab stop.
  bool SelectNext(bool forward);
  // Places the aligned children (top, then right, then client) in the client area.
  void Realign();
  // The smallest client area in which, laid out as Realign does, every child stays whole and
  // no band covers another: children at a fixed place keep it, bands keep their own minimum,
  // and what fills the rest (and `stretchy`, wherever it is) may shrink to nothing.
  void MinimumClientSize(const Control* stretchy, int& width, int& height) const;
  const std::vector<Control*>& Children() const { return children_; }
  int ClientWidth() const;
  int ClientHeight() const;
  // Where the children's coordinates start, in the window's coordinates.
  virtual int OriginX() const;
  virtual int OriginY() const;
  void SetColor(Color color) override;
  void ParentColorChanged(Color color) override;

 protected:
  using Control::Control;
  // What a bevelled frame takes on each side of the client area.
  int Inset() const;
  std::vector<Control*> children_;
  std::vector<Control*> tab_order_;  // as set; children left out follow
};

enum class Bevel { None, Raised, Lowered };

class Panel : public Container {
 public:
  Panel(Container& parent, int left, int top, int width, int height);
  ~Panel() override;
  void SetBevel(Bevel outer);
};

// A caption drawn on the parent's background. Also serves as the static text control.
class Label : public Control {
 public:
  Label(Container& parent, int left, int top, int width, int height, const std::string& caption);
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetWordWrap(bool wrap);
  void SetCentered(bool centered);
  void SetColor(Color color) override;  // background; transparent until set
  void ParentColorChanged(Color color) override;

 private:
  void UpdateAlign();
  std::string caption_;
  bool wrap_ = false;
  bool centered_ = false;
};
using StaticText = Label;

class Button : public Control {
 public:
  Button(Container& parent, int left, int top, int width, int height, const std::string& caption);
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetFont(const Font& font) override;
  // Enter anywhere in the form presses the default button.
  void SetDefault(bool is_default);
  // Flat: a one-pixel frame around the face instead of a raised bevel; pressed (or on, for
  // a toggle) the face turns lighter.
  void SetFlat(bool flat);
  // A non-zero result closes the modal form that holds the button, with this result.
  void SetModalResult(int result) { modal_result_ = result; }
  int ModalResult() const { return modal_result_; }
  // Acts as if the user clicked it.
  void Click();

  std::function<void(Button&)> OnClick;

 protected:
  Button(Container& parent, NativeWidget* widget, const std::string& caption);

 private:
  static void Callback(void* self);
  std::string caption_;
  int modal_result_ = 0;
  int caption_size_ = 0;  // the font's size, before a caption too wide is drawn smaller
};

// A push button that stays down while on. Radio buttons in one group release each other.
class ToggleButton : public Button {
 public:
  enum class Kind { Toggle, Radio };
  ToggleButton(Container& parent, int left, int top, int width, int height,
               const std::string& caption, Kind kind = Kind::Toggle);
  bool Checked() const;
  void SetChecked(bool checked);  // fires no event
};

class Timer;

// A horizontal slider with integer positions Min..Max (0..1000 by default). OnChange fires
// when the user moves it, never when the program sets the position.
class TrackBar : public Control {
 public:
  TrackBar(Container& parent, int left, int top, int width, int height);
  int Position() const;
  void SetPosition(int position);
  void SetRange(int min, int max);
  int Min() const { return min_; }
  int Max() const { return max_; }
  // Steps of the arrow keys and of Page Up / Page Down.
  void SetLineSize(int size) { line_size_ = size; }
  void SetPageSize(int size) { page_size_ = size; }
  int LineSize() const { return line_size_; }
  int PageSize() const { return page_size_; }
  // Moves the slider as the user would: sets the position, then fires OnChange.
  void UserMove(int position);
  // A key on the focused slider: the arrow keys (Left and Up back, Right and Down on) move
  // by the line size, Page Up and Page Down by the page size, Home and End to the ends.
  enum class Key { LineBack, LineOn, PageBack, PageOn, Home, End };
  void UserKey(Key key);
  // The left button pressed in the channel, off the thumb, over position `at`: the thumb
  // moves one page towards it; while the button is held it goes on a page at a time (after a
  // pause, then steadily) until it reaches the pointer, which may move meanwhile.
  void ChannelPress(int at);
  void ChannelDrag(int at);
  void ChannelRelease();
  // One step of a held press, as its repeat makes it; false once the thumb is at the pointer
  // or nothing is held.
  bool ChannelStep();
  static constexpr int kChannelDelayMs = 400;
  static constexpr int kChannelRepeatMs = 50;

  std::function<void(TrackBar&)> OnChange;

 private:
  friend class TrackBarWidget;
  static void Callback(void* self);
  int min_ = 0;
  int max_ = 1000;
  int line_size_ = 1;
  int page_size_ = 2;
  bool channel_held_ = false;
  int channel_at_ = 0;  // the position under the pointer while the channel is held
  std::unique_ptr<Timer> channel_repeat_;
};

// A check box. OnClick fires when the user toggles it, not when the program sets it.
class CheckBox : public Control {
 public:
  CheckBox(Container& parent, int left, int top, int width, int height,
           const std::string& caption = "");
  bool Checked() const;
  void SetChecked(bool checked);
  // Toggles as the user would, then fires OnClick.
  void UserToggle();

  std::function<void(CheckBox&)> OnClick;

 private:
  static void Callback(void* self);
};

// A one-line text field. OnChange fires when the user edits the text and also when the
// program writes it with SetText. OnKeyPress sees each typed character first (Enter is 13)
// and may clear it to 0 to swallow it.
class Edit : public Control {
 public:
  Edit(Container& parent, int left, int top, int width, int height, const std::string& text);
  std::string Text() const;
  void SetText(const std::string& text);
  void SetFont(const Font& font) override;
  void SetBorder(bool border);
  // Typing and pasting accept the ASCII digits 0 to 9 only (and the editing keys); SetText
  // still takes any text.
  void SetDigitsOnly(bool digits_only);
  // Types one character as the user would (OnKeyPress, then the edit, then OnChange); 8 is
  // Backspace.
  void UserType(char key);
  // Types the UTF-8 text of one key press (one character, perhaps of several bytes).
  void UserType(const std::string& typed);

  std::function<void(Edit&)> OnChange;
  std::function<void(Edit&, char& key)> OnKeyPress;

 private:
  friend class EditWidget;
  static void Callback(void* self);
  // Offers a typed character to OnKeyPress; true when the program swallowed it.
  bool OfferKey(char key);
  // Whether a digits-only field refuses `text`, typed by one key or `pasted`.
  bool Refuses(const char* text, int length, bool pasted) const;
  // The backend's: the field shows `text` (no event).
  void ShowTyped(const std::string& text);
  bool digits_only_ = false;
};

// A rectangle with its own canvas, drawn only by the program; presented with its form.
class PaintBox : public Control {
 public:
  PaintBox(Container& parent, int left, int top, int width, int height);
  ~PaintBox() override;
  Canvas& GetCanvas() { return canvas_; }
  // Called when the box changes size, after the canvas took the new size.
  std::function<void(PaintBox&)> OnResize;
  void SetColor(Color color) override;

 private:
  friend class PaintBoxWidget;
  Canvas canvas_;
};

// An area whose pixels come from elsewhere (a 3-D renderer's read-back frames): each Show
// writes them straight into the window's shared-memory image, with no canvas in between.
// Until its first picture, and whenever uncovered without an OnExpose to redraw it, it shows
// its colour, black unless set.
class PixelArea : public Control {
 public:
  // Writes `height` rows of `width` pixels, 0x00RRGGBB, top to bottom, `stride` pixels apart.
  using Fill = std::function<void(uint32_t* rows, size_t stride, int width, int height)>;

  PixelArea(Container& parent, int left, int top, int width, int height);
  // Fills the area (clipped to its window) through `fill` and shows it. False, with nothing
  // written, while nobody can see the area: before its window first draws it, or while the
  // window is hidden.
  bool Show(const Fill& fill);
  // Fills the area with its colour and shows it.
  void ShowColor();
  // The window has drawn the area, so Show shows (until the window is hidden).
  bool OnScreen() const;
  // The frame rate is asked for and this area is its form's picture: Show draws the figure
  // over it (areas that show their pixels another way draw it themselves).
  bool ShowsFrameRate() const;
  // The area was uncovered: return true once its picture is shown again, false to have it
  // filled with its colour.
  std::function<bool(PixelArea&)> OnExpose;

 private:
  friend class PixelAreaWidget;
  void Exposed();
  bool drawn_ = false;  // the window has drawn the area at least once
};

// Read-only text, centred, word-wrapped.
class RichText : public Control {
 public:
  RichText(Container& parent, int left, int top, int width, int height, const std::string& text);

 private:
  std::string text_;
};

// A sunken frame drawn around an area.
class BevelFrame : public Control {
 public:
  BevelFrame(Container& parent, int left, int top, int width, int height);
};

// Fires OnTimer every interval from the event loop, between frames and handlers.
class Timer {
 public:
  explicit Timer(int interval_ms = 1000);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  void SetInterval(int ms);
  int Interval() const { return interval_ms_; }
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  // Runs one tick now, as the event loop would.
  void Tick();

  std::function<void(Timer&)> OnTimer;

 private:
  static void Thunk(void* self);
  int interval_ms_;
  bool enabled_ = false;
};

}  // namespace form
