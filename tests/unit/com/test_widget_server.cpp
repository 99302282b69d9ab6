// A COM-style server library built only for the tests: one class, the widget,
// made with the same kit as the real server.
#include <cstring>

#include "platform/com/runtime.h"
#include "platform/com/server.h"
#include "tests/unit/com/test_widget.h"

namespace {

// Both interfaces sit on one object, so the count that Add raises through IWidget is the one
// AddCount reports through IGadget.
class Widget final : public com::Object<Widget, IWidget, IGadget> {
 public:
  HRESULT Add(LONG a, LONG b, LONG* sum) override {
    // The check comes before the sum and the counter, so a refused call is not counted.
    if (sum == nullptr) return E_POINTER;
    *sum = a + b;
    ++addCount_;
    return S_OK;
  }

  HRESULT CopyName(ULONG* size, BYTE** data) override {
    if (size == nullptr || data == nullptr) return E_POINTER;
    // strlen leaves out the terminator: "TepTest Widget" gives 14, so 14 bytes are allocated and
    // copied and the caller must go by the size.
    const std::size_t length = std::strlen(testwidget::kClassName);
    *data = static_cast<BYTE*>(CoTaskMemAlloc(length));
    // On this path *data is null and *size keeps the caller's old value.
    if (*data == nullptr) return E_OUTOFMEMORY;
    std::memcpy(*data, testwidget::kClassName, length);
    *size = static_cast<ULONG>(length);
    return S_OK;
  }

  HRESULT AddCount(ULONG* count) override {
    if (count == nullptr) return E_POINTER;
    *count = addCount_;
    return S_OK;
  }

 private:
  ULONG addCount_ = 0;
};

std::vector<com::RegistryKey> RegistrationKeys() {
  using com::RegistryKey;
  const std::string className = testwidget::kClassName;
  // The shared CLSID key is marked NoRemove because other classes live under it, while the
  // widget's own key below it is ForceRemove. Registering and unregistering both build this same
  // tree.
  return {
      RegistryKey(testwidget::kProgId).Default(className).Subkey(RegistryKey("CLSID").Default("%CLSID%")),
      RegistryKey(testwidget::kVersionIndependentProgId)
          .Default(className)
          .Subkey(RegistryKey("CLSID").Default("%CLSID%"))
          .Subkey(RegistryKey("CurVer").Default(testwidget::kProgId)),
      RegistryKey("CLSID").NoRemove().Subkey(
          RegistryKey("%CLSID%")
              .ForceRemove()
              .Default(className)
              .Subkey(RegistryKey("ProgID").Default(testwidget::kProgId))
              .Subkey(RegistryKey("VersionIndependentProgID").Default(testwidget::kVersionIndependentProgId))
              .Subkey(RegistryKey("InprocServer32").Default("%MODULE%").Named("ThreadingModel", "Apartment"))),
  };
}

// Fills the %CLSID% placeholders above; %MODULE% has no entry here.
const com::Replacements kReplacements{{"CLSID", com::FormatGuid(testwidget::kClsid)}};

}  // namespace

TEP_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  return com::GetClassObject<Widget>(clsid, testwidget::kClsid, riid, ppv);
}

TEP_COM_EXPORT HRESULT DllCanUnloadNow() { return com::CanUnloadNow(); }

TEP_COM_EXPORT HRESULT DllRegisterServer() {
  // Building the key tree allocates and may throw. An exception must not leave an exported COM
  // function, so it becomes an HRESULT here.
  try {
    return com::RegisterServer(RegistrationKeys(), kReplacements);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

TEP_COM_EXPORT HRESULT DllUnregisterServer() {
  try {
    return com::UnregisterServer(RegistrationKeys(), kReplacements);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}
