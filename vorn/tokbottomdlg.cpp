// The help dialog's controls, laid out as designed; it has no handlers of its own.
#include "vorn/tokbottomdlg.h"

// Builds a fixed-size help box entirely in its constructor: the form base is set up first, then
// the bevel, labels and button attach to it with their own rectangles, and the body sets the
// options of labels, button and window. The help text is one passage cut across Label1, Label2 and
// Label3, with a sentence running from the second into the third, so edit them together.
TOKBottomDlg::TOKBottomDlg()
    : form::Form(279, 357, "Ooby Blabby"),
      Bevel1(*this, 8, 8, 265, 337),
      Label1(*this, 16, 16, 247, 65,
             "VornDots Windows Version 1.0   YEAH! All the dots are attracted to the Attractor.  "
             "DAMP is Damping.  The higher this is, the slower the dots will go.  A range of "
             "damping can be put on the dots, which correspondes to their color."),
      Label2(*this, 16, 80, 249, 65,
             "That is why they sort themselves into rainbowy things.  The GRAV slider is the "
             "strength of gravity.  The TWIST slider is a bit unfamiliar perhaps.  It is a "
             "factor that turns each dot to it's right.  The dot turns more the faster it's "
             "going and the closer"),
      Label3(*this, 16, 144, 249, 41,
             "it is the attractor.   The ATTRACTOR is moved around by holding the left mouse "
             "button and moving the mouse, or clicking teh MOUSE/AUTO button. "),
      Label4(*this, 13, 192, 257, 57, "Part of the Toys project: five small graphics toys."),
      Label5(*this, 13, 256, 252, 17, "Questions and fixes: see the project's README."),
      Label6(*this, 21, 280, 244, 13, "19981109"),
      OKBtn(*this, 16, 312, 249, 25, "Cool.") {
  SetPosition(280, 248);
  SetScreenCenter(true);
  for (form::Label* l : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6})
    l->SetWordWrap(true);
  // The credit and date lines are centred as well as wrapped; the three help paragraphs are not.
  for (form::Label* l : {&Label4, &Label5, &Label6}) l->SetCentered(true);
  OKBtn.SetDefault(true);
  OKBtn.SetModalResult(form::mrOk);
  SetResizable(false);
  SetDialogFrame(true);
}
