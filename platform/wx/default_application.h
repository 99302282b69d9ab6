// ShellExecute's "open": a file opened with the desktop's application for
// its type (xdg-open), without waiting for it.
#pragma once

#include <filesystem>

namespace platform::wx {

// A relative path is taken from the current directory. False when the file
// does not exist or no launcher could be started; what the application does
// with the file afterwards is not known here.
bool OpenWithDefaultApplication(const std::filesystem::path& file);

}  // namespace platform::wx
