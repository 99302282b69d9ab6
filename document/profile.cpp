#include "document/profile.h"

#include <cstdio>
#include <string>

#include "document/document.h"
#include "document/recent_file_list.h"
#include "platform/registry/registry.h"
#include "platform/ui/message_box.h"

namespace {

const std::string kCommunications = std::string(kProfileKey) + "\\Communications";
constexpr char kCommPort[] = "Comm Port";

void ReportOnStandardError(const reg::RegistryError& error) {
  std::fprintf(stderr, "TEP Configuration: %s\n", error.what());
}

void WritePort(reg::Store& store, int port) {
  store.SetValue(reg::Hive::CurrentUser, kCommunications, kCommPort, static_cast<std::uint32_t>(port));
}

}  // namespace

std::optional<std::uint32_t> ReadProfilePort() {
  try {
    return reg::Store().GetDword(reg::Hive::CurrentUser, kCommunications, kCommPort);
  } catch (const reg::RegistryError& error) {
    ReportOnStandardError(error);
    return std::nullopt;
  }
}

void WriteProfilePort(int port) {
  try {
    reg::Store store;
    WritePort(store, port);
  } catch (const reg::RegistryError& error) {
    ReportOnStandardError(error);
  }
}

void SaveSettingsAtExit(int port) {
  reg::Store store;
  try {
    WritePort(store, port);
    SaveUnsavedRecentFiles();
    return;
  } catch (const reg::RegistryError& error) {
    ReportOnStandardError(error);
    // A hive that cannot even be read was told at the start.
    try {
      store.ReadHive(reg::Hive::CurrentUser);
    } catch (const reg::RegistryError&) {
      return;
    }
    const std::string text = "The COM port and the recent files could not be saved in " +
                             store.HiveFile(reg::Hive::CurrentUser).string() + " (" + error.what() + ").";
    MessageBoxA(nullptr, text.c_str(), framework_text::kAppCaption, MB_OK | MB_ICONEXCLAMATION);
  }
}
