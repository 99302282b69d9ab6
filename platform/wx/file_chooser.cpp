/*
 * Runs a modal file dialog with a single filter and turns the choice into a path string.
 * AnyCasePattern spells the extension in its mixes of upper and lower case for the wildcard, and
 * ChooseFile adds the default extension afterwards where it is needed.
 */
#include "platform/wx/file_chooser.h"

#include <wx/filedlg.h>

#include <cctype>
#include <system_error>

namespace platform::wx {

wxString AnyCasePattern(std::string_view extension) {
  // One pattern for each choice of case of each letter.
  std::size_t letters = 0;
  for (const char c : extension) letters += std::isalpha(static_cast<unsigned char>(c)) != 0 ? 1 : 0;
  wxString patterns;
  // The list doubles with each letter: "cfg" gives 8 patterns, an extension without letters gives
  // one.
  for (std::size_t mask = 0; mask < (std::size_t{1} << letters); ++mask) {
    std::string pattern = "*.";
    std::size_t letter = 0;
    for (const char c : extension) {
      const auto u = static_cast<unsigned char>(c);
      if (std::isalpha(u) == 0) {
        pattern += c;
        continue;
      }
      // The first letter takes the highest bit, so for "cfg" mask 1 gives "*.cfG" and mask 4 gives
      // "*.Cfg".
      const bool upper = ((mask >> (letters - 1 - letter++)) & 1) != 0;
      pattern += static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
    }
    if (!patterns.empty()) patterns += ';';
    patterns += wxString::FromUTF8(pattern);
  }
  return patterns;
}

std::string ChooseFile(wxWindow* parent, const FileChoice& choice) {
  std::error_code ignored;
  const wxString start =
      std::filesystem::is_directory(choice.folder, ignored) ? wxString::FromUTF8(choice.folder.string()) : "";
  const wxString wildcard = wxString::FromUTF8(choice.filterName) + "|" + AnyCasePattern(choice.extension);
  wxFileDialog dialog(parent, wxFileSelectorPromptStr, start, wxString::FromUTF8(choice.initialName), wildcard,
                      choice.style);
  if (dialog.ShowModal() != wxID_OK) return {};
  std::filesystem::path path(dialog.GetPath().utf8_string());
  if (path.empty()) return {};
  // Only an open dialog can pick a file as it is; when saving, a bare name gets the extension even
  // if a file of that name exists.
  const bool picked = (choice.style & wxFD_OPEN) != 0 && std::filesystem::exists(path, ignored);
  if (!path.has_extension() && !picked) path += "." + choice.extension;
  return path.string();
}

}  // namespace platform::wx
