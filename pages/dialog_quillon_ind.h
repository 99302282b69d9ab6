// The maker's information: one picture and OK.
#pragma once

#include <wx/dialog.h>

class CDialogQuillonInd : public wxDialog {
 public:
  explicit CDialogQuillonInd(wxWindow* parent = nullptr);
  int DoModal() { return ShowModal(); }
};
