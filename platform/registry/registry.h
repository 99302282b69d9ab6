// The registry store: a small hierarchical key/value store that stands in for
// the Windows registry. One text file per hive in one folder; keys and value
// names compare without regard to case and keep the case they were written
// with. Every write is one transaction: the hive is read under an exclusive
// lock, changed, written to a temporary file and renamed over the old one, so
// two processes never lose each other's writes and a reader never sees half a
// write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace reg {

enum class Hive { ClassesRoot, CurrentUser, LocalMachine };

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE".
std::string_view HiveName(Hive hive);

// A value is a string (REG_SZ) or a 32-bit integer (REG_DWORD).
using Value = std::variant<std::string, std::uint32_t>;

// Raised for a hive file that cannot be read or parsed (the message names the
// file, and the line of a parse) and for a hive that cannot be written.
class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A hive file that cannot be parsed: which file, at which line, and why.
class DamagedHiveError : public RegistryError {
 public:
  DamagedHiveError(std::string file, int line, std::string reason);

  const std::string& File() const { return file_; }
  int Line() const { return line_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string file_;
  int line_;
  std::string reason_;
};

// One key of a hive held in memory. Paths are separated by backslashes
// ("Software\\Quillon Industries"); an empty path is the hive's root.
// The empty value name is the key's default value.
class Key {
 public:
  Key() = default;
  explicit Key(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  // nullptr when there is no such subkey.
  Key* Find(std::string_view path);
  const Key* Find(std::string_view path) const;
  // Creates the missing keys of the path; returns the last one.
  Key& Create(std::string_view path);
  // Removes the subkey at the path with everything below it; false when absent.
  bool RemoveTree(std::string_view path);

  const Value* GetValue(std::string_view name) const;
  void SetValue(std::string_view name, Value value);
  bool RemoveValue(std::string_view name);

  // In the order they were first written.
  const std::vector<Key>& SubKeys() const { return subkeys_; }
  const std::vector<std::pair<std::string, Value>>& Values() const { return values_; }

  bool operator==(const Key&) const = default;

 private:
  Key* FindChild(std::string_view name);
  const Key* FindChild(std::string_view name) const;

  std::string name_;
  std::vector<std::pair<std::string, Value>> values_;
  std::vector<Key> subkeys_;
};

// The folder of the hive files: $TEP_REGISTRY_DIR when set and not empty,
// else $XDG_CONFIG_HOME/tep-configuration/registry (XDG_CONFIG_HOME defaults
// to ~/.config). Read anew at every call.
std::filesystem::path DefaultFolder();

// A registry store on one folder. Cheap to construct; holds no open files.
class Store {
 public:
  // On DefaultFolder() as it is at construction.
  Store();
  explicit Store(std::filesystem::path folder);

  const std::filesystem::path& Folder() const { return folder_; }
  std::filesystem::path HiveFile(Hive hive) const;

  // Reads. A missing hive file is an empty hive; a damaged one throws.
  Key ReadHive(Hive hive) const;
  bool KeyExists(Hive hive, std::string_view path) const;
  std::optional<Value> GetValue(Hive hive, std::string_view path, std::string_view name) const;
  std::optional<std::string> GetString(Hive hive, std::string_view path, std::string_view name) const;
  std::optional<std::uint32_t> GetDword(Hive hive, std::string_view path, std::string_view name) const;
  // Names of the subkeys and of the values of a key; empty when it is absent.
  std::vector<std::string> SubKeyNames(Hive hive, std::string_view path) const;
  std::vector<std::string> ValueNames(Hive hive, std::string_view path) const;

  // Writes, each one atomic transaction.
  // The change sees the hive as it is under the lock and alters it in place.
  void Update(Hive hive, const std::function<void(Key& root)>& change);
  void CreateKey(Hive hive, std::string_view path);
  void SetValue(Hive hive, std::string_view path, std::string_view name, Value value);
  bool DeleteValue(Hive hive, std::string_view path, std::string_view name);
  bool DeleteKeyTree(Hive hive, std::string_view path);

 private:
  std::filesystem::path folder_;
};

// The text form of a hive and its parser; `fileName` only names the source in
// error messages.
std::string FormatHive(Hive hive, const Key& root);
Key ParseHive(std::string_view text, const std::string& fileName);

}  // namespace reg
