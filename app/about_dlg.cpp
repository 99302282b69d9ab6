/*
 * Fills the dialog from its XRC resource, then writes the version text and the data notice into
 * controls looked up by name.
 */
#include "app/about_dlg.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "app/program_version.h"
#include "document/startup_rules.h"
#include "hart/hart_data_notice.h"

CAboutDlg::CAboutDlg(wxWindow* parent) {
  wxXmlResource::Get()->LoadDialog(this, parent, "IDD_ABOUT");
  const auto& version = program_version::kRecord.productVersion;
  versionText = VersionText(version[0], version[1], version[2]);
  // The static is one line high: the record's closing line feed is not shown.
  std::string shown = versionText;
  if (!shown.empty() && shown.back() == '\n') shown.pop_back();
  XRCCTRL(*this, "IDC_VERSION", wxStaticText)->SetLabel(shown);
  const std::string_view notice = hart::DataNotice();
  // The notice is a view passed with its length, so it needs no terminating null.
  XRCCTRL(*this, "ABOUT_DATA_NOTICE", wxTextCtrl)->ChangeValue(wxString::FromUTF8(notice.data(), notice.size()));
}
