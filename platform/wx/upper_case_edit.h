// An edit that turns letters into capitals, as an upper-case edit of a
// dialog template does. (GTK's own upper-case entry of this wx version
// leaves the caret before each capital, so typed text comes out reversed.)
#pragma once

class wxString;
class wxTextCtrl;

namespace platform::wx {

// Every text that reaches the edit (typed with any modifier, pasted,
// dropped, composed by an input method) goes in with its letters as
// capitals.
void ForceUpperCase(wxTextCtrl& edit);

// The program's own text into an edit, as it is: what a module or a file
// holds shows as it is there, in an upper-case edit too. No wxEVT_TEXT.
void ShowText(wxTextCtrl& edit, const wxString& text);

// Each letter as its capital, character for character; a letter whose
// capital has no byte in the module's code page stays as it is (the micro
// sign, whose capital is a Greek letter).
wxString UpperCaseText(const wxString& text);

}  // namespace platform::wx
