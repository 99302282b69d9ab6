// Between the program's byte strings and wx's strings.
#pragma once

#include <wx/string.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::wx {

// The program's own texts and file names: UTF-8 where the bytes are valid
// UTF-8, else as the module's texts (AnsiToWx), so that no text is ever lost
// on the way to the screen.
wxString ToWx(std::string_view text);

// UTF-8.
std::string FromWx(const wxString& text);

// The module's and the files' texts, which are bytes of the code page they
// were written with (Windows-1252), each byte one character. The five bytes
// that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) show as the
// C1 controls of the same numbers, so that every byte comes back unchanged.
wxString AnsiToWx(std::string_view bytes);

// Each character as its one byte; none when a character has no byte there.
std::optional<std::string> WxToAnsi(const wxString& text);
std::optional<char> AnsiByteOf(wxUniChar c);

// A module's or file's text as an edit shows it (AnsiToWx): the program
// breaks its lines as a Windows edit reads them ("\r\n", or the soft break
// "\r\r\n"), where GTK's edits would break at every "\r" too.
wxString ToWxEditText(std::string_view text);

}  // namespace platform::wx
