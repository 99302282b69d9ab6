/*
 * Keeps one atomic count of what holds this module in use, and writes or removes the module's
 * registry keys. Both registration entry points go through UpdateServerKeys, which finds the
 * module's path through the loader, puts it first in the replacement list and turns standard
 * exceptions into HRESULTs. The unload answer is a plain reading of the count, so it holds only
 * for the moment it is taken.
 */
#include "platform/com/server.h"

#include <dlfcn.h>
#include <link.h>

#include <exception>
#include <filesystem>
#include <system_error>

namespace com {
namespace {

std::atomic<long> moduleLockCount{0};

// Any object of this library will do: dladdr finds the module it lies in.
const char kModuleAnchor = 0;

HRESULT UpdateServerKeys(bool registering, const std::vector<RegistryKey>& keys, const Replacements& extra) {
  try {
    const std::optional<std::string> modulePath = ModulePath();
    // Without a path there is nothing to put in for MODULE, so no key is touched.
    if (!modulePath) return SELFREG_E_CLASS;
    Replacements replacements{{"MODULE", *modulePath}};
    replacements.insert(replacements.end(), extra.begin(), extra.end());
    reg::Store store;
    return registering ? RegisterKeys(store, reg::Hive::ClassesRoot, keys, replacements)
                       : UnregisterKeys(store, reg::Hive::ClassesRoot, keys, replacements);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::exception&) {
    return SELFREG_E_CLASS;
  }
}

}  // namespace

void ModuleLock::Increment() noexcept { ++moduleLockCount; }

void ModuleLock::Decrement() noexcept {
  // A failed exchange reloads count, so the zero test is repeated on the fresh value. With a
  // separate test and decrement, two threads could both see 1 and leave -1.
  long count = moduleLockCount.load();
  while (count > 0 && !moduleLockCount.compare_exchange_weak(count, count - 1)) {
  }
}

long ModuleLock::Count() noexcept { return moduleLockCount.load(); }

HRESULT CanUnloadNow() { return ModuleLock::Count() > 0 ? S_FALSE : S_OK; }

std::optional<std::string> ModulePath() {
  Dl_info info{};
  void* extra = nullptr;
  if (dladdr1(&kModuleAnchor, &info, &extra, RTLD_DL_LINKMAP) == 0 || extra == nullptr) return std::nullopt;
  const auto* map = static_cast<const link_map*>(extra);
  // The program's own entry has no name.
  const std::filesystem::path file =
      (map->l_name == nullptr || map->l_name[0] == '\0') ? "/proc/self/exe" : map->l_name;
  // With an error_code, a path that cannot be resolved becomes nullopt here instead of an
  // exception.
  std::error_code error;
  const std::filesystem::path resolved = std::filesystem::canonical(file, error);
  if (error) return std::nullopt;
  return resolved.string();
}

HRESULT RegisterServer(const std::vector<RegistryKey>& keys, const Replacements& extra) {
  return UpdateServerKeys(true, keys, extra);
}

HRESULT UnregisterServer(const std::vector<RegistryKey>& keys, const Replacements& extra) {
  return UpdateServerKeys(false, keys, extra);
}

}  // namespace com
