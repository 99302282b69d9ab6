#include "platform/wx/default_application.h"

#include <wx/utils.h>

#include <system_error>

namespace platform::wx {

bool OpenWithDefaultApplication(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  if (error || !std::filesystem::is_regular_file(absolute, error)) return false;
  // The application may be started by a desktop service in another folder.
  return wxLaunchDefaultApplication(wxString::FromUTF8(absolute.string()));
}

}  // namespace platform::wx
