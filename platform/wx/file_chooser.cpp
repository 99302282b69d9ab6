/*
 * Asks for a file name through the wxWidgets dialog and completes it with the default extension.
 * ChooseFile builds the filter with AnyCasePattern, and when the added extension leads to an
 * existing file, MayReplace asks about it before the name is returned.
 */
#include "platform/wx/file_chooser.h"

#include <wx/filedlg.h>

#include <cctype>
#include <system_error>

#include "platform/ui/message_box.h"

namespace platform::wx {

wxString AnyCasePattern(std::string_view extension) {
  // One pattern for each choice of case of each letter.
  std::size_t letters = 0;
  // Only letters have two cases, so n letters give 2^n patterns: "7z" gives two, and an empty
  // extension gives the single pattern "*.".
  for (const char c : extension) letters += std::isalpha(static_cast<unsigned char>(c)) != 0 ? 1 : 0;
  wxString patterns;
  for (std::size_t mask = 0; mask < (std::size_t{1} << letters); ++mask) {
    std::string pattern = "*.";
    std::size_t letter = 0;
    for (const char c : extension) {
      const auto u = static_cast<unsigned char>(c);
      if (std::isalpha(u) == 0) {
        pattern += c;
        continue;
      }
      // The first letter takes the highest bit of the mask, so "gz" gives *.gz;*.gZ;*.Gz;*.GZ.
      const bool upper = ((mask >> (letters - 1 - letter++)) & 1) != 0;
      pattern += static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
    }
    if (!patterns.empty()) patterns += ';';
    patterns += wxString::FromUTF8(pattern);
  }
  return patterns;
}

namespace {

// The dialog asked about the name as typed; the file saved has another name.
bool MayReplace(wxWindow* parent, const std::filesystem::path& path) {
  const std::string question = path.string() + " already exists.\nDo you want to replace it?";
  return MessageBoxA(parent, question.c_str(), "Confirm Save As", MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

}  // namespace

std::string ChooseFile(wxWindow* parent, const FileChoice& choice) {
  std::error_code ignored;
  std::filesystem::path folder = choice.folder;
  std::string name = choice.initialName;
  const wxString wildcard = wxString::FromUTF8(choice.filterName) + "|" + AnyCasePattern(choice.extension);
  for (;;) {
    const wxString start = std::filesystem::is_directory(folder, ignored) ? wxString::FromUTF8(folder.string()) : "";
    wxFileDialog dialog(parent, wxFileSelectorPromptStr, start, wxString::FromUTF8(name), wildcard, choice.style);
    // An empty string means that nothing was chosen.
    if (dialog.ShowModal() != wxID_OK) return {};
    std::filesystem::path path(dialog.GetPath().utf8_string());
    if (path.empty()) return {};
    const bool picked = (choice.style & wxFD_OPEN) != 0 && std::filesystem::exists(path, ignored);
    // Any extension the user typed is kept, and so is an existing file picked for opening without
    // one. Otherwise "report" with the extension "txt" becomes "report.txt".
    if (path.has_extension() || picked) return path.string();
    path += "." + choice.extension;
    const bool asks = (choice.style & wxFD_OVERWRITE_PROMPT) != 0;
    // Asked only when the caller wanted the overwrite prompt.
    if (!asks || !std::filesystem::exists(path, ignored) || MayReplace(parent, path)) return path.string();
    // No: back to the dialog, with the name it would have saved.
    folder = path.parent_path();
    name = path.filename().string();
  }
}

}  // namespace platform::wx
