#include "platform/wx/upper_case_edit.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>

namespace platform::wx {

void ForceUpperCase(wxTextCtrl& edit) {
  // Each capital goes in at the caret, in place of any selection, within the
  // edit's length limit; the key's own insertion does not happen.
  edit.Bind(wxEVT_CHAR, [&edit](wxKeyEvent& event) {
    const wxChar typed = static_cast<wxChar>(event.GetUnicodeKey());
    if (typed == WXK_NONE || !wxIsalpha(typed) || event.HasAnyModifiers()) {
      event.Skip();
      return;
    }
    const wxString upper = wxString(typed).Upper();
    if (upper == wxString(typed)) {
      event.Skip();
      return;
    }
    if (edit.IsEditable()) edit.WriteText(upper);
  });
  edit.Bind(wxEVT_TEXT_PASTE, [&edit](wxClipboardTextEvent& event) {
    wxString pasted;
    if (wxTheClipboard->Open()) {
      wxTextDataObject text;
      if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(text)) pasted = text.GetText();
      wxTheClipboard->Close();
    }
    if (pasted.empty()) {
      event.Skip();
      return;
    }
    if (edit.IsEditable()) edit.WriteText(pasted.Upper());
  });
}

}  // namespace platform::wx
