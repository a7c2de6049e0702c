// The backend contract of the window layer: what a port of form/ must define, and nothing more.
// The shared behaviour (form/*.cpp: layout, key routing, closing, resizing, typing, pictures,
// the frame loop's bookkeeping) is written once on top of it. Two backends define it today:
// form/fltk/ (FLTK 1.3 on X11, also headless) and form/web/ (HTML elements in a page).
//
// A backend defines, for the declarations in form/application.h, form/form.h and
// form/controls.h:
//   native widgets  Control(parent, NativeWidget*), ~Control, and each control's constructor
//                   with its own element (NativeWidget is the backend's own struct).
//   place and show  Control::Left/Top/Width/Height/SetBounds/SetVisible/SetEnabled/SetHint,
//                   Form::SetPosition/CenterOnScreen/SetClientSize/Maximize/SetResizable/
//                   Show/Shown/SetCaption, Form::SetFullScreen (the window manager's state).
//   the form's      Form::NativeBounds (the client area, or a control's place in it, in the
//   window          window's pixels), Form::HideWindow (closed: hidden, a modal show ended),
//                   Form::NativeResized (what the backend follows at a new client size).
//   looks           SetFont/SetColor where the toolkit draws the control itself; the face of a
//                   FontFamily (form/controls_shared.h) by its own name for it.
//   input           Control::Focused/SetFocus, Edit::Text and Edit::ShowTyped (the field shows
//                   a text, no event), TrackBar::Position/SetPosition/SetRange, the check
//                   state of buttons and boxes; user actions arrive through the shared
//                   handlers (Form::HandleKey, HandleResize, HandleClose, Edit::UserType).
//   pictures        Form::Present (the canvas and the paint boxes' to the screen), PixelArea::
//                   Show/OnScreen/ShowsFrameRate (pixels straight to the screen).
//   the loop        Application::Run/RunIdle/PumpEvents/Defer/SetOnIdle/SetIdentity, its
//                   constructor (which makes it Current) and destructor, Timer::SetEnabled,
//                   Form::ShowModal (a nested loop on the desktop; the page's box returns at
//                   once and ends later) and Form::SetModalResult.
//   its own friends the classes the headers let reach inside, those it needs: FormWindow
//                   (events to a form), EditWidget, TrackBarWidget, PaintBoxWidget,
//                   PixelAreaWidget. Keys a toolkit does not give its own meaning to stay the
//                   backend's: Enter presses the default button (FLTK's shortcut; the page's
//                   dispatch), Escape leaves a modal box open.
// The desktop alone defines the private helpers its loop and first show need
// (Application::IdleThunk/CapThunk/CheckThunk, Form::ApplyStartPlacement/FitWorkArea/
// FocusFirst, PixelArea::Exposed): the page has no event loop of its own to call back from,
// nor a screen or a command line to place a window by.
// A function the shared code calls and a backend lacks stops that backend's link (the web
// build links with -sERROR_ON_UNDEFINED_SYMBOLS), not a user.
#pragma once

#include "form/application.h"
#include "form/controls.h"
#include "form/controls_shared.h"
#include "form/form.h"
