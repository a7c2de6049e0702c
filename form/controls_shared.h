// Internal to the backends: what the control logic every backend shares (form/controls.cpp)
// offers them beyond the public headers.
#pragma once

#include "form/controls.h"

namespace form {

class Form;

// The form that holds `c` through its chain of parents, or null.
Form* FormOf(Control* c);

}  // namespace form
