// "About TEP Configuration": the program's name, version and notice.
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
