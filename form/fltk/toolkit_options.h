// Internal to the FLTK backend: FLTK's own options (arrow-key focus, the focus box, text drag
// and drop, tooltips) set to the toolkit's defaults without the preference files FLTK 1.3 would
// read and write for them.
// offers: one call before FLTK is first used; not offered: changing an option later.
#pragma once

namespace form {

// Idempotent; once called, FLTK never opens ~/.fltk/fltk.org/fltk.prefs or
// /etc/fltk/fltk.org/fltk.prefs.
void UseToolkitDefaults();

}  // namespace form
