// veld_com's module: its exported entry points, what it writes into the
// registry when it is registered, and its version record.
#include <string>
#include <vector>

#include "platform/com/server.h"
#include "platform/version/version_record.h"
#include "protocol/co_veld.h"
#include "protocol/veld_com.h"

namespace veld {

namespace {

using com::RegistryKey;

constexpr char kClassName[] = "CoVeld Class";
constexpr char kTypeLibraryHelp[] = "veld_com 1.0 Type Library";

std::string ClassId() { return com::FormatGuid(CLSID_CoVeld); }
std::string TypeLibraryId() { return com::FormatGuid(LIBID_VELD_COMLib); }

RegistryKey Text(const char* name, std::string value) { return RegistryKey(name).Default(std::move(value)); }

// The class's keys under HKEY_CLASSES_ROOT.
std::vector<RegistryKey> ClassKeys() {
  return {
      Text(kVeldComVersionedProgId, kClassName).Subkey(Text("CLSID", ClassId())),
      Text(kVeldComProgId, kClassName)
          .Subkey(Text("CLSID", ClassId()))
          .Subkey(Text("CurVer", kVeldComVersionedProgId)),
      RegistryKey("CLSID").NoRemove().Subkey(
          RegistryKey(ClassId())
              .ForceRemove()
              .Default(std::string(kClassName))
              .Subkey(Text("ProgID", kVeldComVersionedProgId))
              .Subkey(Text("VersionIndependentProgID", kVeldComProgId))
              .Subkey(Text("InprocServer32", "%MODULE%").Named("ThreadingModel", std::string("Apartment")))
              .Subkey(Text("TypeLib", TypeLibraryId()))),
  };
}

// The type library's registration: its id, version 1.0 with the help string,
// where the library is and its flags. The interface is neither dual nor for
// automation, so it has no Interface key of its own.
std::vector<RegistryKey> TypeLibraryKeys() {
  return {
      RegistryKey("TypeLib").NoRemove().Subkey(RegistryKey(TypeLibraryId()).Subkey(
          Text("1.0", kTypeLibraryHelp)
              .Subkey(RegistryKey("0").Subkey(Text("win32", "%MODULE%")))
              .Subkey(Text("FLAGS", "0"))
              .Subkey(Text("HELPDIR", "%MODULEDIR%")))),
  };
}

std::vector<RegistryKey> AllKeys() {
  auto keys = ClassKeys();
  for (auto& key : TypeLibraryKeys()) keys.push_back(std::move(key));
  return keys;
}

com::Replacements ModuleFolder() {
  const auto path = com::ModulePath().value_or("");
  const auto slash = path.rfind('/');
  return {{"MODULEDIR", slash == std::string::npos ? std::string() : path.substr(0, slash)}};
}

constexpr platform::VersionString kVersionStrings[] = {
    {"Comments", ""},
    {"CompanyName", ""},
    {"FileDescription", "veld_com Module"},
    {"FileVersion", "1, 4, 0, 0"},
    {"InternalName", "veld_com"},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "veld_com.DLL"},
    {"PrivateBuild", ""},
    {"ProductName", "veld_com Module"},
    {"ProductVersion", "1, 4, 0, 0"},
    {"SpecialBuild", ""},
};

constexpr platform::VersionRecord kVersion{{1, 4, 0, 0}, {1, 4, 0, 0}, kVersionStrings};

}  // namespace

}  // namespace veld

TEP_COM_EXPORT HRESULT DllCanUnloadNow() { return com::CanUnloadNow(); }

TEP_COM_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  return com::GetClassObject<veld::CoVeld>(clsid, CLSID_CoVeld, riid, ppv);
}

TEP_COM_EXPORT HRESULT DllRegisterServer() {
  return com::RegisterServer(veld::AllKeys(), veld::ModuleFolder());
}

TEP_COM_EXPORT HRESULT DllUnregisterServer() {
  return com::UnregisterServer(veld::AllKeys(), veld::ModuleFolder());
}

TEP_COM_EXPORT const platform::VersionRecord* GetVersionRecord() { return &veld::kVersion; }
