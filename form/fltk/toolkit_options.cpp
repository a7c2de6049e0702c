// FLTK 1.3 reads its options the first time one is asked for (a focused button drawn, a key
// handled) from the system's and the user's preference files, and writes both files back, made
// when missing, on every start. Nothing the user asked for: the options are filled in here
// with the defaults FLTK gives when no file sets them, and marked read. FLTK keeps that mark
// private and offers no other way in; an explicit instantiation is the one place C++ lets
// code name a private member, and it is used for that alone.
#include "form/fltk/toolkit_options.h"

#include <FL/Fl.H>

namespace form {
namespace {

using OptionTable = unsigned char[Fl::OPTION_LAST];

unsigned char* OptionsReadMark();
OptionTable* Options();

template <unsigned char* ReadMark, OptionTable* Table>
struct ToolkitOptions {
  friend unsigned char* OptionsReadMark() { return ReadMark; }
  friend OptionTable* Options() { return Table; }
};
template struct ToolkitOptions<&Fl::options_read_, &Fl::options_>;

}  // namespace

void UseToolkitDefaults() {
  if (*OptionsReadMark()) return;
  OptionTable& options = *Options();
  options[Fl::OPTION_ARROW_FOCUS] = 0;
  options[Fl::OPTION_VISIBLE_FOCUS] = 1;
  options[Fl::OPTION_DND_TEXT] = 1;
  options[Fl::OPTION_SHOW_TOOLTIPS] = 1;
  options[Fl::OPTION_FNFC_USES_GTK] = 1;
  *OptionsReadMark() = 1;
}

}  // namespace form
