// Between the program's byte strings and wx's strings.
#pragma once

#include <wx/string.h>

#include <string>
#include <string_view>

namespace platform::wx {

// UTF-8 where the bytes are valid UTF-8, else each byte as one Latin-1
// character, so that no text is ever lost on the way to the screen.
wxString ToWx(std::string_view text);

// UTF-8.
std::string FromWx(const wxString& text);

// A text as an edit shows it: the program breaks its lines as a Windows edit
// reads them ("\r\n", or the soft break "\r\r\n"), where GTK's edits would
// break at every "\r" too.
wxString ToWxEditText(std::string_view text);

}  // namespace platform::wx
