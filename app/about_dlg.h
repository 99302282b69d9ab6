// "About TEP Configuration": the program's name, version and notice, and
// the source and licence of the HART tables it carries.
#pragma once

#include <wx/dialog.h>

#include <string>

class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow* parent = nullptr);
  int DoModal() { return ShowModal(); }

  // "Version: %d.%d.%02d\n" from the program's own version record.
  std::string versionText;
};
