// An edit that turns letters into capitals as they are typed or pasted, as
// an upper-case edit of a dialog template does. (GTK's own upper-case entry
// of this wx version leaves the caret before each capital, so typed text
// comes out reversed.)
#pragma once

class wxTextCtrl;

namespace platform::wx {

void ForceUpperCase(wxTextCtrl& edit);

}  // namespace platform::wx
