// The file dialog as the program's commands use it: one filter of one
// extension, matched in any letter case, and that extension added to a name
// typed without one.
#pragma once

#include <wx/string.h>

#include <filesystem>
#include <string>
#include <string_view>

class wxWindow;

namespace platform::wx {

// "*.cfg;*.cfG;...;*.CFG": GTK's filters compare letter case, Windows' never
// did, and files come from both.
wxString AnyCasePattern(std::string_view extension);

struct FileChoice {
  long style = 0;                // wxFD_OPEN, or wxFD_SAVE with its flags
  std::filesystem::path folder;  // where it opens; a missing one leaves the dialog's own
  std::string initialName;       // the file name it opens with
  std::string filterName;        // "Config Files (*.cfg)"
  std::string extension;         // "cfg": the filter's and the default one
};

// The path chosen, in UTF-8; empty for Cancel. A name typed without an
// extension gets the default one; a file picked as it is stays as it is.
// With wxFD_OVERWRITE_PROMPT, a name that the extension makes the name of an
// existing file asks before it is replaced; No goes back to the dialog.
std::string ChooseFile(wxWindow* parent, const FileChoice& choice);

}  // namespace platform::wx
