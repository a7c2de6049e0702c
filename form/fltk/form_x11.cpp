// The window manager's side of a form's window on X11: finding an EWMH window manager,
// asking it for the maximised state, and marking dialogs. Pairs with form.cpp (Form::Maximize).
#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include "form/fltk/form_window.h"

namespace form {
namespace {

// The window that a property on `w` names, or 0.
::Window WindowProperty(::Window w, Atom property) {
  Atom type;
  int format;
  unsigned long n = 0, rest;
  unsigned char* data = nullptr;
  ::Window out = 0;
  if (XGetWindowProperty(fl_display, w, property, 0, 1, False, XA_WINDOW, &type, &format, &n, &rest,
                         &data) == Success &&
      data && n == 1 && format == 32)
    out = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return out;
}

}  // namespace

bool WindowManagerRunning() {
  fl_open_display();
  // An EWMH manager names a check window on the root, which names itself again; a stale
  // name left by a manager that ended points nowhere, or at a window without the name.
  const Atom check = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", False);
  const ::Window root = RootWindow(fl_display, fl_screen);
  const ::Window w = WindowProperty(root, check);
  if (!w) return false;
  XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const bool alive = WindowProperty(w, check) == w;
  XSync(fl_display, False);
  XSetErrorHandler(old);
  return alive;
}

void RequestMaximized(Fl_Window* window, bool just_mapped) {
  if (!window->shown()) return;
  const ::Window xid = fl_xid(window);
  Atom states[2] = {XInternAtom(fl_display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                    XInternAtom(fl_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)};
  const Atom wm_state = XInternAtom(fl_display, "_NET_WM_STATE", False);
  // Just mapped, the window may not be managed yet: the manager then reads the initial state
  // from the property. Once managed, only a request to the root counts; it does no harm twice.
  if (just_mapped)
    XChangeProperty(fl_display, xid, wm_state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states), 2);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xid;
  e.xclient.message_type = wm_state;
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // add
  e.xclient.data.l[1] = static_cast<long>(states[0]);
  e.xclient.data.l[2] = static_cast<long>(states[1]);
  e.xclient.data.l[3] = 1;  // asked for by an application
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(fl_display);
}

void SetDialogHints(Fl_Window* window, Fl_Window* owner) {
  if (!window->shown()) return;
  const ::Window xid = fl_xid(window);
  Atom dialog = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(fl_display, xid, XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<unsigned char*>(&dialog), 1);
  if (owner && owner != window && owner->shown())
    XSetTransientForHint(fl_display, xid, fl_xid(owner));
  else
    XDeleteProperty(fl_display, xid, XA_WM_TRANSIENT_FOR);
  // Motif hints: flags (functions, decorations), functions, decorations, input mode, status.
  // A dialog keeps its size: moving and closing are all it offers.
  enum : long { kFuncMove = 4, kFuncClose = 32 };
  enum : long { kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16 };
  long hints[5] = {1 | 2, kFuncMove | kFuncClose, kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
  XFlush(fl_display);
}

}  // namespace form

namespace form {

bool EndQueued() {
  if (!fl_display) return false;
  // Looks through what the server has sent without taking anything from the queue: the
  // predicate notes what it sees and keeps every event where it is.
  struct Seen {
    Atom delete_window;
    bool end;
  } seen{XInternAtom(fl_display, "WM_DELETE_WINDOW", False), false};
  auto look = [](Display*, XEvent* e, XPointer arg) -> Bool {
    auto* s = reinterpret_cast<Seen*>(arg);
    if (e->type == ClientMessage && e->xclient.format == 32 &&
        static_cast<Atom>(e->xclient.data.l[0]) == s->delete_window)
      s->end = true;
    if (e->type == KeyPress) {
      const KeySym k = XLookupKeysym(&e->xkey, 0);
      const bool ctrl = e->xkey.state & ControlMask;
      if (k == XK_Escape || (ctrl && (k == XK_w || k == XK_q))) s->end = true;
    }
    return False;
  };
  XEvent unused;
  XCheckIfEvent(fl_display, &unused, look, reinterpret_cast<XPointer>(&seen));
  return seen.end;
}

}  // namespace form

namespace form {

bool FrameExtents(int& left, int& right, int& top, int& bottom) {
  fl_open_display();
  left = right = top = bottom = 0;
  if (!WindowManagerRunning()) return true;  // nothing around the window
  // The manager says what it would put around a window before the window is mapped: asked of
  // a window of our own that is never shown.
  const ::Window root = RootWindow(fl_display, fl_screen);
  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  const ::Window probe = XCreateWindow(fl_display, root, 0, 0, 100, 100, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWEventMask, &a);
  const Atom extents = XInternAtom(fl_display, "_NET_FRAME_EXTENTS", False);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = probe;
  e.xclient.message_type = XInternAtom(fl_display, "_NET_REQUEST_FRAME_EXTENTS", False);
  e.xclient.format = 32;
  XSendEvent(fl_display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(fl_display);
  bool got = false;
  for (int i = 0; i < 50 && !got; ++i) {  // a manager that answers does so at once
    XEvent p;
    if (XCheckTypedWindowEvent(fl_display, probe, PropertyNotify, &p)) {
      got = p.xproperty.atom == extents;
      continue;
    }
    usleep(4000);
  }
  if (got) {
    Atom type;
    int format;
    unsigned long n = 0, rest;
    unsigned char* data = nullptr;
    got = XGetWindowProperty(fl_display, probe, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                             &n, &rest, &data) == Success &&
          data && n == 4 && format == 32;
    if (got) {
      const long* v = reinterpret_cast<const long*>(data);
      left = static_cast<int>(v[0]);
      right = static_cast<int>(v[1]);
      top = static_cast<int>(v[2]);
      bottom = static_cast<int>(v[3]);
    }
    if (data) XFree(data);
  }
  XDestroyWindow(fl_display, probe);
  XFlush(fl_display);
  return got;
}

}  // namespace form
