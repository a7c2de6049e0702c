// Internal to the browser backend: what a page offers around its form, as people expect of a
// toy shared as a link: the settings kept in the address, a line for problems, saving the
// picture (Ctrl+S and a button), full screen (F11 and a button), the toy's icon as the tab's
// icon. The page side is page_extras.js.
#pragma once

#include <cstdint>
#include <string>

extern "C" {
char* web_url_query();                      // the address's query with its '?', malloc'd
void web_replace_query(const char* query);  // without '?'; the history entry is replaced
// Offers `width` x `height` pixels (0x00RRGGBB) as a PNG download named `name`.
void web_download_picture(const uint32_t* pixels, int width, int height, const char* name);
void web_full_screen(int on);  // the page full screen, or back
// The tab's icon: `size` x `size` pixels 0x00BBGGRR.
void web_set_icon(const uint32_t* pixels, int size);
void web_listen_page_actions();

// From the page: 1 save the picture, 2 full screen on or off, 3 full screen was left.
void form_web_page_action(int action);
}

namespace form::web {

// Shows `text` in the page's line for problems (it stays until the page is reloaded).
void ShowPageMessage(const std::string& text);

}  // namespace form::web
