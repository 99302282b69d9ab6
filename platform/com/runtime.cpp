#include "platform/com/runtime.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "platform/registry/registry.h"

namespace {

thread_local unsigned initialisedCount = 0;

// The in-process server serves both in-process contexts.
constexpr DWORD kInprocContexts = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;

// The default value of a key as text; nullopt when absent or not a string.
std::optional<std::string> DefaultString(const reg::Store& store, const std::string& path) {
  const std::optional<reg::Value> value = store.GetValue(reg::Hive::ClassesRoot, path, "");
  if (!value) return std::nullopt;
  const auto* text = std::get_if<std::string>(&*value);
  if (text == nullptr) return std::nullopt;
  return *text;
}

// Runs a registry lookup, turning the store's exceptions into HRESULTs.
template <class Lookup>
HRESULT GuardRegistry(Lookup&& lookup) {
  try {
    return lookup();
  } catch (const reg::RegistryError&) {
    return REGDB_E_READREGDB;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::exception&) {
    return E_UNEXPECTED;
  }
}

HRESULT FindInprocServer(REFCLSID clsid, std::string* libraryPath) {
  return GuardRegistry([&]() -> HRESULT {
    const reg::Store store;
    const auto path = DefaultString(store, "CLSID\\" + com::FormatGuid(clsid) + "\\InprocServer32");
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    *libraryPath = *path;
    return S_OK;
  });
}

HRESULT LoadClassObjectEntry(const std::string& libraryPath, DllGetClassObjectFn* entry) {
  // A relative path would be resolved against whatever the current folder
  // happens to be: never search for a server library.
  if (libraryPath.front() != '/') return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  struct stat status {};
  if (stat(libraryPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  }
  // Never closed: objects and class objects handed out keep pointing into it.
  void* library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (library == nullptr) return CO_E_ERRORINDLL;
  void* symbol = dlsym(library, com::kDllGetClassObjectName);
  if (symbol == nullptr) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  *entry = reinterpret_cast<DllGetClassObjectFn>(symbol);
  return S_OK;
}

}  // namespace

HRESULT CoInitialize(void* /*reserved*/) {
  return initialisedCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  if (initialisedCount > 0) --initialisedCount;
}

HRESULT CLSIDFromProgID(const char* progId, CLSID* clsid) {
  if (progId == nullptr || clsid == nullptr) return E_INVALIDARG;
  *clsid = GUID_NULL;
  const std::string name(progId);
  // A ProgID is one key name: empty or with a separator it would reach other
  // keys (the empty one, HKCR\CLSID itself).
  if (name.empty() || name.find('\\') != std::string::npos) return CO_E_CLASSSTRING;
  return GuardRegistry([&]() -> HRESULT {
    const reg::Store store;
    const auto text = DefaultString(store, name + "\\CLSID");
    if (!text) return CO_E_CLASSSTRING;
    const auto parsed = com::ParseGuid(*text);
    if (!parsed) return CO_E_CLASSSTRING;
    *clsid = *parsed;
    return S_OK;
  });
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (serverInfo != nullptr || (context & CLSCTX_ALL) == 0) return E_INVALIDARG;
  if (initialisedCount == 0) return CO_E_NOTINITIALIZED;
  if ((context & kInprocContexts) == 0) return REGDB_E_CLASSNOTREG;

  std::string libraryPath;
  HRESULT hr = FindInprocServer(clsid, &libraryPath);
  if (FAILED(hr)) return hr;
  DllGetClassObjectFn getClassObject = nullptr;
  hr = LoadClassObjectEntry(libraryPath, &getClassObject);
  if (FAILED(hr)) return hr;
  try {
    hr = getClassObject(clsid, riid, ppv);
  } catch (...) {
    // A server must not throw through its C entry point; do not let it reach
    // the client either.
    *ppv = nullptr;
    return CO_E_ERRORINDLL;
  }
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  void* classObject = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, &classObject);
  if (FAILED(hr)) return hr;
  if (classObject == nullptr) return E_NOINTERFACE;
  auto* factory = static_cast<IClassFactory*>(classObject);
  hr = factory->CreateInstance(outer, riid, ppv);
  factory->Release();
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}

HRESULT OleRun(IUnknown* object) {
  return object == nullptr ? E_INVALIDARG : S_OK;
}

void* CoTaskMemAlloc(std::size_t size) {
  return std::malloc(size == 0 ? 1 : size);
}

void CoTaskMemFree(void* block) {
  std::free(block);
}
