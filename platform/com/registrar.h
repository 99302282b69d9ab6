// A server's registry entries as data, written on registration and taken away
// on unregistration, each as one transaction of the registry store.
//
// Text in key names, value names and string values may hold replacements:
// "%NAME%" stands for the text given for NAME (such as "%MODULE%" for the
// server's absolute path) and "%%" for one percent sign. An unknown name or a
// lone percent sign is refused before anything is written.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/types.h"
#include "platform/registry/registry.h"

namespace com {

enum class KeyRemoval {
  // Registration creates the key (or keeps it) and writes its values.
  // Unregistration processes its subkeys first, then removes the key unless
  // other subkeys are left in it (they belong to someone else).
  Normal,
  // Never removed by unregistration; its subkeys are still processed.
  NoRemove,
  // Registration removes the key with everything below it and writes it
  // anew; unregistration removes it whole.
  ForceRemove,
};

// One key with its values and the keys below it. Written as data with the
// builders, so that a server's entries read like a registrar script:
//
//   RegistryKey("CLSID").NoRemove().Subkey(
//       RegistryKey("%CLSID%").ForceRemove().Default("Widget Class").Subkey(
//           RegistryKey("InprocServer32").Default("%MODULE%").Named("ThreadingModel", "Apartment")))
struct RegistryKey {
  explicit RegistryKey(std::string keyName) : name(std::move(keyName)) {}

  RegistryKey Default(reg::Value value) && {
    defaultValue = std::move(value);
    return std::move(*this);
  }
  RegistryKey Named(std::string valueName, reg::Value value) && {
    values.emplace_back(std::move(valueName), std::move(value));
    return std::move(*this);
  }
  RegistryKey NoRemove() && {
    removal = KeyRemoval::NoRemove;
    return std::move(*this);
  }
  RegistryKey ForceRemove() && {
    removal = KeyRemoval::ForceRemove;
    return std::move(*this);
  }
  RegistryKey Subkey(RegistryKey key) && {
    subkeys.push_back(std::move(key));
    return std::move(*this);
  }

  std::string name;  // one key name, no backslash
  std::optional<reg::Value> defaultValue;
  std::vector<std::pair<std::string, reg::Value>> values;  // named values
  KeyRemoval removal = KeyRemoval::Normal;
  std::vector<RegistryKey> subkeys;
};

// NAME (without the percent signs) -> the text that replaces "%NAME%".
using Replacements = std::vector<std::pair<std::string, std::string>>;

// S_OK; E_INVALIDARG for an empty key name, a name with a backslash or a bad
// replacement (nothing is written then); REGDB_E_WRITEREGDB when the store
// cannot be read or written; E_OUTOFMEMORY. Never throws.
HRESULT RegisterKeys(reg::Store& store, reg::Hive hive, const std::vector<RegistryKey>& keys,
                     const Replacements& replacements);
// Keys and values that are already gone are no failure.
HRESULT UnregisterKeys(reg::Store& store, reg::Hive hive, const std::vector<RegistryKey>& keys,
                       const Replacements& replacements);

}  // namespace com
