// The recent-file list of four, kept in the registry store as the framework
// writes it: HKEY_CURRENT_USER\Software\Quillon Industries\TEP Configuration,
// key "Recent File List", values "File1".."File4", most recent first.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/profile_key.h"
#include "platform/registry/registry.h"

constexpr std::string_view kRecentFileListKey =
    "Software\\Quillon Industries\\TEP Configuration\\Recent File List";

class RecentFileList {
 public:
  static constexpr std::size_t kSize = 4;

  // Most recent first; never more than kSize entries, never an empty one.
  const std::vector<std::string>& Names() const { return names_; }

  // Puts `path` first; an entry equal to it moves up, the oldest falls off.
  void Add(const std::string& path);
  void Remove(std::size_t index);
  void RemoveName(const std::string& path);

  // "File1".."File4" of the key; gaps are closed up.
  static RecentFileList ReadFrom(const reg::Key& key);
  // Replaces the key's values with the list.
  void WriteTo(reg::Key& key) const;

  static RecentFileList Load(const reg::Store& store);
  void Save(reg::Store& store) const;

 private:
  std::vector<std::string> names_;
};

// One read-change-write transaction on the store's list, so that the list of
// another running copy is not lost; false when the store does not take it.
// A store that can be read but not written keeps the change pending in this
// process, to be made on the stored list with the next change it takes; one
// that cannot be read leaves the list as it is.
bool AddToRecentFileList(const std::string& path);
bool RemoveFromRecentFileList(const std::string& path);
// The stored list with this process's pending changes made on it; empty
// when it cannot be read.
std::vector<std::string> RecentFileNames();
// Makes the pending changes on the stored list; throws reg::RegistryError
// when the store still refuses them.
void SaveUnsavedRecentFiles();

// While it lives, `changed` runs after each change this process makes to the
// list, so that what shows the list is up to date before it is next seen.
class RecentFileListWatch {
 public:
  explicit RecentFileListWatch(std::function<void()> changed);
  ~RecentFileListWatch();
  RecentFileListWatch(const RecentFileListWatch&) = delete;
  RecentFileListWatch& operator=(const RecentFileListWatch&) = delete;

 private:
  std::function<void()> changed_;
};
