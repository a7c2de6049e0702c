// Internal to the browser backend: its calls into the page (form_web.js) and the events that
// come back.
// offers: creating, placing and styling one element per control, putting pixels on a
//         canvas, the page's address options and viewport; not offered: anything drawn by
//         the browser itself (text on canvases, WebGL).
#pragma once

#include <cstdint>

extern "C" {
void web_form_create(int id);
void web_form_show(int id, int mode);  // 0 hidden, 1 shown, 2 modal
void web_set_title(const char* text);
void web_set_form_title(int id, const char* text);  // the title bar a modal box shows
void web_page_problem(const char* text);            // a line on the page for a person to read
void web_page_ended(const char* text);              // the program ended: says so, offers a reload
double web_device_pixel_ratio();
void web_set_dom_id(int id, const char* name);
void web_set_attribute(int id, const char* name, const char* value);
void web_control_create(int id, int parent, int kind);
void web_control_destroy(int id);
void web_move_child(int id, int index);
void web_set_bounds(int id, int left, int top, int width, int height);
void web_set_visible(int id, int visible);
void web_set_enabled(int id, int enabled);
void web_set_hint(int id, const char* text);
void web_set_text(int id, const char* text);
void web_set_class(int id, const char* name, int on);
void web_set_font(int id, const char* face, int height, int bold, int italic, uint32_t color);
void web_set_color(int id, uint32_t color);
void web_set_checked(int id, int checked);
void web_set_range(int id, int min, int max, int position);
void web_focus(int id);
int web_focused_id();
// Pixels as the canvas keeps them (0x00RRGGBB); unless `count` is negative, `changes` holds
// that many pairs of index and pixel, all that changed since the last call. Returns 0 when the page
// cannot show them so and wants RGBA bytes (web_put_rgba).
int web_put_pixels(int id, const uint32_t* pixels, int width, int height, const uint32_t* changes,
                   int count);
void web_put_rgba(int id, const uint8_t* rgba, int width, int height);
void web_set_canvas_size(int id, int width, int height);  // the drawing buffer, not the box
void web_popup_menu(const char* items);                   // one a line
int web_viewport_width();
int web_viewport_height();
void web_listen_page(int id);
char* web_url_option(const char* name);  // malloc'd, or null when absent

// From the page: an event of element `id`; returns 1 when the page should not go on with
// its own handling of it.
int form_web_event(int id, int type, int a, int b, int c);
// From the page: an edit's text after the user changed it.
void form_web_text(int id, const char* text);
}

namespace form::web {

// Element kinds, as form_web.js numbers them.
enum Kind {
  kPanel,
  kLabel,
  kButton,
  kToggle,
  kTrackBar,
  kCheckBox,
  kEdit,
  kPaintBox,
  kRichText,
  kBevel,
  kPixelArea  // a canvas the mouse passes through
};

// Event types, as form_web.js numbers them.
enum Event {
  kClick = 1,      // a button
  kInput = 2,      // a track bar moved to a
  kToggled = 3,    // a check box, a = checked
  kKeyPress = 5,   // an edit: character a typed; returns 1 to swallow it
  kMouseDown = 6,  // a form: button a at (b, c)
  kMouseMove = 7,
  kMouseUp = 8,
  kViewport = 9,      // the browser window is now a x b
  kPageKey = 10,      // a key (9 Tab, b = shift; 13 Enter, 27 Escape, 0x70 + n Fn+1) on the page
  kSliderKey = 11,    // a track bar: 1 line back, 2 line on, 3 page back, 4 page on, 5 home, 6 end
  kMouseCancel = 12,  // a form: the browser took the pointer; the left button is let go, no click
  kChannel = 13,      // a track bar's channel over position a: b 1 pressed, 2 dragged, 0 released
};

}  // namespace form::web
