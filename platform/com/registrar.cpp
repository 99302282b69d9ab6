/*
 * Applies a tree of registry entries to a hive, either writing or removing it. RegisterKeys and
 * UnregisterKeys differ only in the function they hand to Transact, which first resolves every
 * tree into a copy with replacements made and names checked, then walks the copies inside one
 * store update. Exceptions carry failures up to Transact, which turns them into HRESULTs.
 */
#include "platform/com/registrar.h"

#include <exception>
#include <new>
#include <stdexcept>

namespace com {
namespace {

// Bad registrar data, found while the replacements are applied.
class BadEntry : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Copies plain text and replaces each pair of percent signs with what it encloses. With MODULE
// given as /a.so, "%MODULE%,1" becomes "/a.so,1"; "100%%" becomes "100%" because the name between
// the signs is empty.
std::string Expand(const std::string& text, const Replacements& replacements) {
  std::string result;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('%', pos);
    if (open == std::string::npos) {
      result.append(text, pos);
      break;
    }
    result.append(text, pos, open - pos);
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string::npos) throw BadEntry("lone percent sign in \"" + text + "\"");
    const std::string name = text.substr(open + 1, close - open - 1);
    if (name.empty()) {
      result.push_back('%');
    } else {
      bool found = false;
      // Names match exactly, including case, and the first of any duplicates wins. The inserted
      // text is not scanned again, so percent signs inside a replacement stay as they are.
      for (const auto& [key, replacement] : replacements) {
        if (key == name) {
          result += replacement;
          found = true;
          break;
        }
      }
      if (!found) throw BadEntry("no replacement for %" + name + "%");
    }
    pos = close + 1;
  }
  return result;
}

reg::Value ExpandValue(const reg::Value& value, const Replacements& replacements) {
  if (const auto* text = std::get_if<std::string>(&value)) return Expand(*text, replacements);
  // Values that are not strings hold no replacements and pass through unchanged.
  return value;
}

// The entries with every replacement made and every name checked, so that the
// transaction itself cannot fail half-way on bad data.
RegistryKey Resolve(const RegistryKey& key, const Replacements& replacements) {
  RegistryKey resolved(Expand(key.name, replacements));
  // Tested after expansion, since a replacement could itself be empty or bring in a backslash.
  // Names of values are expanded but not tested.
  if (resolved.name.empty() || resolved.name.find('\\') != std::string::npos) {
    throw BadEntry("bad key name \"" + resolved.name + "\"");
  }
  if (key.defaultValue) resolved.defaultValue = ExpandValue(*key.defaultValue, replacements);
  for (const auto& [name, value] : key.values) {
    resolved.values.emplace_back(Expand(name, replacements), ExpandValue(value, replacements));
  }
  resolved.removal = key.removal;
  for (const auto& subkey : key.subkeys) resolved.subkeys.push_back(Resolve(subkey, replacements));
  return resolved;
}

void Register(reg::Key& parent, const RegistryKey& key) {
  // Must come before Create, or the removal would take the new key with it. For the other modes,
  // existing values that the entry does not name are left alone.
  if (key.removal == KeyRemoval::ForceRemove) parent.RemoveTree(key.name);
  reg::Key& target = parent.Create(key.name);
  if (key.defaultValue) target.SetValue("", *key.defaultValue);
  for (const auto& [name, value] : key.values) target.SetValue(name, value);
  for (const auto& subkey : key.subkeys) Register(target, subkey);
}

void Unregister(reg::Key& parent, const RegistryKey& key) {
  reg::Key* target = parent.Find(key.name);
  // With the key gone, nothing below it can be left either.
  if (target == nullptr) return;
  if (key.removal == KeyRemoval::ForceRemove) {
    parent.RemoveTree(key.name);
    // The target went with its tree, so it must not be used from here on.
    return;
  }
  for (const auto& subkey : key.subkeys) Unregister(*target, subkey);
  // Tested after the subkeys were processed, so that only foreign ones count. Leftover values do
  // not keep the key: they are removed with it. A NoRemove key stays, along with the values
  // registration wrote to it.
  if (key.removal == KeyRemoval::Normal && target->SubKeys().empty()) parent.RemoveTree(key.name);
}

template <class Change>
HRESULT Transact(reg::Store& store, reg::Hive hive, const std::vector<RegistryKey>& keys,
                 const Replacements& replacements, Change change) {
  try {
    std::vector<RegistryKey> resolved;
    resolved.reserve(keys.size());
    // All keys are resolved before the update starts, so one bad entry in the last tree stops the
    // first from being written too.
    for (const auto& key : keys) resolved.push_back(Resolve(key, replacements));
    store.Update(hive, [&](reg::Key& root) {
      for (const auto& key : resolved) change(root, key);
    });
    return S_OK;
  } catch (const BadEntry&) {
    return E_INVALIDARG;
  } catch (const reg::RegistryError&) {
    return REGDB_E_WRITEREGDB;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::exception&) {
    // The store reports file system trouble in its own way or through the
    // standard library's exceptions; either way nothing was written.
    return REGDB_E_WRITEREGDB;
  }
}

}  // namespace

HRESULT RegisterKeys(reg::Store& store, reg::Hive hive, const std::vector<RegistryKey>& keys,
                     const Replacements& replacements) {
  return Transact(store, hive, keys, replacements, Register);
}

HRESULT UnregisterKeys(reg::Store& store, reg::Hive hive, const std::vector<RegistryKey>& keys,
                       const Replacements& replacements) {
  return Transact(store, hive, keys, replacements, Unregister);
}

}  // namespace com
