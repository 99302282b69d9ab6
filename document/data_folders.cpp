/*
 * Builds each data path from the one above it, starting at the home folder, which is looked up
 * afresh on every call.
 */
#include "document/data_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

std::filesystem::path HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return "/";
}

std::filesystem::path DataFolder() { return HomeFolder() / "My Quillon Industries Data"; }

std::filesystem::path TepDataFolder() { return DataFolder() / "TEP"; }

std::filesystem::path UntitledConfigPath() { return TepDataFolder() / "Untitled.cfg"; }

void CreateDataFolders() {
  std::error_code ignored;
  // create_directory makes one level only, so the outer folder must come first. The error code
  // keeps a failure from throwing.
  std::filesystem::create_directory(DataFolder(), ignored);
  std::filesystem::create_directory(TepDataFolder(), ignored);
}
