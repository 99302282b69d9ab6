// veld-regsvr [-u] LIBRARY
// Registers a COM-style server library by calling its DllRegisterServer, or
// with -u unregisters it through DllUnregisterServer.
#include <dlfcn.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/com/error_text.h"
#include "platform/com/runtime.h"
#include "platform/com/types.h"
#include "platform/com/unknown.h"

namespace {

// Exit statuses, told apart by scripts and tests.
enum ExitStatus : int {
  kSucceeded = 0,
  kCallFailed = 1,
  kBadArguments = 2,
  kLoadFailed = 3,
  kNoEntryPoint = 4,
};

constexpr char kUsage[] = "usage: veld-regsvr [-u] LIBRARY\n";

int Run(int argc, char** argv) {
  int next = 1;
  const bool unregister = next < argc && std::string_view(argv[next]) == "-u";
  if (unregister) ++next;
  const bool optionsEnded = next < argc && std::string_view(argv[next]) == "--";
  if (optionsEnded) ++next;
  // Exactly one library; before "--" it may not look like an option.
  if (next != argc - 1 || argv[next][0] == '\0' || (argv[next][0] == '-' && !optionsEnded)) {
    std::fputs(kUsage, stderr);
    return kBadArguments;
  }
  const char* library = argv[next];

  // The library registers the path it was loaded from: load it by its full,
  // resolved path, never through the loader's search.
  std::error_code error;
  const std::filesystem::path path = std::filesystem::canonical(library, error);
  if (error) {
    std::fprintf(stderr, "veld-regsvr: cannot load %s: %s\n", library, error.message().c_str());
    return kLoadFailed;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "veld-regsvr: cannot load %s: %s\n", path.c_str(), dlerror());
    return kLoadFailed;
  }

  const char* entryName = unregister ? com::kDllUnregisterServerName : com::kDllRegisterServerName;
  void* symbol = dlsym(handle, entryName);
  if (symbol == nullptr) {
    std::fprintf(stderr, "veld-regsvr: %s has no entry point %s\n", path.c_str(), entryName);
    return kNoEntryPoint;
  }
  const auto entry = reinterpret_cast<DllRegisterServerFn>(symbol);

  // The server may create objects of its own while it registers.
  CoInitialize(nullptr);
  const HRESULT hr = entry();
  if (hr == S_OK) {
    std::printf("%s in %s succeeded.\n", entryName, path.c_str());
    return kSucceeded;
  }
  const std::string text = com::SystemMessageText(hr).value_or("no system message for this value");
  std::fprintf(stderr, "%s in %s %s 0x%08X: %s\n", entryName, path.c_str(), FAILED(hr) ? "failed with" : "returned",
               static_cast<unsigned>(HresultBits(hr)), text.c_str());
  return kCallFailed;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "veld-regsvr: %s\n", e.what());
    return kCallFailed;
  } catch (...) {
    // Thrown through the library's C entry point, which it must never do.
    std::fputs("veld-regsvr: the library's entry point threw an exception\n", stderr);
    return kCallFailed;
  }
}
