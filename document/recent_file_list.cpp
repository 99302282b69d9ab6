#include "document/recent_file_list.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

namespace {

std::string EntryName(std::size_t index) { return "File" + std::to_string(index + 1); }

std::vector<const std::function<void()>*>& Watches() {
  static std::vector<const std::function<void()>*> watches;
  return watches;
}

void NotifyWatches() {
  for (std::size_t i = 0; i < Watches().size(); ++i) (*Watches()[i])();
}

using Change = std::function<void(RecentFileList&)>;

// The changes the store in `folder` refused, oldest first. They are replayed
// on the list the store holds when it next takes a change and at the end of
// the program, so that another copy's changes in between are kept; until then
// the menu and the commands see the stored list with them applied.
struct PendingChanges {
  std::filesystem::path folder;
  std::vector<Change> changes;
};

std::vector<Change>& PendingIn(const reg::Store& store) {
  static PendingChanges pending;
  if (pending.folder != store.Folder()) pending = {store.Folder(), {}};
  return pending.changes;
}

RecentFileList WithPendingChanges(RecentFileList list, const reg::Store& store) {
  for (const Change& change : PendingIn(store)) change(list);
  return list;
}

// One read-change-write transaction; the changes stay pending when it fails.
void WritePendingChanges(reg::Store& store) {
  store.Update(reg::Hive::CurrentUser, [&](reg::Key& root) {
    reg::Key& key = root.Create(kRecentFileListKey);
    WithPendingChanges(RecentFileList::ReadFrom(key), store).WriteTo(key);
  });
  PendingIn(store).clear();
}

bool ChangeStoredList(Change change) {
  reg::Store store;
  PendingIn(store).push_back(std::move(change));
  try {
    WritePendingChanges(store);
    NotifyWatches();
    return true;
  } catch (const reg::RegistryError& error) {
    std::cerr << "recent-file list: " << error.what() << '\n';
  }
  // A store that can be read but not written keeps the change pending; one
  // that cannot be read has no list to change.
  try {
    RecentFileList::Load(store);
  } catch (const reg::RegistryError&) {
    PendingIn(store).pop_back();
    return false;
  }
  NotifyWatches();
  return false;
}

}  // namespace

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  // Dropping an equal entry first prevents duplicates and lets a path move up without costing the
  // oldest name its place.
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
    // A value of another type is skipped like a missing one: with just File2 = a and File4 = b,
    // the list is a, b.
    const auto* name = std::get_if<std::string>(value);
    if (name != nullptr && !name->empty()) list.names_.push_back(*name);
  }
  return list;
}

void RecentFileList::WriteTo(reg::Key& key) const {
  // Clearing the four values first keeps a shorter list from leaving stale names at the end.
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
  return ChangeStoredList([path](RecentFileList& list) { list.Add(path); });
}

bool RemoveFromRecentFileList(const std::string& path) {
  return ChangeStoredList([path](RecentFileList& list) { list.RemoveName(path); });
}

std::vector<std::string> RecentFileNames() {
  const reg::Store store;
  try {
    return WithPendingChanges(RecentFileList::Load(store), store).Names();
  } catch (const reg::RegistryError& error) {
    std::cerr << "recent-file list: " << error.what() << '\n';
    return {};
  }
}

void SaveUnsavedRecentFiles() {
  reg::Store store;
  if (!PendingIn(store).empty()) WritePendingChanges(store);
}

RecentFileListWatch::RecentFileListWatch(std::function<void()> changed) : changed_(std::move(changed)) {
  Watches().push_back(&changed_);
}

RecentFileListWatch::~RecentFileListWatch() { std::erase(Watches(), &changed_); }
