#include "document/recent_file_list.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>

namespace {

std::string EntryName(std::size_t index) { return "File" + std::to_string(index + 1); }

std::vector<const std::function<void()>*>& Watches() {
  static std::vector<const std::function<void()>*> watches;
  return watches;
}

void NotifyWatches() {
  for (std::size_t i = 0; i < Watches().size(); ++i) (*Watches()[i])();
}

// The list as this process changed it since the store in `folder` refused a
// change: the menu and the commands go on with it, and the end of the
// program tries to save it again.
struct UnsavedList {
  std::filesystem::path folder;
  RecentFileList list;
};

std::optional<UnsavedList>& Unsaved() {
  static std::optional<UnsavedList> unsaved;
  return unsaved;
}

RecentFileList* UnsavedListOf(const reg::Store& store) {
  std::optional<UnsavedList>& unsaved = Unsaved();
  return unsaved && unsaved->folder == store.Folder() ? &unsaved->list : nullptr;
}

bool ChangeStoredList(const std::function<void(RecentFileList&)>& change) {
  reg::Store store;
  RecentFileList* unsaved = UnsavedListOf(store);
  try {
    if (unsaved != nullptr) {
      change(*unsaved);
      unsaved->Save(store);
      Unsaved().reset();
    } else {
      store.Update(reg::Hive::CurrentUser, [&](reg::Key& root) {
        reg::Key& key = root.Create(kRecentFileListKey);
        RecentFileList list = RecentFileList::ReadFrom(key);
        change(list);
        list.WriteTo(key);
      });
    }
    NotifyWatches();
    return true;
  } catch (const reg::RegistryError& error) {
    std::cerr << "recent-file list: " << error.what() << '\n';
  }
  if (unsaved == nullptr) {
    // A store that can be read but not written keeps the change here; one
    // that cannot be read has no list to change.
    try {
      RecentFileList list = RecentFileList::Load(store);
      change(list);
      Unsaved() = UnsavedList{store.Folder(), std::move(list)};
    } catch (const reg::RegistryError&) {
      return false;
    }
  }
  NotifyWatches();
  return false;
}

}  // namespace

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  RemoveName(path);
  names_.insert(names_.begin(), path);
  if (names_.size() > kSize) names_.resize(kSize);
}

void RecentFileList::Remove(std::size_t index) {
  if (index < names_.size()) names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(index));
}

void RecentFileList::RemoveName(const std::string& path) {
  names_.erase(std::remove(names_.begin(), names_.end(), path), names_.end());
}

RecentFileList RecentFileList::ReadFrom(const reg::Key& key) {
  RecentFileList list;
  for (std::size_t i = 0; i < kSize; ++i) {
    const reg::Value* value = key.GetValue(EntryName(i));
    if (value == nullptr) continue;
    const auto* name = std::get_if<std::string>(value);
    if (name != nullptr && !name->empty()) list.names_.push_back(*name);
  }
  return list;
}

void RecentFileList::WriteTo(reg::Key& key) const {
  for (std::size_t i = 0; i < kSize; ++i) key.RemoveValue(EntryName(i));
  for (std::size_t i = 0; i < names_.size(); ++i) key.SetValue(EntryName(i), names_[i]);
}

RecentFileList RecentFileList::Load(const reg::Store& store) {
  const reg::Key root = store.ReadHive(reg::Hive::CurrentUser);
  const reg::Key* key = root.Find(kRecentFileListKey);
  return key != nullptr ? ReadFrom(*key) : RecentFileList{};
}

void RecentFileList::Save(reg::Store& store) const {
  store.Update(reg::Hive::CurrentUser,
               [this](reg::Key& root) { WriteTo(root.Create(kRecentFileListKey)); });
}

bool AddToRecentFileList(const std::string& path) {
  return ChangeStoredList([&](RecentFileList& list) { list.Add(path); });
}

bool RemoveFromRecentFileList(const std::string& path) {
  return ChangeStoredList([&](RecentFileList& list) { list.RemoveName(path); });
}

std::vector<std::string> RecentFileNames() {
  const reg::Store store;
  if (const RecentFileList* unsaved = UnsavedListOf(store)) return unsaved->Names();
  try {
    return RecentFileList::Load(store).Names();
  } catch (const reg::RegistryError& error) {
    std::cerr << "recent-file list: " << error.what() << '\n';
    return {};
  }
}

void SaveUnsavedRecentFiles() {
  reg::Store store;
  const RecentFileList* unsaved = UnsavedListOf(store);
  if (unsaved == nullptr) return;
  unsaved->Save(store);
  Unsaved().reset();
}

RecentFileListWatch::RecentFileListWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  Watches().push_back(&changed_);
}

RecentFileListWatch::~RecentFileListWatch() { std::erase(Watches(), &changed_); }
