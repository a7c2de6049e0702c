// Internal to the controls: what their files share beyond the public header.
#pragma once

#include "form/controls.h"

namespace form {

class Form;

// The form that holds `c` through its chain of parents, or null.
Form* FormOf(Control* c);

}  // namespace form
