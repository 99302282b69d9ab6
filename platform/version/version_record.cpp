/*
 * Loads a library, calls its exported record function and copies the result into arrays and
 * strings that own their data, so the returned value holds no pointer into the library.
 */
#include "platform/version/version_record.h"

#include <dlfcn.h>

#include <algorithm>

namespace platform {

std::optional<LibraryVersion> ReadLibraryVersion(const std::string& path) {
  // RTLD_NODELETE: the library stays loaded, as every library loaded here does.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) return std::nullopt;
  const auto get = reinterpret_cast<GetVersionRecordFn>(dlsym(library, kGetVersionRecordName));
  // A missing symbol and a function that returns null both end as nullopt, and both still pass
  // through dlclose below.
  const VersionRecord* record = get != nullptr ? get() : nullptr;
  std::optional<LibraryVersion> version;
  if (record != nullptr) {
    version.emplace();
    std::copy(std::begin(record->fileVersion), std::end(record->fileVersion), version->fileVersion);
    std::copy(std::begin(record->productVersion), std::end(record->productVersion), version->productVersion);
    for (const auto& entry : record->strings) version->strings.emplace_back(entry.name, entry.value);
  }
  dlclose(library);
  return version;
}

}  // namespace platform
