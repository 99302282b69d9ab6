#include "app/about_dlg.h"

#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "app/program_version.h"
#include "document/startup_rules.h"

CAboutDlg::CAboutDlg(wxWindow* parent) {
  wxXmlResource::Get()->LoadDialog(this, parent, "IDD_ABOUT");
  const auto& version = program_version::kRecord.productVersion;
  versionText = VersionText(version[0], version[1], version[2]);
  // The static is one line high: the record's closing line feed is not shown.
  std::string shown = versionText;
  if (!shown.empty() && shown.back() == '\n') shown.pop_back();
  XRCCTRL(*this, "IDC_VERSION", wxStaticText)->SetLabel(shown);
}
