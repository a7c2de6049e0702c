// Internal to the browser backend: what its files share beyond the public headers.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "form/controls.h"
#include "form/controls_shared.h"
#include "form/web/widget.h"

namespace form {
class Form;

// Reaches the private parts of a form that the page's events act on.
class FormWindow {
 public:
  // A mouse event of the page (dom.h's types) at client pixel (x, y).
  static void Mouse(Form& f, int type, int button, int x, int y);
  // Hides a form: a closed dialog, or a modal one that got its result.
  static void Hide(Form& f);
};

namespace web {

// A new element of `kind` (dom.h) inside the parent's element.
NativeWidget* NewElement(Container& parent, int kind);
// Sets an element's font from a form font: the face mapped to the page's installed faces.
void ApplyFont(int id, const Font& font);

// The edit fields' texts, by element: the page sends each edit's new text.
std::unordered_map<int, std::string>& EditTexts();
// Something happened (an event, a timer): an idle handler that waits for one runs again.
void NoteEvent();
// A form's pictures took `ms` to go to the page (for the benchmark page's figures).
void NotePresent(double ms);

// The dialogs open over the page, the last on top; the form that takes the page's keys.
std::vector<Form*>& OpenDialogs();
Form* TopForm();
// A key the form left: Enter presses the default button of `f`; true when it did.
bool PressDefaultButton(Form& f, int key);
Form* MainForm();
// The page's main form, the element named "drawing", whether the form follows the browser
// window's size, and after how many frames the loop stops (0: never).
void SetUpPage(Form& main, int picture_id, bool follow_window, int stop_after);
// The picture's size the page's address gives (?size); false when it gives none.
bool PagePictureSize(int& width, int& height);
// Sizes `main` to fill the browser window: its width in device pixels, or the form's least
// width when that is more (the page then shows it smaller), its height to the window's bottom.
void FillPage(Form& main);

}  // namespace web
}  // namespace form
