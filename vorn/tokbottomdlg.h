// The help dialog of vorn, "Ooby Blabby": three paragraphs, credits, a date, and "Cool.".
#pragma once

#include "form/controls.h"
#include "form/form.h"

class TOKBottomDlg : public form::Form {
 public:
  TOKBottomDlg();

  form::BevelFrame Bevel1;
  form::Label Label1;
  form::Label Label2;
  form::Label Label3;
  form::Label Label4;
  form::Label Label5;
  form::Label Label6;
  form::Button OKBtn;
};
